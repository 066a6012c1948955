// The level score of every mode (difficulty, lives and time parts) and the tracking of an event level's
// cell fills for the leaderboard's plausibility check. Score operations are pure; the tracking snapshot
// is game state kept in memory and, while a level is tracked, in one preference.
#pragma once

#include <optional>

#include "core/DifficultyMgr.h"

class EventCompetitiveIntegrityMgr {
  public:
    enum class CellFillSource { Manual = 0, Hint = 1, AutoComplete = 2 };
    enum class ScoreDiscardReason {
        None = 0,
        InvalidCompletionBreakdown = 1,
        InsufficientManualCompletions = 2,
        TooFastForManualInput = 3
    };

    struct ValidationResult {
        bool IsEligible = true;
        int LeaderboardScore = 0;  // 0 when not eligible.
        ScoreDiscardReason DiscardReason = ScoreDiscardReason::None;
        float MinimumExpectedSeconds = 0.0f;
    };

    // One tracked level; stored as a JSON object with these member names while the level is tracked.
    struct LevelValidationSnapshot {
        int eventId = 0;
        int eventYear = 0;
        int levelId = 0;
        int difficulty = 0;
        int reportedScore = 0;
        int reconstructedScore = 0;
        int finalLives = 0;  // 0 to 3.
        int mistakes = 0;    // 3 - lives.
        float boosterPct = 0.0f;
        int emptyCellsAtStart = 0;
        int manualCompletedCells = 0;
        int hintCellsUsed = 0;
        int autocompleteCellsFilled = 0;
        int activeSeconds = 0;
    };

    static constexpr const char* SP_TRACKING_SNAPSHOT = "kvx.g_ECI_001";
    static constexpr int MAX_SCORE_MASTER = 21240;

    // Score formula, shared by the final result of every won level.
    static int GetDifficultyScore(DifficultyMgr::Difficulty difficulty);  // 1200 x 1..5, else 600.
    // Single precision; full score up to 60 s, then exponential decay with a time constant of 0.15 x D.
    static int CalculateTimeScoreForSeconds(int difficultyScore, float elapsedSeconds);
    static int GetMaxScorePerLevelNoBooster(DifficultyMgr::Difficulty difficulty);
    static int CalculateCompetitiveScore(const LevelValidationSnapshot* snapshot);  // 0 without one.

    // The board laid out an event level with that many empty cells: resumes the stored snapshot of the same
    // event, year and level (keeping the larger count) or starts a new one, and stores it. Outside an event
    // it only cancels the tracking.
    static void BeginLevelTracking(int emptyCellsAtStart);
    // A right digit was placed: counted for the current fill source and stored at once, so a level resumed
    // after the app was killed keeps its counts.
    static void RecordCorrectCellFilled();
    // The board is left without a win: the snapshot is stored for the next start of the level.
    static void PersistCurrentLevelTracking();
    // Forgets the tracked level and deletes its stored snapshot (after a win, on restart).
    static void CancelCurrentLevelTracking();

    // Around a hint or auto-complete fill: in an event with a tracked level the fills that follow count
    // for source; the end returns to Manual, always.
    static void BeginTrackedCellFill(CellFillSource source);
    static void EndTrackedCellFill() { currentCellFillSource = CellFillSource::Manual; }

    // The won event level's score as the leaderboard may take it, kept as the last result. Without a
    // tracked level, or outside an event, the reported score stands (floor 0) and is eligible.
    static ValidationResult FinalizeLevelScore(int reportedScore);
    // Forgets the last result (a win in any other mode, a restart), so no old rejection shows.
    static void ClearLastValidationResult();

    static bool HasLastValidationResult() { return hasLastValidationResult; }
    static ValidationResult GetLastValidationResult() { return lastValidationResult; }
    // The check's time bound: 1 s per auto-completed cell, 0.2 s per hinted cell, 1.2 s per hand-filled
    // cell plus 1.5 s once.
    static float GetMinimumExpectedSeconds(int manualResolvedCells, int hintCellsUsed,
                                           int autocompleteCellsFilled);
    // The check of a filled snapshot, in order: the breakdown, the hand-filled count, the time bound.
    static ValidationResult Validate(const LevelValidationSnapshot& snapshot);
    static const char* GetDiscardReasonName(ScoreDiscardReason reason);

    static bool HasCurrentLevelSnapshot() { return currentLevelSnapshot.has_value(); }
    static const std::optional<LevelValidationSnapshot>& GetCurrentLevelSnapshot() {
        return currentLevelSnapshot;
    }

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.
    static inline bool hasLastValidationResult = false;  // Read by the win dialog.
    static ValidationResult lastValidationResult;        // Defined out of line: it needs the complete type.
    static CellFillSource GetCurrentCellFillSource() { return currentCellFillSource; }

  private:
    static bool IsEventMode();
    // The stored snapshot; a damaged one is reported and deleted.
    static std::optional<LevelValidationSnapshot> LoadPersistedLevelTracking();
    static void StoreSnapshot();

    static inline std::optional<LevelValidationSnapshot> currentLevelSnapshot;
    static inline CellFillSource currentCellFillSource = CellFillSource::Manual;
};
