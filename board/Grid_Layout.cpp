// The board controller: building the board, highlights, right and wrong digits, notes, hints, digit
// counts and the completion test. The autosave and restore are in Grid_Layout_Save.cpp.
#include "board/Grid_Layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ads/FirebaseMgr.h"
#include "ads/PreGameInterstitialGuard.h"
#include "board/Game_Events.h"
#include "board/InputModeMgr.h"
#include "board/Line_Indicator.h"
#include "board/YozAssistMgr.h"
#include "core/DebugMgr.h"
#include "core/DifficultyMgr.h"
#include "core/LevelData.h"
#include "core/RunState.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "progress/UserMgr.h"
#include "widgets/SquareFitter.h"

namespace {

// Does nothing when there is no SFX_Manager instance, so the board plays on silently instead of
// failing.
void PlaySound(SFX_Manager::AudioClip clip) {
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(clip);
}

// A relative comparison: the tolerance grows with the larger value, so sides near 1000 count as
// equal when they differ by less than about 0.001.
bool ApproximatelyEqual(float a, float b) {
    // The second operand is a floor above zero. Without it two zeros would get a tolerance of 0,
    // and the strict test 0 < 0 would call them different.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(a - b) < tolerance;
}

}  // namespace

// Gives null both for an index off the board and for a cell whose handle no longer resolves, so
// callers can pass -1 for "no cell" and test one result.
GridCell_Layout* Grid_Layout::Cell(int index) const {
    if (index < 0 || index >= CellCount())
        return nullptr;
    return grid_cells[static_cast<std::size_t>(index)].Get();
}

// Takes mode, difficulty and level from GameData at the moment of the call, so a breadcrumb sent
// before a level is chosen shows whatever GameData holds then.
void Grid_Layout::Breadcrumb(const char* stage, const std::string& details) const {
    try {
        const GameData& game = GameData::Instance();
        std::string message = fmt::format("dc_open stage:{0} mode:{1} difficulty:{2} level:{3}", stage,
                                          GameModeMgr::GetModeName(game.mode),
                                          DifficultyMgr::GetDifficultyName(game.difficulty), game.levelID);
        // Extra details go after a space. With none, the message ends at the level number.
        if (!details.empty())
            message += " " + details;
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(message);
    } catch (...) {
        // A breadcrumb is diagnostics only: its failure must not stop the board.
    }
}

// Callers on the path of every move (and of every cell of a wave) test TEST_MODE before they format the
// details, so a build without the log formats nothing there.
void Grid_Layout::LogPerf(const char* stage, const std::string& details) const {
    // Tested here as well, so a caller that passes ready-made details need not test it.
    if (!Tavrin::TEST_MODE)
        return;
    Tavrin::LogD(PerformanceLogTag,
                 fmt::format("t:{0:.3f} frame:{1} stage:{2} {3}", engine::Time::RealtimeSinceStartup(),
                             engine::Time::FrameCount(), stage, details));
}

// Prepares the wait for the square but builds no cells. They come from Start when a side is
// cached, otherwise from Update once the measured side has settled.
void Grid_Layout::Awake() {
    Breadcrumb("grid_awake");
    // The daily-challenge board opened: the interstitial before it is no longer pending.
    if (GameModeMgr::GetGameMode() == GameModeMgr::Mode::DAILY_CHALLENGE)
        PreGameInterstitialGuard::ClearPending(GameModeMgr::Mode::DAILY_CHALLENGE,
                                               GameData::Instance().GetLevelID(), "gameplay_awake");
    // The board's first picture shows its cells: the screen waits while the square is measured and the
    // cells are made and themed.
    engine::Application::HoldPicture(this);
    // The locker is shown only while AutoCompleteBoard runs, so a new board starts with it hidden.
    if (engine::Object* locker = screenLocker.Get())
        locker->SetActive(false);
    engine::Object* parent = GetObject()->Parent();
    // The search starts at the parent, so a fitter on the board's own object is not looked for
    // here.
    squareFitter = parent != nullptr ? parent->GetComponentInParent<SquareFitter>() : nullptr;
    if (SquareFitter* fitter = squareFitter.Get()) {
        if (fitter->IsReady())
            squareReady = true;
        else
            fitter->OnReady.Add([this] { squareReady = true; }, this);
    } else {
        // With no fitter nothing will announce that the square is ready, so measuring may begin at
        // once. MeasureGrid still waits for two equal readings before it accepts a side.
        squareReady = true;
    }
}

// Each handler is added with this board as its owner, which is what OnDisable removes it by. A
// handler added here needs its RemoveOwner line there, or its lambda would go on holding the
// pointer to a board that is gone.
void Grid_Layout::OnEnable() {
    Game_Events::On_Cell_Selected.Add([this](int i) { On_Cell_Selected(i); }, this);
    Game_Events::On_Cell_Changed.Add([this](int i) { On_Cell_Changed(i); }, this);
    Game_Events::On_Check_Board_Complete.Add([this] { Check_Board_Completed(); }, this);
    Game_Events::On_Give_Hint.Add([this](int price) { GiveHint(price); }, this);
    Game_Events::On_Input_Mode_Change.Add([this](InputModeMgr::Mode m, int n) { On_Input_Mode_Change(m, n); },
                                          this);
    Game_Events::On_Right_Number.Add([this](int i) { On_Right_Number(i); }, this);
    Game_Events::On_Wrong_Number.Add([this] { On_Wrong_Number(); }, this);
    Game_Events::On_Notes_Change.Add([this](int i, int v) { On_Notes_Change(i, v); }, this);
    Game_Events::On_AutoComplete_Start.Add([this] { AutoComplete_Start(); }, this);
}

