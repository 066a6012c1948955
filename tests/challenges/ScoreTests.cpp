// The level score formula shared by every mode.
#include <gtest/gtest.h>

#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "core/TavrinPrefs.h"
#include "platform/PreferenceBackend.h"

namespace {

using Difficulty = DifficultyMgr::Difficulty;
using Integrity = EventCompetitiveIntegrityMgr;

TEST(ScoreFormula, DifficultyScoreIs1200PerStepAnd600Otherwise) {
    const std::pair<int, int> cases[] = {{0, 600}, {1, 1200}, {2, 2400}, {5, 6000}, {6, 600}, {-1, 600}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Integrity::GetDifficultyScore(static_cast<Difficulty>(value)), expected) << value;
    }
}

TEST(ScoreFormula, TimeScoreIsFullUpToAMinuteThenDecays) {
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(2400, 30.0f), 3696);
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(2400, 60.0f), 3696);
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(2400, 0.0f), 3696);
    // One time constant (0.15 x 600 = 90 s) after the first minute: 924 / e = 339.92.
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(600, 150.0f), 340);
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(0, 10.0f), 0);
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(-5, 10.0f), 0);
    // So long that the score underflows to 0 rather than going negative.
    EXPECT_EQ(Integrity::CalculateTimeScoreForSeconds(600, 1.0e7f), 0);
}

TEST(ScoreFormula, MaximumPerLevelIsTwiceTheBasePlusTheFullTimeScore) {
    const std::pair<Difficulty, int> cases[] = {{Difficulty::VERY_EASY, 2124},  {Difficulty::EASY, 4248},
                                                {Difficulty::NORMAL, 8496},     {Difficulty::HARD, 12744},
                                                {Difficulty::VERY_HARD, 16992}, {Difficulty::MASTER, 21240}};
    for (const auto& [difficulty, expected] : cases) {
        EXPECT_EQ(Integrity::GetMaxScorePerLevelNoBooster(difficulty), expected)
            << static_cast<int>(difficulty);
    }
}

TEST(ScoreFormula, LevelScoreTakesLivesAndTimeAndIsCapped) {
    Integrity::LevelValidationSnapshot snapshot;
    snapshot.difficulty = static_cast<int>(Difficulty::NORMAL);
    snapshot.activeSeconds = 60;
    snapshot.finalLives = 3;
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(&snapshot), 8496);
    snapshot.finalLives = 2;
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(&snapshot), 2400 - 800 + 3696);
    snapshot.finalLives = 0;
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(&snapshot), 3696);
    snapshot.finalLives = 7;  // Clamped to 3.
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(&snapshot), 8496);
    snapshot.finalLives = 3;
    snapshot.boosterPct = 0.5f;
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(&snapshot), 8496 + 4248);
    EXPECT_EQ(Integrity::CalculateCompetitiveScore(nullptr), 0);
}

TEST(ScoreTracking, CancelDeletesTheStoredSnapshot) {
    TavrinPrefs::SetString(Integrity::SP_TRACKING_SNAPSHOT, "{}", true);
    Integrity::CancelCurrentLevelTracking();
    EXPECT_FALSE(platform::PreferenceBackend::Instance().HasKey(Integrity::SP_TRACKING_SNAPSHOT));
    EXPECT_FALSE(Integrity::HasCurrentLevelSnapshot());
    EXPECT_EQ(Integrity::GetCurrentCellFillSource(), Integrity::CellFillSource::Manual);
}

}  // namespace
