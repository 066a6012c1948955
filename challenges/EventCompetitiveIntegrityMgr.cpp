// The level score formula and the event level tracking.
#include "challenges/EventCompetitiveIntegrityMgr.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "board/Timer.h"
#include "challenges/EventCompetitiveAuditLog.h"
#include "challenges/EventMgr.h"
#include "core/GameData.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"

namespace {

// Rounds half to even; a negative, infinite or too large value is no usable score and gives 0.
int RoundScore(float value) {
    // Must come before the cast, as converting NaN or infinity to int is undefined. NaN needs the
    // explicit test because it compares false with everything.
    if (!std::isfinite(value) || value < 0.0f)
        return 0;
    // So 2.5 gives 2 and 3.5 gives 4.
    const float rounded = std::nearbyint(value);  // Default rounding mode: halves to the even neighbour.
    // INT_MAX reads as 2^31 in single precision, which itself does not fit.
    if (rounded >= static_cast<float>(INT_MAX))
        return 0;
    return static_cast<int>(rounded);
}

}  // namespace

// Starts as eligible with score 0, so it means something only while hasLastValidationResult is
// true.
EventCompetitiveIntegrityMgr::ValidationResult EventCompetitiveIntegrityMgr::lastValidationResult;

int EventCompetitiveIntegrityMgr::GetDifficultyScore(DifficultyMgr::Difficulty difficulty) {
    const int value = static_cast<int>(difficulty);
    // Value 3 gives 3600. The range check matters because CalculateCompetitiveScore casts a stored
    // int to the enum, which may hold a number outside it.
    return value >= 1 && value <= 5 ? value * 1200 : 600;
}

int EventCompetitiveIntegrityMgr::CalculateTimeScoreForSeconds(int difficultyScore, float elapsedSeconds) {
    if (difficultyScore <= 0)
        return 0;
    const float d = static_cast<float>(difficultyScore);
    // Keeps the exponent at 0 or below, so no time under a minute scores above the full value. A
    // NaN time passes through here and becomes 0 in RoundScore.
    const float seconds = std::max(elapsedSeconds, 60.0f);
    // The floor of 1 only takes effect for difficulty scores below 7; it keeps the divisor from
    // getting close to 0.
    const float timeConstant = std::max(d * 0.15f, 1.0f);
    // With a difficulty score of 3600 the full value is 5544 and the time constant 540, so 600
    // seconds give 5544 / e, rounded to 2040.
    const float value = (d * 1.54f) * std::exp(-(seconds - 60.0f) / timeConstant);
    return RoundScore(value);
}

int EventCompetitiveIntegrityMgr::GetMaxScorePerLevelNoBooster(DifficultyMgr::Difficulty difficulty) {
    if (difficulty == DifficultyMgr::Difficulty::MASTER)
        return MAX_SCORE_MASTER;
    const int d = GetDifficultyScore(difficulty);
    // The best time part plus the difficulty score twice, once as the base and once for full
    // lives: 5544 + 7200 = 12744 for a difficulty score of 3600.
    return CalculateTimeScoreForSeconds(d, 60.0f) + 2 * d;
}

int EventCompetitiveIntegrityMgr::CalculateCompetitiveScore(const LevelValidationSnapshot* snapshot) {
    if (snapshot == nullptr)
        return 0;
    const auto difficulty = static_cast<DifficultyMgr::Difficulty>(snapshot->difficulty);
    const int d = GetDifficultyScore(difficulty);
    const int lives = std::clamp(snapshot->finalLives, 0, 3);
    // Full lives add d, and each lost life then costs a third of it: for d = 3600 the part is
    // 3600, -1200, -2400 or -3600 with 3, 2, 1 or 0 lives. It never goes below -d, so the sum with
    // the base stays at 0 or more.
    const int livesPart = lives == 3 ? d : (lives - 3) * (d / 3);
    const int timePart = CalculateTimeScoreForSeconds(d, static_cast<float>(snapshot->activeSeconds));
    // The cap applies before the booster, so a boosted score may exceed it. With d = 3600, 2 lives
    // and 600 seconds: 3600 - 1200 + 2040 = 4440; a boosterPct of 0.1 then adds 444.
    const int score = std::min(d + livesPart + timePart, GetMaxScorePerLevelNoBooster(difficulty));
    // The booster comes from a stored snapshot too: a bonus that is no usable number adds nothing, and the
    // sum never passes the largest int.
    const int bonus = RoundScore(std::max(0.0f, snapshot->boosterPct) * static_cast<float>(score));
    // Compared by subtraction because score + bonus could itself overflow; bonus is never
    // negative, so INT_MAX - bonus cannot.
    return score > INT_MAX - bonus ? INT_MAX : score + bonus;
}

