// Test support for the board screen: a map level of the one test puzzle, the GAMEPLAY scene loaded
// headless, and the board's cells, events and file at hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Game_Events.h"
#include "board/Grid_Layout.h"
#include "board/InputModeMgr.h"
#include "board/Lives.h"
#include "board/Timer.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "tests/core/LogTestSupport.h"
#include "tests/fixtures/PuzzleStoreSupport.h"

namespace pexla_test {

inline constexpr const char* kGridPath = "Canvas/SafeArea/BoardArea/Square/Grid";
inline constexpr const char* kSquarePath = "Canvas/SafeArea/BoardArea/Square";

struct BoardFixture : ::testing::Test {
    engine::Headless app;
    LogCapture log;
    OnePuzzleStore store;
    std::vector<std::string> raised;  // Board events, in order.

    void SetUp() override {
        Tavrin::TEST_MODE = true;
        GameData::Instance().Init();
        GameData::Instance().ClearGameFinishedData();
        InputModeMgr::ResetForTest();
        Game_Events::ClearAllForTest();
    }
    void TearDown() override {
        Game_Events::ClearAllForTest();
        Tavrin::TEST_MODE = false;
    }

    // Starts the given level as the map does: its board file first, then the context.
    static void StartLevel(GameModeMgr::Mode mode, DifficultyMgr::Difficulty difficulty, int level) {
        ASSERT_TRUE(LevelData::EnsureLevelData(mode, difficulty, level));
        GameData::Instance().SetData(mode, difficulty, level);
    }

    // Loads the board screen and steps until the board is built.
    Grid_Layout* OpenBoard() {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::GAMEPLAY));
        Grid_Layout* grid = nullptr;
        app.StepUntil(
            [&] {
                grid = engine::UiDriver::Find<Grid_Layout>(kGridPath);
                return grid != nullptr && grid->IsGridInited();
            },
            30);
        app.Step(1);  // The cells' first frame.
        return grid;
    }

    void Record() {
        Game_Events::On_Right_Number.Add([this](int i) { raised.push_back("right:" + std::to_string(i)); });
        Game_Events::On_Wrong_Number.Add([this] { raised.push_back("wrong"); });
        Game_Events::On_Check_Board_Complete.Add([this] { raised.push_back("check"); });
        Game_Events::On_Cell_Changed.Add([this](int i) { raised.push_back("changed:" + std::to_string(i)); });
        Game_Events::On_Board_Complete.Add([this] { raised.push_back("complete"); });
        Game_Events::On_NumberUsage_Change.Add(
            [this](const Game_Events::NumberUsage&) { raised.push_back("usage"); });
    }

    // Wrong digits cost lives and open the star-back or game-over panel over the board; tests of the board
    // rules give the lives back and close those panels.
    void ForgiveWrongDigits() {
        if (Lives* lives = Lives::Instance())
            lives->Reset_Lives();
        GameData::Instance().SetGameStatus(GameData::GameStatus::PLAYING);
        app.Step(2);
        for (const char* panel : {"StarBackPanel", "GameOverPanel"}) {
            if (engine::Object* p = engine::Object::Find(std::string("Canvas/") + panel, true))
                p->SetActive(false);
        }
    }

    // The house interstitial stands in for a network ad the tests never load. A player waits out its
    // countdown and presses its close button; true when one was on screen and is gone.
    bool CloseHouseInterstitial() {
        constexpr const char* kPanel = "HouseInterstitial/InterstitialPanel";
        if (!engine::UiDriver::IsShown(kPanel))
            return false;
        app.StepUntil([] { return engine::UiDriver::IsInteractable(std::string(kPanel) + "/CloseButton"); },
                      600);
        EXPECT_TRUE(engine::UiDriver::Press(std::string(kPanel) + "/CloseButton"))
            << engine::UiDriver::LastFailure();
        return !engine::UiDriver::IsShown(kPanel);
    }

    static bool PressCell(int index) {
        return engine::UiDriver::Press(std::string(kGridPath) + "/Cell" + std::to_string(index));
    }
    static const std::vector<int>& Initial() { return *GameData::Instance().boardData.initial; }
    static const std::vector<int>& Solution() { return *GameData::Instance().boardData.solved; }
    // The first cell at or after from that the puzzle leaves empty.
    static int EmptyCell(int from = 0) {
        for (int i = from; i < 81; ++i) {
            if (Initial()[static_cast<std::size_t>(i)] == 0)
                return i;
        }
        return -1;
    }
    static int GivenCell() {
        for (int i = 0; i < 81; ++i) {
            if (Initial()[static_cast<std::size_t>(i)] != 0)
                return i;
        }
        return -1;
    }
    static int WrongDigit(int cell) { return Solution()[static_cast<std::size_t>(cell)] % 9 + 1; }
    static int Right(int cell) { return Solution()[static_cast<std::size_t>(cell)]; }
    bool Reported(const std::string& fragment) const { return log.Has(platform::LogLevel::Error, fragment); }
};

}  // namespace pexla_test
