// The level score formula and the event level tracking.
#include "challenges/EventCompetitiveIntegrityMgr.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/GameData.h"
#include "core/RunState.h"
#include "core/TavrinPrefs.h"

namespace {

// Rounds half to even; a negative, infinite or too large value is no usable score and gives 0.
int RoundScore(float value) {
    if (!std::isfinite(value) || value < 0.0f)
        return 0;
    const float rounded = std::nearbyint(value);  // Default rounding mode: halves to the even neighbour.
    // INT_MAX reads as 2^31 in single precision, which itself does not fit.
    if (rounded >= static_cast<float>(INT_MAX))
        return 0;
    return static_cast<int>(rounded);
}

}  // namespace

EventCompetitiveIntegrityMgr::ValidationResult EventCompetitiveIntegrityMgr::lastValidationResult;

int EventCompetitiveIntegrityMgr::GetDifficultyScore(DifficultyMgr::Difficulty difficulty) {
    const int value = static_cast<int>(difficulty);
    return value >= 1 && value <= 5 ? value * 1200 : 600;
}

int EventCompetitiveIntegrityMgr::CalculateTimeScoreForSeconds(int difficultyScore, float elapsedSeconds) {
    if (difficultyScore <= 0)
        return 0;
    const float d = static_cast<float>(difficultyScore);
    const float seconds = std::max(elapsedSeconds, 60.0f);
    const float timeConstant = std::max(d * 0.15f, 1.0f);
    const float value = (d * 1.54f) * std::exp(-(seconds - 60.0f) / timeConstant);
    return RoundScore(value);
}

int EventCompetitiveIntegrityMgr::GetMaxScorePerLevelNoBooster(DifficultyMgr::Difficulty difficulty) {
    if (difficulty == DifficultyMgr::Difficulty::MASTER)
        return MAX_SCORE_MASTER;
    const int d = GetDifficultyScore(difficulty);
    return CalculateTimeScoreForSeconds(d, 60.0f) + 2 * d;
}

int EventCompetitiveIntegrityMgr::CalculateCompetitiveScore(const LevelValidationSnapshot* snapshot) {
    if (snapshot == nullptr)
        return 0;
    const auto difficulty = static_cast<DifficultyMgr::Difficulty>(snapshot->difficulty);
    const int d = GetDifficultyScore(difficulty);
    const int lives = std::clamp(snapshot->finalLives, 0, 3);
    const int livesPart = lives == 3 ? d : (lives - 3) * (d / 3);
    const int timePart = CalculateTimeScoreForSeconds(d, static_cast<float>(snapshot->activeSeconds));
    const int score = std::min(d + livesPart + timePart, GetMaxScorePerLevelNoBooster(difficulty));
    // The booster comes from a stored snapshot too: a bonus that is no usable number adds nothing, and the
    // sum never passes the largest int.
    const int bonus = RoundScore(std::max(0.0f, snapshot->boosterPct) * static_cast<float>(score));
    return score > INT_MAX - bonus ? INT_MAX : score + bonus;
}

void EventCompetitiveIntegrityMgr::BeginTrackedCellFill(CellFillSource source) {
    if (GameData::Instance().mode == GameModeMgr::Mode::EVENT && currentLevelSnapshot.has_value())
        currentCellFillSource = source;
}

void EventCompetitiveIntegrityMgr::CancelCurrentLevelTracking() {
    currentLevelSnapshot.reset();
    currentCellFillSource = CellFillSource::Manual;
    TavrinPrefs::DeleteKey(SP_TRACKING_SNAPSHOT);
}

// The plausibility rules that can reject a tracked level's score come with the event levels' tracking;
// until a level is tracked every score stands as reported.
EventCompetitiveIntegrityMgr::ValidationResult EventCompetitiveIntegrityMgr::FinalizeLevelScore(
    int reportedScore) {
    ValidationResult result;
    result.IsEligible = true;
    result.LeaderboardScore = std::max(0, reportedScore);
    if (GameData::Instance().mode == GameModeMgr::Mode::EVENT && currentLevelSnapshot.has_value()) {
        currentLevelSnapshot->reportedScore = result.LeaderboardScore;
        CancelCurrentLevelTracking();
    }
    lastValidationResult = result;
    hasLastValidationResult = true;
    return result;
}

void EventCompetitiveIntegrityMgr::ClearLastValidationResult() {
    hasLastValidationResult = false;
    lastValidationResult = ValidationResult{};
}

void EventCompetitiveIntegrityMgr::ResetForTest() {
    hasLastValidationResult = false;
    lastValidationResult = ValidationResult{};
    currentLevelSnapshot.reset();
    currentCellFillSource = CellFillSource::Manual;
}

namespace {
const bool kRunStateRegistered = RunState::Register(&EventCompetitiveIntegrityMgr::ResetForTest);
}  // namespace
