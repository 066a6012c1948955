// The pause panel's contents, next level and restart.
#include "board/Pause_Panel.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "ads/AdsSetup.h"
#include "board/BoardRestart.h"
#include "board/Game_Events.h"
#include "board/GridCell_Layout.h"
#include "board/Grid_Layout.h"
#include "board/Lives.h"
#include "challenges/DailyChallengeMgr.h"
#include "challenges/UserEventData.h"
#include "core/ClassicLevelMgr.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/SudokuTokenizer.h"
#include "core/Tavrin.h"
#include "progress/UserMgr.h"
#include "widgets/ProgressBar.h"

namespace {

using Mode = GameModeMgr::Mode;

// Zero marks an empty cell. A missing board counts as 0, which also makes LoadData leave the
// progress bar and its percentage alone.
int CountZeros(const GameData::Board_Data::Cells& cells) {
    return cells == nullptr ? 0 : static_cast<int>(std::count(cells->begin(), cells->end(), 0));
}

// Turns each character into its digit, '7' into 7 and '0' into an empty cell. The string must hold
// digits only, as nothing is checked here.
std::vector<int> ToCells(const std::string& digits) {
    std::vector<int> cells;
    cells.reserve(digits.size());
    for (char c : digits)
        cells.push_back(c - '0');
    return cells;
}

}  // namespace

void Pause_Panel::OnEnable() {
    // Removing first keeps a single subscription per panel, so one answer can't be delivered
    // twice.
    Game_Events::On_ConfirmationPanel_Result.RemoveOwner(this);
    Game_Events::On_ConfirmationPanel_Result.Add([this](bool yes) { On_ConfirmationPanel_Result(yes); },
                                                 this);
    LoadData();
}

void Pause_Panel::OnDisable() {
    Game_Events::On_ConfirmationPanel_Result.RemoveOwner(this);
    // A question left open when the panel closes is dropped; without this, the next yes after
    // reopening would replay the old press.
    awaitingAnswer = false;
}

int Pause_Panel::CountEmptyCells() const {
    // The board file trails the board by up to the autosave delay, so the cells are counted.
    if (const Grid_Layout* board = grid.Get();
        board != nullptr && board->CellCount() == Grid_Layout::CELL_COUNT) {
        int empty = 0;
        for (int i = 0; i < board->CellCount(); ++i) {
            // A cell that is missing from the grid is skipped, not counted as empty.
            if (const GridCell_Layout* cell = board->Cell(i); cell != nullptr && cell->Get_Cell_Number() == 0)
                ++empty;
        }
        return empty;
    }
    // Reached when the grid is unset or doesn't have its full number of cells yet.
    return CountZeros(GameData::Instance().boardData.unsolved);
}

void Pause_Panel::LoadData() {
    const GameData& game = GameData::Instance();
    if (engine::Text* text = difficulty.Get())
        text->SetText(DifficultyMgr::GetDifficultyTranslation(game.difficulty));
    const int initial = CountZeros(game.boardData.initial);
    const int left = CountEmptyCells();
    // Guards the division below: a board with no empty cells at the start, or none loaded, keeps
    // whatever the bar showed before.
    if (initial > 0) {
        if (ProgressBar* bar = progressBar.Get()) {
            // The bar starts at the number of given cells, so the givens don't count as progress.
            // With 50 cells empty at first and 20 left, the text is 100 - 2000 / 50 = 60%, and the
            // bar stands 30 cells above its minimum out of 50.
            bar->minimum = Grid_Layout::CELL_COUNT - initial;
            bar->maximum = Grid_Layout::CELL_COUNT;
            bar->current = Grid_Layout::CELL_COUNT - left;
        }
        if (engine::Text* text = progressBarText.Get())
            text->SetText(std::to_string(100 - left * 100 / initial) + "%");
    }
    if (engine::Text* text = emptyCells.Get())
        text->SetText(std::to_string(left));
    // The game on the board decides, not the menu's last choice.
    const Mode stored = GameData::Instance().mode;
    // The buttons are toggled, not set, and LoadData runs on every opening and after every next or
    // restart. The flag stops a second pass from toggling them back.
    if (stored == Mode::MAP && !mapButtonsSwapped) {
        for (const engine::Handle<engine::Object>& handle : buttonsMap) {
            if (engine::Object* o = handle.Get())
                o->SetActive(!o->ActiveSelf());
        }
        mapButtonsSwapped = true;
    }
    if (engine::Object* next = btnNext.Get())
        next->SetActive(stored == Mode::CLASSIC);
}

void Pause_Panel::BtnNext_OnClick(bool requestConfirmation) {
    // Stored before the shared handler runs, because both of its paths, asking and acting at once,
    // take the press from this field.
    buttonRequiresConfirmation_Pressed = PRESSED_NEXT;
    NextOrRestart_OnClick(requestConfirmation);
}

void Pause_Panel::BtnRestart_OnClick(bool requestConfirmation) {
    buttonRequiresConfirmation_Pressed = PRESSED_RESTART;
    NextOrRestart_OnClick(requestConfirmation);
}

void Pause_Panel::NextOrRestart_OnClick(bool requestConfirmation) {
    SFX_Manager::PlayClick();
    if (requestConfirmation) {
        // Set before the dialog is shown, so its answer is accepted whenever it comes. The press
        // stays stored until then.
        awaitingAnswer = true;
        if (engine::Object* panel = confirmationPanel.Get())
            panel->SetActive(true);
        return;
    }
    // Acting without a question also cancels one still open, so a late answer to it does nothing.
    awaitingAnswer = false;
    const int pressed = buttonRequiresConfirmation_Pressed;
    buttonRequiresConfirmation_Pressed = PRESSED_NONE;
    Act(pressed);
}

