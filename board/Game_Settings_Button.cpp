// Pausing the game from the board.
#include "board/Game_Settings_Button.h"

#include "core/GameData.h"
#include "core/SFX_Manager.h"

void Game_Settings_Button::OnClick() {
    SFX_Manager::PlayClick();
    GameData::Instance().SetGameStatus(GameData::GameStatus::PAUSED);
}