// Builds the board in the first frame when an earlier run left a side in the prefs. If the real
// side turns out different, MeasureGrid later rescales the cells that were built from the cached
// one.
void Grid_Layout::Start() {
    const float cached = TavrinPrefs::GetFloat(SP_GRID_SMALLEST_SIDE, 0.0f);
    Breadcrumb("grid_start", fmt::format("cached_side:{0}", cached));
    // A player may think for a long time without touching the screen, so it is kept awake.
    // OnDestroy gives the system setting back.
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
    smallestSide = cached;
    if (!gridInited && cached > 0.0f) {
        // Lets Update measure the real side even if the fitter has not reported yet, so a stale
        // cached side gets corrected.
        squareReady = true;
        gridMeasured = true;
        gridInited = InitGrid();
    }
    PlaySound(SFX_Manager::AudioClip::GAME_START);
    InputModeMgr& input = InputModeMgr::GetInstance();
    // Sends out the current mode once so that listeners start in step with it. This board's own
    // handler answers by redrawing the highlights with no cell selected.
    Game_Events::On_Input_Mode_Change_Method(input.getActiveInputMode(), input.GetActiveNumber());
}

// Runs the steps in a fixed order each frame: release the picture, measure, build once, then let
// the autosave check run.
void Grid_Layout::Update() {
    if (gridInited) {
        // The cells made in the frame before have started (and taken their theme) by now.
        if (cellsStarting)
            engine::Application::ReleasePicture(this);
        // Set one Update after the build and read in the next. A board built in Update number 5
        // therefore sets it in Update 6 and releases the picture in Update 7, when its cells have
        // had a frame to start.
        cellsStarting = true;
    }
    if (!squareReady)
        return;
    // Measured every frame, also after the build, so that a rotated or resized screen reaches the
    // existing cells.
    gridMeasured = MeasureGrid();
    // InitGrid returns false only when there is no usable side, and then it is tried again in a
    // later frame.
    if (!gridInited && gridMeasured)
        gridInited = InitGrid();
    AutoSaveCheck();
}

// Stops listening first, then settles the board's file: a won board has its file ended, any other
// is saved.
void Grid_Layout::OnDisable() {
    Game_Events::On_Cell_Selected.RemoveOwner(this);
    Game_Events::On_Cell_Changed.RemoveOwner(this);
    Game_Events::On_Check_Board_Complete.RemoveOwner(this);
    Game_Events::On_Give_Hint.RemoveOwner(this);
    Game_Events::On_Input_Mode_Change.RemoveOwner(this);
    Game_Events::On_Right_Number.RemoveOwner(this);
    Game_Events::On_Wrong_Number.RemoveOwner(this);
    Game_Events::On_Notes_Change.RemoveOwner(this);
    Game_Events::On_AutoComplete_Start.RemoveOwner(this);

    GameData& game = GameData::Instance();
    try {
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(fmt::format(
            "grid_disable mode:{0} difficulty:{1} level:{2} status:{3} exit_after_won:{4} board_valid:{5} "
            "grid_count:{6}",
            GameModeMgr::GetModeName(game.mode), DifficultyMgr::GetDifficultyName(game.difficulty),
            game.levelID, GameData::GetGameStatusName(game.gameStatus), game.exit_after_won,
            GameData::IsValidBoardData(game.boardData), CellCount()));
    } catch (...) {
        // Diagnostics only.
    }
    // Check_Board_Completed sets this flag on a win. Saving here in that case would write a
    // finished board back as one that can be resumed.
    if (game.exit_after_won) {
        EventCompetitiveIntegrityMgr::CancelCurrentLevelTracking();
        EndWonBoardFile();
    } else {
        EventCompetitiveIntegrityMgr::PersistCurrentLevelTracking();
        FlushPendingSave("disable", true);
    }
    // Both flags belong to the visit that ends here. They are cleared after the branch above has
    // read exit_after_won, so the next board does not inherit them.
    game.continue_previous_game = false;
    game.exit_after_won = false;
}

void Grid_Layout::OnDestroy() {
    // Covers a board destroyed before Update got as far as releasing the picture, which would
    // otherwise stay held for an object that is gone.
    engine::Application::ReleasePicture(this);
    engine::Screen::SetSleepTimeout(engine::Screen::kSystemSetting);
    if (SquareFitter* fitter = squareFitter.Get())
        fitter->OnReady.RemoveOwner(this);
}

// The system may end a paused app without further notice, so pending moves are written on the way
// out. Coming back needs no work.
void Grid_Layout::OnApplicationPause(bool paused) {
    if (paused)
        FlushPendingSave("application_pause", true);
}

// Losing focus can come without a pause, so it saves too. Gaining focus does nothing.
void Grid_Layout::OnApplicationFocus(bool focused) {
    if (!focused)
        FlushPendingSave("application_focus_lost", true);
}

// The side less its gaps, shared among the columns and expressed as a factor of the template cell.
// For nine columns, a side of 934, a regionGap of 9 and a cellGap of 2, 934 - 18 - 16 leaves 900,
// or 100 per cell, which is then divided by TEMPLATE_CELL_SIDE. The gaps must match those laid out
// in Set_Cells_Position, or the board would not fill its square.
float Grid_Layout::CellScale() const {
    return (smallestSide - 2.0f * regionGap - cellGap * static_cast<float>(columns - 1)) /
           static_cast<float>(columns) / TEMPLATE_CELL_SIDE;
}