bool EventCompetitiveIntegrityMgr::IsEventMode() {
    return GameData::Instance().mode == GameModeMgr::Mode::EVENT;
}

void EventCompetitiveIntegrityMgr::BeginTrackedCellFill(CellFillSource source) {
    // The source stays set until EndTrackedCellFill, so the two calls must be paired; otherwise
    // later fills by hand would be counted under this source.
    if (IsEventMode() && currentLevelSnapshot.has_value())
        currentCellFillSource = source;
}

std::optional<EventCompetitiveIntegrityMgr::LevelValidationSnapshot>
EventCompetitiveIntegrityMgr::LoadPersistedLevelTracking() {
    const std::string raw = TavrinPrefs::GetString(SP_TRACKING_SNAPSHOT, "");
    if (raw.empty())
        return std::nullopt;
    try {
        const nlohmann::json j = nlohmann::json::parse(raw);
        // Thrown here so that valid JSON of another shape takes the same path as unreadable text:
        // report, delete, start afresh.
        if (!j.is_object())
            throw std::invalid_argument("not a JSON object");
        LevelValidationSnapshot s;
        // The names must match those StoreSnapshot writes; an absent one silently reads as 0.
        s.eventId = j.value("eventId", 0);
        s.eventYear = j.value("eventYear", 0);
        s.levelId = j.value("levelId", 0);
        s.difficulty = j.value("difficulty", 0);
        s.reportedScore = j.value("reportedScore", 0);
        s.reconstructedScore = j.value("reconstructedScore", 0);
        s.finalLives = j.value("finalLives", 0);
        s.mistakes = j.value("mistakes", 0);
        s.boosterPct = j.value("boosterPct", 0.0f);
        s.emptyCellsAtStart = j.value("emptyCellsAtStart", 0);
        s.manualCompletedCells = j.value("manualCompletedCells", 0);
        s.hintCellsUsed = j.value("hintCellsUsed", 0);
        s.autocompleteCellsFilled = j.value("autocompleteCellsFilled", 0);
        s.activeSeconds = j.value("activeSeconds", 0);
        return s;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "LoadPersistedLevelTracking raw: " + raw);
        // Deleted so the same damaged text is not met and reported again at the next level start.
        TavrinPrefs::DeleteKey(SP_TRACKING_SNAPSHOT);
        TavrinPrefs::Save();
        return std::nullopt;
    }
}

void EventCompetitiveIntegrityMgr::StoreSnapshot() {
    if (!currentLevelSnapshot)
        return;
    const LevelValidationSnapshot& s = *currentLevelSnapshot;
    // One preference holds one snapshot, so storing another level's replaces the earlier one.
    const nlohmann::json j = {{"eventId", s.eventId},
                              {"eventYear", s.eventYear},
                              {"levelId", s.levelId},
                              {"difficulty", s.difficulty},
                              {"reportedScore", s.reportedScore},
                              {"reconstructedScore", s.reconstructedScore},
                              {"finalLives", s.finalLives},
                              {"mistakes", s.mistakes},
                              {"boosterPct", s.boosterPct},
                              {"emptyCellsAtStart", s.emptyCellsAtStart},
                              {"manualCompletedCells", s.manualCompletedCells},
                              {"hintCellsUsed", s.hintCellsUsed},
                              {"autocompleteCellsFilled", s.autocompleteCellsFilled},
                              {"activeSeconds", s.activeSeconds}};
    TavrinPrefs::SetString(SP_TRACKING_SNAPSHOT, j.dump(), true);
}

