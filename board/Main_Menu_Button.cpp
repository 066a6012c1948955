// Starting a classic game or the level map from the main menu.
#include "board/Main_Menu_Button.h"

#include "ads/AdsSetup.h"
#include "core/ClassicLevelMgr.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/ToastMgr.h"
#include "engine/SceneManager.h"
#include "platform/Localization.h"

namespace {
// Ends a failed start with a toast; ProceedToGameplay returns right after it, so the player stays
// in the menu and GameData isn't given a new game.
void ShowInvalidData() {
    ToastMgr::Instance()->ShowMessage(platform::Localization::Translate("Error/invalidData", "Invalid data"),
                                      ToastMgr::MessageSeverity::ERROR);
}
}  // namespace

void Main_Menu_Button::Awake() {
    instance = this;
}

void Main_Menu_Button::PlayButton_OnClick() {
    SFX_Manager::PlayClick();
    switch (GameModeMgr::GetPlayButtonMode()) {
        case GameModeMgr::Mode::CLASSIC: {
            // The ad may close after the menu is gone, so the callback holds a handle rather than
            // a bare this; an empty handle makes the late call do nothing.
            engine::Handle<Main_Menu_Button> self(this);
            const auto proceed = [self] {
                if (Main_Menu_Button* button = self.Get())
                    button->ProceedToGameplay();
            };
            AdsSetup* ads = AdsSetup::Instance();
            // False means no ad took over and proceed is not waited for, so the game starts at
            // once. Otherwise the start is left to proceed; calling it here too would load the
            // board twice.
            if (ads == nullptr || !ads->ShowInterstitialAd(proceed))
                ProceedToGameplay();
            break;
        }
        case GameModeMgr::Mode::MAP:
            if (SceneMgr* loader = SceneMgr::Instance())
                loader->LoadScene(MyScenes::MAP_LEVELS);
            break;
        default:
            break;
    }
}

void Main_Menu_Button::ProceedToGameplay() {
    using Mode = GameModeMgr::Mode;
    GameModeMgr::SetGameMode(Mode::CLASSIC);
    int levelId = ClassicLevelMgr::GetSavedLevelID();
    const int savedDifficulty = ClassicLevelMgr::GetSavedDifficultyIndex();
    const DifficultyMgr::Difficulty difficulty = DifficultyMgr::GetDifficulty(Mode::CLASSIC);
    // A saved game counts only for the difficulty now chosen: one saved at index 1 while index 2
    // is chosen is passed over for a new level, even though its id is valid.
    if (levelId <= 0 || savedDifficulty != static_cast<int>(difficulty)) {
        levelId = ClassicLevelMgr::CreateNewClassicLevel(difficulty);
        if (levelId <= 0) {
            ShowInvalidData();
            return;
        }
    }
    // Checked before SetData, so that a level without usable data never becomes the current game.
    if (!LevelData::EnsureLevelData(Mode::CLASSIC, difficulty, levelId)) {
        ShowInvalidData();
        return;
    }
    // GameData must name the game before the gameplay scene loads, since the board takes its game
    // from there.
    GameData::Instance().SetData(Mode::CLASSIC, difficulty, levelId);
    if (SceneMgr* loader = SceneMgr::Instance())
        loader->LoadScene(MyScenes::GAMEPLAY);
}

void Main_Menu_Button::_LoadScene(int index) {
    StartRoutine(LoadSceneAfterDelay(index));
}

engine::Routine Main_Menu_Button::LoadSceneAfterDelay(int index) {
    // The index is a by-value parameter, so the coroutine keeps its own copy across the wait.
    co_await engine::WaitSeconds(LOAD_SCENE_DELAY);
    engine::SceneManager::LoadScene(index);
}

void Main_Menu_Button::Set_Pause(bool paused) {
    GameData::Instance().SetGameStatus(paused ? GameData::GameStatus::PAUSED : GameData::GameStatus::PLAYING);
}

void Main_Menu_Button::Continue_Previous_Game(bool value) {
    GameData::Instance().Set_Continue_Previous_Game(value);
}

void Main_Menu_Button::Exit_After_Won() {
    GameData::Instance().SetExit_After_Won(true);
}