// Returns true only when two readings in a row agree, so a layout still settling is not taken for
// the final size. Readings of 0, 900 and 900 give false, false and true. Besides answering, it
// stores a new side and refits cells that are already built.
bool Grid_Layout::MeasureGrid() {
    auto* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr)
        return false;
    // The shorter edge, so the square board fits whichever way the rectangle is longer.
    const float side = std::min(rect->Width(), rect->Height());
    if (side <= 0.0f)
        return false;
    // A changed side is only remembered here. smallestSide, and with it the cells, stays as it was
    // until the next call confirms the reading.
    if (!ApproximatelyEqual(side, lastMeasuredSide)) {
        lastMeasuredSide = side;
        stableSizeFrames = 0;
        return false;
    }
    ++stableSizeFrames;
    // Passes only when the confirmed side differs from the one in use, so the prefs are not
    // written and the cells not touched in every steady frame.
    if (!ApproximatelyEqual(smallestSide, side)) {
        smallestSide = side;
        TavrinPrefs::SetFloat(SP_GRID_SMALLEST_SIDE, side, true);
        // The built board keeps its cells, their entries and the game's status: only their size and
        // places follow the new side.
        if (gridInited && CellCount() > 0) {
            // Scale first, places second: Set_Cells_Position takes its step from the first cell's
            // scaled size, so the other order would space the cells for the old side.
            const float scale = CellScale();
            for (auto& handle : grid_cells) {
                if (GridCell_Layout* cell = handle.Get())
                    cell->GetComponent<engine::RectTransform>()->SetLocalScale({scale, scale, 1.0f});
            }
            Set_Cells_Position();
        }
    }
    return true;
}

// The measure and build steps of Update, without the autosave. The first call after a change
// returns at once, because MeasureGrid wants a second equal reading; the new side is then taken up
// by a later call or by Update.
void Grid_Layout::HandleSquareSizeChanged() {
    if (!MeasureGrid())
        return;
    TavrinPrefs::SetFloat(SP_GRID_SMALLEST_SIDE, smallestSide, true);
    if (!gridInited)
        gridInited = InitGrid();
}

// Slots start at -1, and NumberUsageUpdate moves them by one. A digit's slot therefore reads one
// less than its net placements: 0 after the first and 8 after the ninth.
void Grid_Layout::InitNumberUsage() {
    numberUsage.fill(-1);
}

// Builds the cells, then fills them from the saved file or, failing that, from the level's board
// data. The result means "do not try again", not "a puzzle is loaded": only a missing side gives
// false.
bool Grid_Layout::InitGrid() {
    Breadcrumb("grid_init_enter", fmt::format("smallest_side:{0}", smallestSide));
    if (smallestSide <= 0.0f) {
        Breadcrumb("grid_init_wait_size");
        return false;
    }
    // The counts are kept by differences, so they must be reset before digits go into the cells. A
    // reset afterwards would lose what had been counted.
    InitNumberUsage();
    // The cells have to exist before the restore or the board data can put anything into them.
    Spawn_Grid_Cell();
    Set_Cells_Position();

    GameData& game = GameData::Instance();
    if (Set_Grid_From_File()) {
        Breadcrumb("grid_init_loaded_from_file");
        // A restored board may already have every digit right, with no further move to trigger the
        // test, so it is tested now.
        Check_Board_Completed();
    } else {
        // A levelID of -1 means no level was chosen. The board then falls back to the first easy
        // classic level, number 0.
        if (game.levelID == -1)
            game.SetData(GameModeMgr::Mode::CLASSIC, DifficultyMgr::Difficulty::EASY, 0);
        levelID = game.levelID;
        if (!EnsureBoardDataLoaded(game)) {
            Breadcrumb("grid_init_missing_board_data");
            Tavrin::HandleException(
                std::runtime_error("InitGrid missing board data"),
                fmt::format("Mode:{0} Level:{1} Difficulty:{2}", GameModeMgr::GetModeName(game.mode),
                            game.levelID, DifficultyMgr::GetDifficultyName(game.difficulty)));
            // True although nothing was loaded: false would make Update respawn the cells and
            // report the same error every frame. The empty board is kept from being won or given
            // hints by HoldsPuzzle.
            return true;
        }
        Breadcrumb("grid_init_board_ready");
        Set_Grid_Cells_Data(game.boardData);
    }
    WriteLevelLabel();
    // A restored board can be close enough to its end for auto-complete, which is otherwise
    // offered only after a right digit.
    if (IsAutoCompleteReady())
        Game_Events::On_AutoComplete_Ready_Method();
    Breadcrumb("grid_init_complete", fmt::format("grid_count:{0}", CellCount()));
    return true;
}

// Reads the level from GameData, so it has to run after InitGrid has settled which level is
// played.
void Grid_Layout::WriteLevelLabel() {
    engine::Text* label = difficultyLevelText.Get();
    if (label == nullptr)
        return;
    const GameData& game = GameData::Instance();
    const std::string difficulty = DifficultyMgr::GetDifficultyTranslation(game.difficulty);
    switch (game.mode) {
        case GameModeMgr::Mode::MAP:
            // Pads to three digits: level 7 reads "# 007", while 1234 is shown in full.
            label->SetText(fmt::format("# {0:03d}", game.levelID));
            break;
        case GameModeMgr::Mode::DAILY_CHALLENGE:
        case GameModeMgr::Mode::EVENT: {
            const std::string id = std::to_string(game.levelID);
            // Drops the first six characters of the id: 12345678 gives "78. " and the difficulty.
            // An id of six characters or fewer leaves nothing before the dot.
            label->SetText((id.size() > 6 ? id.substr(6) : std::string()) + ". " + difficulty);
            break;
        }
        default:
            label->SetText(difficulty);
            break;
    }
}