void EventCompetitiveIntegrityMgr::BeginLevelTracking(int emptyCellsAtStart) {
    if (!IsEventMode()) {
        CancelCurrentLevelTracking();
        return;
    }
    const GameData& game = GameData::Instance();
    const EventMgr* calendar = EventMgr::Instance();
    // Without an EventMgr the level is tracked under event 0 and year 0 rather than not at all.
    const int eventId = calendar != nullptr ? static_cast<int>(calendar->GetId()) : 0;
    const int eventYear = calendar != nullptr ? calendar->GetYear() : 0;
    std::optional<LevelValidationSnapshot> stored = LoadPersistedLevelTracking();
    // All three must match, or the fills counted in one level would be credited to another.
    if (stored && stored->eventId == eventId && stored->eventYear == eventYear &&
        stored->levelId == game.levelID) {
        stored->difficulty = static_cast<int>(game.difficulty);
        // A resumed board may have fewer empty cells while the stored counters still include the
        // earlier fills. Starting with 50 and resuming with 30, the 50 must stay, or Validate
        // would ask for 20 fills too few.
        stored->emptyCellsAtStart = std::max(stored->emptyCellsAtStart, emptyCellsAtStart);
        currentLevelSnapshot = stored;
    } else {
        LevelValidationSnapshot fresh;
        fresh.eventId = eventId;
        fresh.eventYear = eventYear;
        fresh.levelId = game.levelID;
        fresh.difficulty = static_cast<int>(game.difficulty);
        fresh.emptyCellsAtStart = std::max(0, emptyCellsAtStart);
        currentLevelSnapshot = fresh;
    }
    // A source left over from an earlier level must not colour this one's first fills.
    currentCellFillSource = CellFillSource::Manual;
    StoreSnapshot();
}

void EventCompetitiveIntegrityMgr::RecordCorrectCellFilled() {
    if (!IsEventMode() || !currentLevelSnapshot)
        return;
    // Each fill goes to exactly one counter; Validate relies on this when it subtracts hints and
    // auto-completed cells from the starting count.
    switch (currentCellFillSource) {
        case CellFillSource::Hint:
            ++currentLevelSnapshot->hintCellsUsed;
            break;
        case CellFillSource::AutoComplete:
            ++currentLevelSnapshot->autocompleteCellsFilled;
            break;
        case CellFillSource::Manual:
            ++currentLevelSnapshot->manualCompletedCells;
            break;
    }
    StoreSnapshot();
}

void EventCompetitiveIntegrityMgr::PersistCurrentLevelTracking() {
    if (IsEventMode() && currentLevelSnapshot)
        StoreSnapshot();
}

void EventCompetitiveIntegrityMgr::CancelCurrentLevelTracking() {
    currentLevelSnapshot.reset();
    currentCellFillSource = CellFillSource::Manual;
    // The stored copy has to go too: BeginLevelTracking would resume it when the same level is
    // replayed and add the new fills to the old counts.
    TavrinPrefs::DeleteKey(SP_TRACKING_SNAPSHOT);
}

float EventCompetitiveIntegrityMgr::GetMinimumExpectedSeconds(int manualResolvedCells, int hintCellsUsed,
                                                              int autocompleteCellsFilled) {
    float seconds = 0.0f;
    if (autocompleteCellsFilled > 0)
        seconds += static_cast<float>(autocompleteCellsFilled) * 1.0f;
    if (hintCellsUsed > 0)
        seconds += static_cast<float>(hintCellsUsed) * 0.2f;
    // The 1.5 seconds are added only if a cell was filled by hand. With 30 by hand, 5 hinted and
    // 10 auto-completed the bound is 36 + 1.5 + 1 + 10 = 48.5 seconds.
    if (manualResolvedCells > 0)
        seconds += static_cast<float>(manualResolvedCells) * 1.2f + 1.5f;
    return seconds;
}

EventCompetitiveIntegrityMgr::ValidationResult EventCompetitiveIntegrityMgr::Validate(
    const LevelValidationSnapshot& s) {
    ValidationResult result;
    // The cells left for the player's own hand: 45 empty cells less 5 hinted and 10 auto-completed
    // leave 30. Below 0, more cells were filled for the player than were empty.
    const int required = s.emptyCellsAtStart - s.hintCellsUsed - s.autocompleteCellsFilled;
    if (required < 0) {
        result.IsEligible = false;
        result.DiscardReason = ScoreDiscardReason::InvalidCompletionBreakdown;
        return result;
    }
    // Only too few is refused; a higher count passes.
    if (s.manualCompletedCells < required) {
        result.IsEligible = false;
        result.DiscardReason = ScoreDiscardReason::InsufficientManualCompletions;
        return result;
    }
    // Uses the required count, not the counted fills by hand, so surplus fills do not raise the
    // bound. The two earlier rejections leave MinimumExpectedSeconds at 0.
    const float minimum = GetMinimumExpectedSeconds(required, s.hintCellsUsed, s.autocompleteCellsFilled);
    result.MinimumExpectedSeconds = minimum;
    // Meeting the bound exactly passes; with 48.5, a level of 48 whole seconds is refused and one
    // of 49 accepted.
    if (minimum > static_cast<float>(s.activeSeconds)) {
        result.IsEligible = false;
        result.DiscardReason = ScoreDiscardReason::TooFastForManualInput;
        return result;
    }
    result.IsEligible = true;
    // The leaderboard gets the score recomputed from the snapshot, not the one reported.
    result.LeaderboardScore = s.reconstructedScore;
    return result;
}

