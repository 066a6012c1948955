// The level map's dialogs: the overwrite dialog builds the pressed level at the difficulty of the moment and
// keeps the saved board when the new one cannot be built; the difficulty dialog offers the neighbours of
// its first value and records a change only away from it.
#include <gtest/gtest.h>

#include <string>

#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/LevelMgr.h"
#include "core/SudokuTokenizer.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDriver.h"
#include "map/MapDifficultyPanel.h"
#include "map/MapOverwriteLevelPanel.h"
#include "map/Map_Events.h"
#include "progress/UserMgr.h"
#include "scenes/common/Theme.h"
#include "scenes/map/MapDialogsTemplates.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/fixtures/ReportLog.h"

namespace {

using engine::UiDriver;
using Difficulty = DifficultyMgr::Difficulty;
using Mode = GameModeMgr::Mode;

// Drives the map's two dialogs the way a player does: the tree is built on a headless canvas, a
// map event or a stored flag opens the dialog, and its buttons are pressed by their path. Results
// are read back from the saved level file, the preferences and the toasts, which are shared static
// state. Saved boards, difficulty and flags are therefore set up before the dialog opens, and a
// step runs between building a dialog and using it.
constexpr const char* kDialog = "Dialogs/OverwriteLevel/OverwritePanel";

// Gives the message on display or, when there is none, the first one waiting, so a test need not
// step until a toast appears. With neither it gives an empty string.
std::string Toast() {
    ToastMgr* toasts = ToastMgr::Instance();
    if (toasts->CurrentMessageKey())
        return *toasts->CurrentMessageKey();
    return toasts->WaitingMessages().empty() ? "" : ToastMgr::MessageKey(toasts->WaitingMessages().front());
}

}  // namespace

TEST(MapOverwrite, YesBuildsThePressedLevelAtTheDifficultyOfTheMoment) {
    engine::Headless app;
    pexla_test::OnePuzzleStore store;
    engine::UiNode dialogs = engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs);
    scenes::BuildMapOverwritePanel(dialogs);
    app.Step(1);
    ASSERT_TRUE(LevelData::TryCreateLevelData(Mode::MAP, Difficulty::EASY, 20));
    UserMgr::SetMaxLevelUnlocked(LevelMgr::FIRST_LEVEL_HARD);
    // Changed after the board was saved as EASY, and the event below also carries 1, which is
    // EASY. Only a dialog that asks for the difficulty at the press can save the expected one.
    DifficultyMgr::SetDifficulty(Mode::MAP, Difficulty::HARD);
    Map_Events::On_OverwriteLevel_Method(20, 31, 1);
    ASSERT_TRUE(UiDriver::IsShown(kDialog));
    const std::string text = UiDriver::ReadText(std::string(kDialog) + "/Dialog/Description").value_or("");
    // The number has to stand directly between two tags, which a bare 20 elsewhere in the text
    // would not satisfy.
    EXPECT_NE(text.find(">20<"), std::string::npos) << text;
    ASSERT_TRUE(UiDriver::Press(std::string(kDialog) + "/Dialog/YesButton")) << UiDriver::LastFailure();
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 31);
    EXPECT_EQ(LevelData::ReadData_Difficulty(Mode::MAP),
              static_cast<int>(DifficultyMgr::GetDifficulty(Mode::MAP)));
    // The new level must be in the file and also loaded as the current game.
    EXPECT_EQ(GameData::Instance().GetLevelID(), 31);
}

TEST(MapOverwrite, ANewBoardThatCannotBeBuiltKeepsTheSavedOneUnread) {
    engine::Headless app;
    pexla_test::ReportLog log;
    {
        // The store lives only in this block: the first board needs a real puzzle, the second must
        // not find one.
        pexla_test::OnePuzzleStore store;
        ASSERT_TRUE(LevelData::TryCreateLevelData(Mode::MAP, Difficulty::EASY, 20));
    }
    const std::string before =
        LevelData::ReadRawFileSnippet(LevelData::GetFullPathName(Mode::MAP), 100000, 100);
    // The puzzle store answers nothing now: the new level cannot be built.
    SudokuTokenizer::SetTokenSourceForTest([](Difficulty, int) { return std::string("broken"); });
    engine::UiNode dialogs = engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs);
    scenes::BuildMapOverwritePanel(dialogs);
    app.Step(1);
    Map_Events::On_OverwriteLevel_Method(20, 31, 1);
    // Drops what the set-up reported, so the last check sees only the errors of the press.
    log.errors.clear();
    ASSERT_TRUE(UiDriver::Press(std::string(kDialog) + "/Dialog/YesButton")) << UiDriver::LastFailure();
    // Removed before the checks, as the override is static and would otherwise go on feeding later
    // tests.
    SudokuTokenizer::SetTokenSourceForTest({});
    EXPECT_EQ(Toast(), "ERROR|Invalid data");
    EXPECT_TRUE(LevelData::FileExists(Mode::MAP));
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 20);
    // Comparing the raw text catches a rewrite that happens to keep the level's number.
    EXPECT_EQ(LevelData::ReadRawFileSnippet(LevelData::GetFullPathName(Mode::MAP), 100000, 100), before);
    EXPECT_FALSE(pexla_test::ReportLog::Has(log.errors, "Invalid level data"));
}

