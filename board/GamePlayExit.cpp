// Leaving the board.
#include "board/GamePlayExit.h"

#include "core/GameData.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"

// Maps the finished or abandoned game's mode to the screen the player returns to; a click plays
// its sound, then loads that screen if a scene manager exists, and otherwise stays on the board.
MyScenes GamePlayExit::GetExitScene(GameModeMgr::Mode mode) {
    switch (mode) {
        case GameModeMgr::Mode::MAP:
            return MyScenes::MAP_LEVELS;
        case GameModeMgr::Mode::CLASSIC:
            return MyScenes::MAIN_MENU;
        case GameModeMgr::Mode::DAILY_CHALLENGE:
            return MyScenes::MAP_LEVELS_DC;
        case GameModeMgr::Mode::EVENT:
            return MyScenes::EVENT;
        default:
            return MyScenes::SPLASH;
    }
}

void GamePlayExit::Exit_OnClick() {
    SFX_Manager::PlayClick();
    if (SceneMgr* loader = SceneMgr::Instance())
        loader->LoadScene(GetExitScene(GameData::Instance().mode));
}