// The names are saved as text in the audit entries, so changing one makes new entries differ from
// those already stored.
const char* EventCompetitiveIntegrityMgr::GetDiscardReasonName(ScoreDiscardReason reason) {
    switch (reason) {
        case ScoreDiscardReason::None:
            return "None";
        case ScoreDiscardReason::InvalidCompletionBreakdown:
            return "InvalidCompletionBreakdown";
        case ScoreDiscardReason::InsufficientManualCompletions:
            return "InsufficientManualCompletions";
        case ScoreDiscardReason::TooFastForManualInput:
            return "TooFastForManualInput";
    }
    return "None";
}

EventCompetitiveIntegrityMgr::ValidationResult EventCompetitiveIntegrityMgr::FinalizeLevelScore(
    int reportedScore) {
    if (!IsEventMode() || !currentLevelSnapshot) {
        // Kept as the last result too, so the win dialog shows no earlier level's rejection.
        ValidationResult passed;
        passed.IsEligible = true;
        passed.LeaderboardScore = std::max(0, reportedScore);
        lastValidationResult = passed;
        hasLastValidationResult = true;
        return passed;
    }
    const GameData& game = GameData::Instance();
    // A reference into the tracked snapshot, so it must not be used after
    // CancelCurrentLevelTracking below destroys that snapshot.
    LevelValidationSnapshot& s = *currentLevelSnapshot;
    s.reportedScore = std::max(0, reportedScore);
    int seconds = 0;
    try {
        seconds = Timer::GetTotalSeconds();
    } catch (...) {
        // No board clock: no time can be vouched for, so the check sees none.
        Tavrin::HandleException(std::current_exception(), "FinalizeLevelScore play time");
    }
    // With 0 seconds the time bound refuses a level that had any empty cell, since every kind of
    // fill needs some time.
    s.activeSeconds = std::max(0, seconds);
    s.finalLives = std::clamp(game.GetfinalLives(), 0, 3);
    s.mistakes = std::max(0, 3 - s.finalLives);
    s.boosterPct = std::max(0.0f, game.GetfinalBooster());
    // Comes after seconds, lives and booster are filled in, because the formula reads all three
    // from the snapshot.
    s.reconstructedScore = CalculateCompetitiveScore(&s);
    StoreSnapshot();

    const ValidationResult result = Validate(s);
    if (!result.IsEligible) {
        // The entryId is left empty here; AddEntry builds it from the year, event, level and
        // timestamp.
        EventCompetitiveAuditEntry entry;
        entry.eventId = s.eventId;
        entry.eventYear = s.eventYear;
        entry.levelId = s.levelId;
        entry.difficulty = s.difficulty;
        entry.reportedScore = s.reportedScore;
        entry.reconstructedScore = s.reconstructedScore;
        entry.leaderboardScore = result.LeaderboardScore;
        entry.finalLives = s.finalLives;
        entry.mistakes = s.mistakes;
        entry.boosterPct = s.boosterPct;
        entry.emptyCellsAtStart = s.emptyCellsAtStart;
        entry.manualCompletedCells = s.manualCompletedCells;
        entry.hintCellsUsed = s.hintCellsUsed;
        entry.autocompleteCellsFilled = s.autocompleteCellsFilled;
        entry.activeSeconds = s.activeSeconds;
        entry.discardReason = GetDiscardReasonName(result.DiscardReason);
        entry.timestampMillis = TavrinTools::GetNowMillis();
        entry.appVersion = Tavrin::TVR_VERSION_CODE;
        try {
            EventCompetitiveAuditLog::AddEntry(entry);
        } catch (...) {
            // The win is recorded with score 0 all the same.
            Tavrin::HandleException(std::current_exception(), "FinalizeLevelScore audit entry");
        }
    }
    // Runs for accepted and rejected scores alike, and only once the audit entry has copied its
    // values; result is a separate copy and outlives the snapshot.
    CancelCurrentLevelTracking();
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
    // Clears memory only; the stored preference stays, as it would across a real relaunch, and can
    // be resumed.
    currentLevelSnapshot.reset();
    currentCellFillSource = CellFillSource::Manual;
}

namespace {
const bool kRunStateRegistered = RunState::Register(&EventCompetitiveIntegrityMgr::ResetForTest);
}  // namespace