namespace {

struct DifficultyCase {
    Difficulty initial;
    // Row numbers in rising order, equal to the difficulties' own values.
    std::vector<int> shown;
};

}  // namespace

// A value in the middle offers three rows, one at either end only two: HARD is 3 and gives 2, 3
// and 4, while MASTER is 5 and gives 4 and 5.
TEST(MapDifficultyDialog, OffersTheNeighboursOfItsFirstValue) {
    const DifficultyCase cases[] = {
        {Difficulty::VERY_EASY, {0, 1}},
        {Difficulty::EASY, {0, 1, 2}},
        {Difficulty::HARD, {2, 3, 4}},
        {Difficulty::MASTER, {4, 5}},
    };
    for (const DifficultyCase& c : cases) {
        engine::Headless app;
        UserMgr::SetMaxLevelUnlocked(LevelMgr::FIRST_LEVEL_MASTER - 1);
        DifficultyMgr::SetDifficulty(Mode::MAP, c.initial);
        // Stops here if the difficulty was not taken over, since the rows would then belong to
        // another first value.
        ASSERT_EQ(DifficultyMgr::GetDifficulty(Mode::MAP), c.initial);
        // The flag has to be stored before the panel is built and stepped; showing the dialog uses
        // it up, as the check further down confirms.
        TavrinPrefs::SetBool(UserMgr::SP_SHOW_DIFFICULTY_DIALOG, true, true);
        engine::UiNode dialogs = engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs);
        MapDifficultyPanel* panel = scenes::BuildMapDifficultyPanel(dialogs);
        app.Step(1);
        ASSERT_TRUE(UiDriver::IsShown("Dialogs/MapDifficultyPanel"));
        std::vector<int> shown;
        for (int v = 0; v <= 5; ++v)
            if (UiDriver::IsShown("Dialogs/MapDifficultyPanel/Dialog/Rows/Difficulty" + std::to_string(v)))
                shown.push_back(v);
        EXPECT_EQ(shown, c.shown) << static_cast<int>(c.initial);
        const int initial = static_cast<int>(c.initial);
        EXPECT_EQ(*UiDriver::ReadColor("Dialogs/MapDifficultyPanel/Dialog/Rows/Difficulty" +
                                       std::to_string(initial)),
                  panel->backgroundSelected);
        EXPECT_FALSE(UserMgr::GetShowDifficultyDialog());
        // Torn down while this round's engine still exists; the next round builds nodes under the
        // same paths.
        engine::Destroy(dialogs.Get());
        app.Step(1);
    }
}

TEST(MapDifficultyDialog, APickAwayFromTheFirstValueIsRecordedAndAPositionOutsideIsRefused) {
    engine::Headless app;
    pexla_test::ReportLog log;
    UserMgr::SetMaxLevelUnlocked(250);
    DifficultyMgr::SetDifficulty(Mode::MAP, Difficulty::NORMAL);
    TavrinPrefs::SetBool(UserMgr::SP_SHOW_DIFFICULTY_DIALOG, true, true);
    engine::UiNode dialogs = engine::UiNode::Canvas(nullptr, "Dialogs", theme::kSortDialogs);
    MapDifficultyPanel* panel = scenes::BuildMapDifficultyPanel(dialogs);
    app.Step(1);
    // Read before the first click, so that picking the first value again can be shown to leave it
    // alone.
    const int before = UserMgr::GetMapDifficultyLastChangeLevel();
    panel->Difficulty_OnClick(2);  // The first value again: stored, no change recorded.
    EXPECT_EQ(UserMgr::GetMapDifficultyLastChangeLevel(), before);
    ASSERT_TRUE(UiDriver::Press("Dialogs/MapDifficultyPanel/Dialog/Rows/Difficulty3"))
        << UiDriver::LastFailure();
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::MAP), Difficulty::HARD);
    EXPECT_EQ(UserMgr::GetMapDifficultyLastChangeLevel(), UserMgr::GetMaxLevelUnlocked());
    EXPECT_EQ(*UiDriver::ReadColor("Dialogs/MapDifficultyPanel/Dialog/Rows/Difficulty3"),
              panel->backgroundSelected);
    // Called directly because no row has this number. It must leave the HARD picked before in
    // place and report the error.
    panel->Difficulty_OnClick(9);
    EXPECT_EQ(Toast(), "ERROR|Invalid data");
    EXPECT_EQ(DifficultyMgr::GetDifficulty(Mode::MAP), Difficulty::HARD);
    EXPECT_FALSE(log.errors.empty());
}