// The confirmation dialog answers every question on the board: only the one this panel asked acts, and
// once, so a later yes to another question never replays an old next or restart.
void Pause_Panel::On_ConfirmationPanel_Result(bool resultYes) {
    if (!awaitingAnswer)
        return;
    awaitingAnswer = false;
    const int pressed = buttonRequiresConfirmation_Pressed;
    buttonRequiresConfirmation_Pressed = PRESSED_NONE;
    if (resultYes)
        Act(pressed);
}

// Carries out a next or restart. The order matters: GameData gets its board first, then lives and
// clock are reset, then the grid is built from GameData, and LoadData last counts the new cells.
// Any other value, PRESSED_NONE included, changes nothing.
void Pause_Panel::Act(int pressed) {
    if (pressed != PRESSED_NEXT && pressed != PRESSED_RESTART)
        return;
    GameData& game = GameData::Instance();
    if (pressed == PRESSED_NEXT) {
        GoToNextLevel();
    } else {
        game.RestartGame();
        // The board being restarted is GameData's: the stored mode may name another way of play.
        LevelData::DeleteFile(game.mode);
    }
    BoardRestart::ResetLivesAndClock();
    if (Grid_Layout* board = grid.Get())
        board->InitGrid();
    LoadData();
    // The win dialog's next comes here with the panel closed: the ad then pauses the new board's clock only
    // while it shows, or the player would come back to a stopped clock with no panel to resume from.
    const bool panelOpen = GetObject()->ActiveSelf();
    // Shared between this call and the callback, which may run before ShowInterstitialAd returns
    // or long after this method has ended. The callback captures only this flag, so it doesn't
    // depend on the panel still existing.
    const auto closed = std::make_shared<bool>(false);
    std::function<void()> onClosed;
    if (!panelOpen)
        onClosed = [closed] {
            *closed = true;
            GameData& played = GameData::Instance();
            // Only a pause is lifted; any other status set while the ad was showing is kept.
            if (played.gameStatus == GameData::GameStatus::PAUSED)
                played.SetGameStatus(GameData::GameStatus::PLAYING);
        };
    AdsSetup* ads = AdsSetup::Instance();
    if (ads != nullptr && ads->ShowInterstitialAd(std::move(onClosed))) {
        // If the ad has already closed by now, pausing would come after the callback's resume and
        // leave the clock stopped. With the panel open there is no callback, the flag stays false
        // and the game is paused.
        if (!*closed)
            game.SetGameStatus(GameData::GameStatus::PAUSED);
    } else
        GetObject()->SetActive(false);
}

void Pause_Panel::GoToNextLevel() {
    GameData& game = GameData::Instance();
    int id = 0;
    try {
        id = GetNextLevelID();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Pause_Panel.GetNextLevelID");
        // A thrown error joins the path of an id of 0 below: it is reported here with its cause,
        // then again there as a missing level, and the main menu loads.
        id = 0;
    }
    if (id <= 0) {
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error("Unable to get next level ID")));
        if (SceneMgr* loader = SceneMgr::Instance())
            loader->LoadScene(MyScenes::MAIN_MENU);
        return;
    }
    // Next keeps the mode and difficulty of the game on the board; only the level changes.
    game.SetData(game.mode, game.difficulty, id);
}

// Finds the level to play next in the mode of the game on the board. A result of 0 or less means
// there is none, and GoToNextLevel then leaves for the main menu.
int Pause_Panel::GetNextLevelID() {
    const GameData& game = GameData::Instance();
    switch (game.mode) {
        case Mode::MAP: {
            // The map goes to the highest unlocked level, not to the one after the level just
            // played.
            const int id = UserMgr::GetMaxLevelUnlocked();
            const DifficultyMgr::Difficulty d = DifficultyMgr::GetDifficulty(Mode::MAP);
            const SudokuTokenizer puzzle(Mode::MAP, d, id, static_cast<int>(d));
            GameData::Board_Data boards;
            boards.initial = GameData::Board_Data::MakeCells(ToCells(puzzle.GetLevelInitialData()));
            // A fresh level starts with its working board equal to the initial one.
            boards.unsolved = GameData::Board_Data::MakeCells(ToCells(puzzle.GetLevelInitialData()));
            boards.solved = GameData::Board_Data::MakeCells(ToCells(puzzle.GetLevelSolvedData()));
            // Saved with full lives before the id is returned, so the level's data is stored by
            // the time GoToNextLevel hands the id to SetData.
            LevelData::SaveData(Mode::MAP, id, d, Lives::TOTAL_LIVES, "0", boards, std::nullopt);
            return id;
        }
        case Mode::CLASSIC:
            return ClassicLevelMgr::CreateNewClassicLevel(game.difficulty);
        case Mode::DAILY_CHALLENGE: {
            // Past months need the month map's opened month, which comes with it; they have no next yet.
            const DailyChallengeMgr& today = DailyChallengeMgr::Instance();
            // Dropping the last two digits leaves the month: id 23113 gives 231. If that is the
            // current month, its level base is 23100 and today is the 14th, 23113 leads to 23114,
            // while 23114 has no next because tomorrow's level isn't open.
            const int month = game.levelID / 100;
            if (month == today.GetYearMonth112() && game.levelID < today.GetLevelBase() + today.GetDay())
                return game.levelID + 1;
            return 0;
        }
        case Mode::EVENT:
            // The event's next level follows the number completed in the user's record, not the id
            // on the board; without a record there is none.
            if (const UserEventData* record = UserEventData::Instance())
                return record->LevelsCompleted + 1;
            return 0;
        default:
            return 0;
    }
}