// Cells and places only: it loads no digits, resets no counts and writes no label, which InitGrid
// does.
void Grid_Layout::Create_Grid() {
    Spawn_Grid_Cell();
    Set_Cells_Position();
}

// Replaces whatever cells there are with a full new set. Cells are appended row by row, so the
// position in grid_cells equals the cell's index, and Cell depends on that.
void Grid_Layout::Spawn_Grid_Cell() {
    Tavrin::LogD("Spawning Grid (" + std::to_string(grid_cells.size()) + ")");
    for (auto& handle : grid_cells) {
        if (GridCell_Layout* cell = handle.Get())
            engine::Destroy(cell->GetObject());
    }
    // Cleared before the loop, since the new handles are appended. Leftovers would shift every
    // index.
    grid_cells.clear();
    const float scale = CellScale();
    const bool notesActive = GameData::Instance().notesActive;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            engine::Object* object = baseGridCell.Instantiate(GetObject());
            auto* cell = object->GetComponent<GridCell_Layout>();
            // A template without the cell component is a setup error that no board could work
            // with, so it stops the build instead of leaving a gap in the indices.
            if (cell == nullptr)
                throw std::logic_error("The cell template has no GridCell_Layout");
            // Row by row from the top left: on nine columns, row 4 and column 4 give 4 * 9 + 4 =
            // 40.
            const int index = row * columns + column;
            object->SetName("Cell" + std::to_string(index));  // Addressable by path.
            cell->ApplyTheme();
            cell->Set_Cell_Index(index);
            cell->SetPrimaryBackground(IsPrimaryBackground(index));
            cell->SetNoteActive(notesActive);
            cell->GetComponent<engine::RectTransform>()->SetLocalScale({scale, scale, 1.0f});
            // Taken after the scale is set, so that the cached state holds the scaled size.
            // Set_Cells_Position caches it again once the place is known.
            cell->CacheCompletionRestState();
            grid_cells.emplace_back(cell);
        }
    }
    Tavrin::LogD("Spawned Grid (" + std::to_string(grid_cells.size()) + ")");
}

// Boxes 1, 3, 5 and 7 get the primary background and the other five do not. An index off the board
// gives false before Line_Indicator is asked.
bool Grid_Layout::IsPrimaryBackground(int cellIndex) {
    if (cellIndex < 0 || cellIndex >= CELL_COUNT)
        return false;
    const int box = Line_Indicator::Get_Region_Index(cellIndex);
    return box == 1 || box == 3 || box == 5 || box == 7;
}

// Lays the cells out from the first one's current scaled size, so all cells must already have the
// same scale. Without a first cell it leaves everything as it is.
void Grid_Layout::Set_Cells_Position() {
    GridCell_Layout* first = Cell(0);
    if (first == nullptr)
        return;
    auto* firstRect = first->GetComponent<engine::RectTransform>();
    const float stepX = cellGap + firstRect->Width() * firstRect->LocalScale().x;
    const float stepY = cellGap + firstRect->Height() * firstRect->LocalScale().y;
    for (int i = 0; i < CellCount(); ++i) {
        GridCell_Layout* cell = Cell(i);
        if (cell == nullptr)
            continue;
        const int r = i / columns;
        const int c = i % columns;
        // Each cell moves one step per column and one more regionGap per box to its left. Column 4
        // lies at 4 * stepX + 1 * regionGap, as 4 / 3 is 1 in whole numbers. Rows work the same
        // way with y negated, because they run downwards.
        cell->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {stepX * static_cast<float>(c) + regionGap * static_cast<float>(c / 3),
             -(stepY * static_cast<float>(r) + regionGap * static_cast<float>(r / 3))});
        // The completion wave must come to rest at the new place, so the cached state is renewed
        // after each move.
        cell->CacheCompletionRestState();
    }
}

// An index off the board, usually -1, means that no cell is selected. It passes the early return
// even with both options off, which is how SetBoardOptions clears highlights that were lit before.
void Grid_Layout::On_Cell_Selected(int cellIndex) {
    const bool onBoard = cellIndex >= 0 && cellIndex < CELL_COUNT;
    if (!highlightSelection && onBoard && !highlightNumbers)
        return;  // Nothing is highlighted, and nothing was.
    // Each cell's highlight is worked out first and set once, so a cell is redrawn only when its highlight
    // changes, besides the selected cell, whose digit or notes may just have changed. This runs for every
    // tap and digit; redrawing all lit cells twice (off, then on) was most of such a frame.
    GridCell_Layout* selected = onBoard ? Cell(cellIndex) : nullptr;
    std::array<bool, CELL_COUNT> lit{};
    // Row, column and box light up only around an empty cell. A selected cell with a digit lights
    // the cells of the same digit instead, when that option is on.
    if (highlightSelection && selected != nullptr && !selected->HasNumber()) {
        for (const auto& line :
             {Line_Indicator::Get_Horizontal_Line(cellIndex), Line_Indicator::Get_Vertical_Line(cellIndex),
              Line_Indicator::Get_Region(cellIndex)}) {
            for (int index : line)
                lit[static_cast<std::size_t>(index)] = true;
        }
    }
    int number = 0;  // The digit whose cells and notes stand out; 0 for none.
    if (highlightNumbers) {
        InputModeMgr& input = InputModeMgr::GetInstance();
        // In cell selection mode the digit comes from the selected cell. In the other mode it is
        // the active number, so its cells stay lit even with no cell selected.
        if (input.IsInCellSelectionMode())
            number = selected != nullptr && selected->HasNumber() ? selected->Get_Cell_Number() : 0;
        else
            number = input.GetActiveNumber();
    }
    for (int i = 0; i < CellCount(); ++i) {
        GridCell_Layout* cell = Cell(i);
        if (cell == nullptr)
            continue;
        // lit has room for CELL_COUNT entries while the loop runs over the cells actually spawned,
        // so the bound is checked before the array is read.
        const bool inLine = i < CELL_COUNT && lit[static_cast<std::size_t>(i)];
        cell->ShowHighlight(inLine || (number > 0 && cell->Get_Cell_Number() == number), number,
                            cell == selected);
    }
}

