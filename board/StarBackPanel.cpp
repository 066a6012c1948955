// The star-back offer's pause and decline.
#include "board/StarBackPanel.h"

#include "board/Lives.h"
#include "core/GameData.h"
#include "core/SFX_Manager.h"
#include "engine/Object.h"

void StarBackPanel::OnEnable() {
    GameData& game = GameData::Instance();
    // Remembers whether the game was running: one that was already paused stays paused when the
    // offer closes.
    pausedHere = game.gameStatus == GameData::GameStatus::PLAYING;
    if (pausedHere)
        game.SetGameStatus(GameData::GameStatus::PAUSED);
}

void StarBackPanel::OnDisable() {
    GameData& game = GameData::Instance();
    // A status other than PAUSED was set by something else meanwhile and is kept.
    if (pausedHere && game.gameStatus == GameData::GameStatus::PAUSED)
        game.SetGameStatus(GameData::GameStatus::PLAYING);
    pausedHere = false;
}

void StarBackPanel::Decline() {
    SFX_Manager::PlayClick();
    // The decline is recorded before the panel closes and OnDisable lets the game run on.
    Lives::DeclineStarBack();
    GetObject()->SetActive(false);
}
