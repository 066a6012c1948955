// The won-game sequence and the game-over panel.
#include "board/GameEventListener.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "ads/FirebaseMgr.h"
#include "board/Game_Events.h"
#include "board/Lives.h"
#include "board/ThemeMgr.h"
#include "board/Timer.h"
#include "board/WinPanel.h"
#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "challenges/UserDCMgr.h"
#include "challenges/UserEventData.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/Tavrin.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"

// While enabled, turns two hub events into results. A win copies the finished game's values first,
// then runs named steps in a fixed order: statistics, what the mode itself records, high score,
// theme and, last, the win dialog. A loss just shows its panel.
void GameEventListener::OnEnable() {
    Game_Events::On_Board_Complete.Add([this] { On_Board_Complete(); }, this);
    Game_Events::On_GameOver.Add([this] { On_GameOver(); }, this);
}

// The callbacks hold this object's address, so they must leave the hub here; otherwise a disabled
// listener would still be called, and enabling it again would record a win twice.
void GameEventListener::OnDisable() {
    Game_Events::On_Board_Complete.RemoveOwner(this);
    Game_Events::On_GameOver.RemoveOwner(this);
}

void GameEventListener::RunStep(const char* stepName, const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::string("GameEventListener.") + stepName);
    }
}

void GameEventListener::On_Board_Complete() {
    using Mode = GameModeMgr::Mode;
    const GameData& game = GameData::Instance();
    // Copies, so the steps all work with the same values even if one of them changes GameData.
    const Mode mode = game.mode;
    const DifficultyMgr::Difficulty difficulty = game.difficulty;
    const int levelId = game.levelID;
    const int lives = game.finalLives;
    const int totalScore = game.GetFinalTotalScore();
    // A life lost is a mistake: two lives below TOTAL_LIVES gives 2. More lives than the total
    // would go negative, so that counts as 0.
    const int mistakes = std::max(0, Lives::TOTAL_LIVES - lives);
    // Stays 0 when reading the clock fails, and the win is still recorded.
    int seconds = 0;
    RunStep("Seconds", [&] { seconds = Timer::GetTotalSeconds(); });

    const std::string modeName = GameModeMgr::GetModeName(mode);
    const std::string difficultyName = DifficultyMgr::GetDifficultyName(difficulty);
    RunStep("Breadcrumb", [&] {
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(
            fmt::format("board_complete mode:{0} difficulty:{1} level:{2} mistakes:{3} seconds:{4}", modeName,
                        difficultyName, levelId, mistakes, seconds));
    });
    RunStep("Stats", [&] { UserStatsMgr::UpdateStatsLevelWon(mode, difficulty, mistakes, seconds); });

    switch (mode) {
        case Mode::MAP:
            // Modes without a leaderboard score drop the last validation result, so one from an
            // earlier event game does not linger after this win.
            RunStep("ClearValidation", [] { EventCompetitiveIntegrityMgr::ClearLastValidationResult(); });
            RunStep("GameProgress", [&] { UserMgr::UpdateGameProgress(levelId, lives, true); });
            // Winning level 7 asks for level 8 to be open.
            RunStep("Unlock", [&] { UserMgr::SetMaxLevelUnlocked(levelId + 1); });
            break;
        case Mode::CLASSIC:
            RunStep("ClearValidation", [] { EventCompetitiveIntegrityMgr::ClearLastValidationResult(); });
            break;
        case Mode::DAILY_CHALLENGE:
            RunStep("ClearValidation", [] { EventCompetitiveIntegrityMgr::ClearLastValidationResult(); });
            RunStep("DCProgress", [&] { UserDCMgr::UpdateDCProgress(levelId, lives); });
            break;
        case Mode::EVENT:
            // Finalizing and saving share one step because the record stores the score that
            // validation returns, not the raw total. If finalizing throws, nothing is added to the
            // record.
            RunStep("EventProgress", [&] {
                const EventCompetitiveIntegrityMgr::ValidationResult result =
                    EventCompetitiveIntegrityMgr::FinalizeLevelScore(totalScore);
                if (UserEventData* record = UserEventData::Instance()) {
                    record->AddLevelFinished(levelId, result.LeaderboardScore, lives,
                                             static_cast<int>(difficulty));
                    record->SaveEventData();
                }
            });
            break;
        default:
            EventCompetitiveIntegrityMgr::ClearLastValidationResult();
            // The error is reported, not thrown, so the steps below still run and the dialog still
            // opens.
            Tavrin::HandleException(
                std::make_exception_ptr(std::runtime_error("Invalid Game Mode on Board completed")));
            break;
    }

    if (mode == Mode::CLASSIC)
        RunStep("Stars", [&] { UserMgr::AddStars(mode, lives); });
    RunStep("HighScore", [&] { UserMgr::SetHighScore(difficulty, totalScore); });
    RunStep("Theme", [] {
        // The next board of a random theme shows another one.
        ThemeMgr* themes = ThemeMgr::Instance;
        if (themes != nullptr && themes->GetActiveThemeMode() == ThemeMgr::ThemeMode::RANDOM)
            themes->SetNewRandomTheme();
    });

    RunStep("WinPanelBreadcrumb", [&] {
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(fmt::format(
            "winpanel_show mode:{0} difficulty:{1} level:{2}", modeName, difficultyName, levelId));
    });
    // Comes last so that the records are updated before the dialog shows. A missing dialog throws
    // inside the step and is therefore reported under its name.
    RunStep("WinPanel", [&] {
        WinPanel* panel = winPanel.Get();
        if (panel == nullptr)
            throw std::logic_error("GameEventListener: no win dialog is set");
        panel->Show();
    });
}

void GameEventListener::On_GameOver() {
    if (engine::Object* panel = gameOverPanel.Get())
        panel->SetActive(true);
}