// Only adds highlights for the digit and clears none from an earlier one. On_Cell_Selected is the
// call that works out the whole board afresh.
void Grid_Layout::HighlightNumber(int number) {
    if (number <= 0 || !highlightNumbers)
        return;
    for (auto& handle : grid_cells) {
        GridCell_Layout* cell = handle.Get();
        if (cell == nullptr)
            continue;
        if (cell->Get_Cell_Number() == number && !cell->IsHighlighted())
            cell->SetHighlighted(true);
        cell->SetHighlightNoteNumber(number);
    }
}

// Neither argument is needed: selecting -1 makes On_Cell_Selected read mode and number from
// InputModeMgr. It goes through the event so that other listeners drop their selection too.
void Grid_Layout::On_Input_Mode_Change(InputModeMgr::Mode /*mode*/, int /*number*/) {
    Game_Events::Cell_Selected_Method(-1);
}

void Grid_Layout::On_Wrong_Number() {
    const GameData& game = GameData::Instance();
    if (Tavrin::TEST_MODE)
        LogPerf("wrong_number",
                fmt::format("mode:{0} level:{1}", GameModeMgr::GetModeName(game.mode), game.levelID));
}

// An index without a cell is ignored, so callers can pass whole lines unchecked.
void Grid_Layout::EraseNote(int cellIndex, int number) {
    if (GridCell_Layout* cell = Cell(cellIndex))
        cell->EraseNoteNumber(number);
}

// Reacts to a right digit already in its cell: sound, then notes, then the wave, then the offer of
// auto-complete. Without board data or a source cell nothing happens, not even the sound.
void Grid_Layout::On_Right_Number(int cellIndex) {
    const GameData& game = GameData::Instance();
    if (Tavrin::TEST_MODE)
        LogPerf("right_number_start", fmt::format("cell:{0} mode:{1} level:{2}", cellIndex,
                                                  GameModeMgr::GetModeName(game.mode), game.levelID));
    std::vector<int> unsolved;
    GridCell_Layout* source = Cell(cellIndex);
    if (!TryGetUnsolvedBoardData(unsolved) || source == nullptr)
        return;
    // Worked out before the sound, which differs when the digit completes a row, column or box.
    // The same list then drives the animation.
    const std::vector<CompletedUnitAnimation> units = GetCompletedUnitAnimations(cellIndex);
    PlaySound(units.empty() ? SFX_Manager::AudioClip::RIGHT : SFX_Manager::AudioClip::RIGHT_COMPLETION);
    const int number = source->Get_Cell_Number();
    // The placed digit can no longer stand elsewhere in these lines. They make 27 calls for 21
    // different cells, as the box shares cells with the row and column, so erasing a note that is
    // already gone must do no harm.
    for (const auto& line :
         {Line_Indicator::Get_Horizontal_Line(cellIndex), Line_Indicator::Get_Vertical_Line(cellIndex),
          Line_Indicator::Get_Region(cellIndex)}) {
        for (int index : line)
            EraseNote(index, number);
    }
    PlayCompletedUnitsAnimation(cellIndex, units);
    if (Tavrin::TEST_MODE)
        LogPerf("right_number_after_animation_schedule",
                fmt::format("cell:{0} completed_units:{1}", cellIndex, units.size()));
    if (IsAutoCompleteReady())
        Game_Events::On_AutoComplete_Ready_Method();
}

// Checks a changed note against the row, column and box of its cell, then marks the board for
// saving whatever the check found.
void Grid_Layout::On_Notes_Change(int cellIndex, int value) {
    GridCell_Layout* target = Cell(cellIndex);
    if (target != nullptr && value > 0) {
        for (const auto& line :
             {Line_Indicator::Get_Horizontal_Line(cellIndex), Line_Indicator::Get_Vertical_Line(cellIndex),
              Line_Indicator::Get_Region(cellIndex)}) {
            // Only a digit that is also the cell's solution rules the note out. A wrongly placed
            // digit of the same value does not, since it would give a false warning.
            const bool holdsRightDigit = std::any_of(line.begin(), line.end(), [&](int index) {
                const GridCell_Layout* cell = Cell(index);
                return cell != nullptr && cell->Get_Cell_Number() == value &&
                       cell->Get_Correct_Number() == value;
            });
            if (holdsRightDigit) {
                target->SetNoteNumberInvalid(value);
                // One right digit is enough, so the remaining lines need no search.
                break;
            }
        }
    }
    MarkSaveDirty("notes_changed", fmt::format("cell:{0} value:{1}", cellIndex, value));
}

// True only for a full set of live cells whose solutions are all 1 to 9, on top of valid board
// data. Callers rely on it to use the handles without a null test of their own.
bool Grid_Layout::HoldsPuzzle() const {
    if (CellCount() != CELL_COUNT || !GameData::IsValidBoardData(GameData::Instance().boardData))
        return false;
    return std::all_of(grid_cells.begin(), grid_cells.end(), [](const engine::Handle<GridCell_Layout>& h) {
        const GridCell_Layout* cell = h.Get();
        return cell != nullptr && cell->Get_Correct_Number() >= 1 && cell->Get_Correct_Number() <= 9;
    });
}

