// Pausing the game from the board.
#include "board/Pause_Menu_Button.h"

#include "core/GameData.h"
#include "core/SFX_Manager.h"

void Pause_Menu_Button::OnClick() {
    SFX_Manager::PlayClick();
    GameData::Instance().SetGameStatus(GameData::GameStatus::PAUSED);
}