void Grid_Layout::Check_Board_Completed() {
    GameData& game = GameData::Instance();
    // An empty board (a failed load) has no solution to show, and a won board is won once.
    if (!HoldsPuzzle() || game.gameStatus == GameData::GameStatus::WON)
        return;
    // Each handle can be followed directly here because HoldsPuzzle has just found every cell
    // alive. The first cell that is not right ends the test.
    for (auto& handle : grid_cells) {
        if (!handle->Is_Correct_Number_Set())
            return;
    }
    // Set before the completion event goes out, so a listener that leads back here meets the WON
    // test above and does not win the board twice.
    game.SetGameStatus(GameData::GameStatus::WON);
    game.continue_previous_game = false;
    // Tells OnDisable to end the board's file instead of saving it.
    game.exit_after_won = true;
    // The win and the end of its board file are one step: the mark goes to disk with the win's first
    // record, so a kill at any point either keeps both undone or leaves a board that is never resumed.
    LevelData::MarkBoardEnded(game.mode);
    // Drops a save still waiting from the last move, which would otherwise write the won board
    // again.
    hasPendingSave = false;
    Game_Events::On_Board_Complete_Method();
    EndWonBoardFile();
}

// Looks for a cell first and takes payment second, so a hint that cannot be given costs nothing.
// After payment one of the fillable cells is picked at random.
void Grid_Layout::GiveHint(int hintPrice) {
    if (!HoldsPuzzle()) {
        // Nothing to fill and nothing may be paid for: say so instead of taking the hint.
        Tavrin::LogW("Grid_Layout", "GiveHint on a board that holds no puzzle");
        if (ToastMgr* toasts = ToastMgr::Instance())
            toasts->ShowMessage(platform::Localization::Translate("Error/invalidData", "Invalid data"),
                                ToastMgr::MessageSeverity::ERROR);
        return;
    }
    std::vector<GridCell_Layout*> candidates;
    for (auto& handle : grid_cells) {
        GridCell_Layout* cell = handle.Get();
        // Only empty cells that were not given at the start. A cell with a wrong digit is not a
        // candidate and stays for the player to correct.
        if (cell != nullptr && cell->Get_Cell_Number() == 0 && !cell->Get_Has_Default_Value())
            candidates.push_back(cell);
    }
    if (candidates.empty())
        return;
    // A refused payment leaves the board, the hint count and the sound untouched.
    if (!PayForHint(hintPrice))
        return;
    PlaySound(SFX_Manager::AudioClip::HINT);
    ++hintsGiven;
    GridCell_Layout* cell =
        candidates[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(candidates.size())))];
    cell->Set_Correct_Value_On_Hint(EventCompetitiveIntegrityMgr::CellFillSource::Hint);
    // The hint is paid for already: its cell is saved now, not with the next autosave.
    FlushPendingSave("hint", true);
    for (const engine::Template* effect : {&hintEffectLight, &hintEffectStars}) {
        if (effect->IsEmpty())
            continue;
        engine::Object* fx = effect->Instantiate(GetObject());
        if (auto* rect = fx->GetComponent<engine::RectTransform>()) {
            // On the cell's middle, whatever the cell's pivot: the effects are drawn about their centre.
            if (engine::Image* background = cell->BackgroundImage())
                rect->SetPosition(background->GetRectTransform()->WorldRect().Center());
            // The effect hangs under the grid, not under the scaled cell, so it is set to its own
            // full size.
            rect->SetLocalScale({1.0f, 1.0f, 1.0f});
        }
        // Activated last, so it first shows in its final place and size.
        fx->SetActive(true);
    }
}

// A positive price is paid in gems. Zero or less asks YozAssistMgr for a free hint in the current
// mode instead. False means nothing was granted, and GiveHint stops there.
bool Grid_Layout::PayForHint(int hintPrice) {
    if (hintPrice > 0)
        return UserMgr::UseGems(hintPrice);
    return YozAssistMgr::Instance().TryConsumeFree(YozAssistMgr::AssistType::Hint, GameData::Instance().mode);
}

// Moves one cell from one digit's count to another's, with slot 0 standing for an empty cell.
// Placing a 5 in an empty cell lowers slot 0 and raises slot 5; erasing it does the reverse.
void Grid_Layout::NumberUsageUpdate(int previousNumber, int newNumber) {
    if (previousNumber == newNumber)
        return;
    // Both numbers index the array, so anything outside 0 to 9 throws before either count has
    // changed.
    if (previousNumber < 0 || previousNumber > 9 || newNumber < 0 || newNumber > 9)
        throw std::out_of_range(fmt::format("Digit usage of {0} -> {1}", previousNumber, newNumber));
    --numberUsage[static_cast<std::size_t>(previousNumber)];
    ++numberUsage[static_cast<std::size_t>(newNumber)];
    Game_Events::On_NumberUsage_Change_Method(numberUsage);
}

// All three options are stored before anything is redrawn, since the redraws read them.
void Grid_Layout::SetBoardOptions(bool highlightSelectionOn, bool highlightNumbersOn, bool opaqueGridOn) {
    highlightSelection = highlightSelectionOn;
    highlightNumbers = highlightNumbersOn;
    opaqueGrid = opaqueGridOn;
    RedrawBackground();
    // Redraws with no selection, so highlights lit under the old options go out. The player's
    // selected cell is not kept.
    if (CellCount() > 0)
        On_Cell_Selected(-1);
}

void Grid_Layout::SetBackgroundColor(engine::Color color) {
    backgroundPanelColor = color;
    RedrawBackground();
}

void Grid_Layout::RedrawBackground() {
    // The see-through grid has 0.5 less alpha, so 0.8 becomes 0.3. It is worked out from the
    // stored colour each time, so repeated redraws do not fade the panel further.
    if (engine::Image* panel = backgroundPanel.Get())
        panel->SetColor(opaqueGrid ? backgroundPanelColor
                                   : backgroundPanelColor.WithAlpha(backgroundPanelColor.a - 0.5f));
}

// Sets every cell to its solution and runs the completion test once at the end, which wins the
// board as a normal last move would.
void Grid_Layout::Solve_Sudoku() {
    for (auto& handle : grid_cells) {
        if (GridCell_Layout* cell = handle.Get())
            cell->Set_Correct_Number();
    }
    Check_Board_Completed();
}

void Grid_Layout::Set_Square_Color(const std::vector<int>& cells, engine::Color color) {
    for (int index : cells) {
        if (GridCell_Layout* cell = Cell(index))
            cell->Set_Cell_Color(color);
    }
}

// A cell without a solution digit makes the unit incomplete, so a board that failed to load never
// counts as having finished lines.
bool Grid_Layout::IsCompletedUnit(const std::array<int, 9>& cells) const {
    return std::all_of(cells.begin(), cells.end(), [this](int index) {
        const GridCell_Layout* cell = Cell(index);
        return cell != nullptr && cell->Get_Correct_Number() != 0 && cell->Is_Correct_Number_Set();
    });
}

// Lists the units through the source cell that are now complete, in the order row, column, box.
// That order matters: the first one found gets the primary flash, and the later ones start after
// it.
std::vector<Grid_Layout::CompletedUnitAnimation> Grid_Layout::GetCompletedUnitAnimations(int source) const {
    std::vector<CompletedUnitAnimation> units;
    if (source < 0 || source >= CellCount() || Line_Indicator::Instance() == nullptr)
        return units;
    const std::array<std::pair<CompletedUnitType, Line_Indicator::Line>, 3> candidates = {{
        {CompletedUnitType::Row, Line_Indicator::Get_Horizontal_Line(source)},
        {CompletedUnitType::Column, Line_Indicator::Get_Vertical_Line(source)},
        {CompletedUnitType::Region, Line_Indicator::Get_Region(source)},
    }};
    for (const auto& [type, cells] : candidates) {
        if (!IsCompletedUnit(cells))
            continue;
        const float n = static_cast<float>(units.size());
        CompletedUnitAnimation unit;
        unit.Type = type;
        unit.Cells = cells;
        unit.FlashStrength =
            units.empty() ? completionPrimaryFlashStrength : completionSecondaryFlashStrength;
        if (type == CompletedUnitType::Row)
            unit.StartDelay = 0.0f;
        else if (type == CompletedUnitType::Column)
            unit.StartDelay = units.empty() ? 0.0f : completionSecondaryWaveDelay;
        else
            unit.StartDelay = completionRegionExtraDelay + completionSecondaryWaveDelay * n;
        units.push_back(unit);
    }
    return units;
}

// Ready when the board data is there, no cell is wrong, at most four are empty, and each empty one
// is the last gap in its row, column or box.
bool Grid_Layout::IsAutoCompleteReady() {
    if (Tavrin::TEST_MODE && DebugMgr::AUTO_COMPLETE_AT_START)
        return true;
    std::vector<int> unsolved;
    if (!TryGetUnsolvedBoardData(unsolved) || CellCount() != CELL_COUNT)
        return false;
    std::vector<int> empty;
    for (int i = 0; i < CELL_COUNT; ++i) {
        if (Cell(i)->Has_Wrong_Value())
            return false;
        if (Cell(i)->Get_Cell_Number() == 0)
            empty.push_back(i);
    }
    if (empty.size() > 4)
        return false;
    auto rightCount = [this](const Line_Indicator::Line& line) {
        return std::count_if(line.begin(), line.end(), [this](int index) {
            const GridCell_Layout* cell = Cell(index);
            return cell->Get_Cell_Number() != 0 && cell->Is_Correct_Number_Set();
        });
    };
    // Eight is the most a line with an empty cell can reach, so it means the other cells are all
    // right. Four gaps at the corners of a two by two block within one box fail: each row and
    // column holds only seven, and the box five.
    for (int index : empty) {
        if (rightCount(Line_Indicator::Get_Horizontal_Line(index)) < 8 &&
            rightCount(Line_Indicator::Get_Vertical_Line(index)) < 8 &&
            rightCount(Line_Indicator::Get_Region(index)) < 8)
            return false;
    }
    return true;
}

// Steps from the source along the unit: across for a row, down for a column, and both added for a
// box. From cell 40 (row 4, column 4) to cell 30 (row 3, column 3) in a box it is 1 + 1 = 2.
int Grid_Layout::GetAnimationDistance(int cellIndex, int sourceCellIndex, CompletedUnitType type) {
    const int row = cellIndex / 9;
    const int column = cellIndex % 9;
    const int sourceRow = sourceCellIndex / 9;
    const int sourceColumn = sourceCellIndex % 9;
    switch (type) {
        case CompletedUnitType::Row:
            return std::abs(column - sourceColumn);
        case CompletedUnitType::Column:
            return std::abs(row - sourceRow);
        case CompletedUnitType::Region:
            break;
    }
    return std::abs(row - sourceRow) + std::abs(column - sourceColumn);
}

// Orders the cells by distance from the source, so the wave spreads outwards. Equal distances go
// by the lower index, which keeps the order the same every time: in the top row from cell 4 it is
// 4, 3, 5, 2, 6, 1, 7, 0, 8.
std::array<int, 9> Grid_Layout::GetWaveOrderedCells(const std::array<int, 9>& cells, int sourceCellIndex,
                                                    CompletedUnitType type) {
    std::array<int, 9> ordered = cells;
    std::sort(ordered.begin(), ordered.end(), [&](int a, int b) {
        const int da = GetAnimationDistance(a, sourceCellIndex, type);
        const int db = GetAnimationDistance(b, sourceCellIndex, type);
        return da != db ? da < db : a < b;
    });
    return ordered;
}

void Grid_Layout::CollectCompletedUnitAnimation(const CompletedUnitAnimation& unit, int sourceCellIndex,
                                                std::map<int, ScheduledCellAnimation>& schedule) const {
    const std::array<int, 9> ordered = GetWaveOrderedCells(unit.Cells, sourceCellIndex, unit.Type);
    for (std::size_t p = 0; p < ordered.size(); ++p) {
        // The delay follows the place in the order, not the distance, so two cells equally far
        // from the source still light up one step apart.
        const float delay = unit.StartDelay + completionWaveStepDelay * static_cast<float>(p);
        auto [it, inserted] =
            schedule.try_emplace(ordered[p], ScheduledCellAnimation{delay, unit.FlashStrength});
        // A cell shared by two completed units, such as the source itself, keeps one entry with
        // the earlier start and the stronger flash.
        if (!inserted) {
            it->second.Delay = std::min(it->second.Delay, delay);
            it->second.FlashStrength = std::max(it->second.FlashStrength, unit.FlashStrength);
        }
    }
}

void Grid_Layout::PlayCompletedUnitsAnimation(int sourceCellIndex,
                                              const std::vector<CompletedUnitAnimation>& units) {
    if (units.empty() || !playCompletionAnimations)
        return;
    // All units are merged before anything plays, so a shared cell gets a single wave instead of a
    // second one cutting into the first.
    std::map<int, ScheduledCellAnimation> schedule;
    for (const CompletedUnitAnimation& unit : units)
        CollectCompletedUnitAnimation(unit, sourceCellIndex, schedule);
    for (const auto& [index, animation] : schedule) {
        if (GridCell_Layout* cell = Cell(index))
            cell->PlayCompletionWave(animation.Delay, animation.FlashStrength);
    }
}

// A second request while a run is under way is ignored, so two routines never fill the same board
// at once.
void Grid_Layout::AutoComplete_Start() {
    if (autoCompleteRun.IsRunning())
        return;
    autoCompleteRun = StartRoutine(AutoCompleteBoard());
}

// Fills the empty cells in index order through the same selection event as a tap, with the locker
// shown until the end. The routine can be suspended between cells, so cells and locker are fetched
// again from their handles and not kept across a wait.
engine::Routine Grid_Layout::AutoCompleteBoard() {
    engine::Object* locker = screenLocker.Get();
    if (locker != nullptr)
        locker->SetActive(true);
    std::vector<int> unsolved;
    if (!TryGetUnsolvedBoardData(unsolved)) {
        // Every way out has to hide the locker again, or the board would stay blocked.
        if (engine::Object* l = screenLocker.Get())
            l->SetActive(false);
        co_return;
    }
    // Counts the empty cells so that the loop knows when the last four begin.
    int left = 0;
    for (int i = 0; i < CellCount(); ++i) {
        if (Cell(i) != nullptr && Cell(i)->Get_Cell_Number() == 0)
            ++left;
    }
    for (int i = 0; i < CellCount(); ++i) {
        GridCell_Layout* cell = Cell(i);
        if (cell == nullptr || cell->Get_Cell_Number() != 0 || cell->Get_Has_Default_Value())
            continue;
        InputModeMgr& input = InputModeMgr::GetInstance();
        // Read once per cell, so the steps before and after the selection follow the same mode.
        const bool numberFirst = !input.IsInCellSelectionMode();
        if (numberFirst) {
            // In this mode the selection event itself places the active number, so the source of
            // the fill is declared before it and ended after it. In cell selection mode the source
            // is passed to Set_Correct_Value_On_Hint instead.
            EventCompetitiveIntegrityMgr::BeginTrackedCellFill(
                EventCompetitiveIntegrityMgr::CellFillSource::AutoComplete);
            input.SetActiveNumber(cell->Get_Correct_Number());
        }
        // Notes mode would turn the fill into a note: off for the fill, as for a hint.
        const bool notes = cell->IsNoteActive();
        cell->SetNoteActive(false);
        Game_Events::Cell_Selected_Method(i);
        if (GridCell_Layout* same = Cell(i))
            same->SetNoteActive(notes);
        if (numberFirst)
            EventCompetitiveIntegrityMgr::EndTrackedCellFill();
        if (!numberFirst) {
            PlaySound(SFX_Manager::AudioClip::CLICK);
            if (GridCell_Layout* same = Cell(i))
                same->Set_Correct_Value_On_Hint(EventCompetitiveIntegrityMgr::CellFillSource::AutoComplete);
        }
        // Only the last four fills are spaced out. With six empty cells, left is 6 and 5 for the
        // first two, which go in without a wait, and the other four each pause for
        // autoCompleteStepDelay.
        if (left <= 4) {
            co_await engine::WaitSeconds(autoCompleteStepDelay);
            --left;
        } else {
            --left;
        }
    }
    if (engine::Object* l = screenLocker.Get())
        l->SetActive(false);
}

// Puts back the hint count that GiveHint raises, so one run's hints do not show up in the next.
void Grid_Layout::ResetForTest() {
    hintsGiven = 0;
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
// Nothing needs to read its value.
const bool kRunStateRegistered = RunState::Register(&Grid_Layout::ResetForTest);
}  // namespace
