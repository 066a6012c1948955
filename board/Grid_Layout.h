// The board controller of the board screen: measures its square area, creates and places the 81 cells,
// loads the current game's board (a restored save or GameData's board), writes the level label, draws
// the row, column, box and equal-digit highlights, reacts to right and wrong digits and notes, counts the
// digits on the board, applies the board options, declares the board won, and saves the board in
// progress three seconds after the last change and whenever the app is paused, loses focus or the screen
// is left. Game state lives in the cells and the board file; the highlights and counters are UI state
// rebuilt from them.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/GridCell_Layout.h"
#include "board/InputModeMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SquareFitter;

class Grid_Layout : public engine::Component {
  public:
    static constexpr const char* SP_GRID_SMALLEST_SIDE = "sp_gss_01";
    static constexpr const char* PerformanceLogTag = "GridPerf";
    static constexpr float AutoSaveDelaySeconds = 3.0f;
    // However often the player keeps moving, a pending save waits no longer than this after its first move.
    static constexpr float AutoSaveMaxDelaySeconds = 3.0f;
    static constexpr int CELL_COUNT = 81;
    static constexpr float TEMPLATE_CELL_SIDE = 100.0f;  // The cell template's side in layout units.

    enum class CompletedUnitType { Row = 0, Column = 1, Region = 2 };
    struct CompletedUnitAnimation {
        CompletedUnitType Type = CompletedUnitType::Row;
        std::array<int, 9> Cells{};
        float StartDelay = 0.0f;
        float FlashStrength = 0.0f;
    };

    // Set in the scene.
    int columns = 9;
    int rows = 9;
    float cellGap = 0.0f;
    float regionGap = 1.0f;
    engine::Template baseGridCell;
    engine::Handle<engine::Text> difficultyLevelText;  // Optional.
    engine::Template hintEffectLight;
    engine::Template hintEffectStars;
    engine::Handle<engine::Object> screenLocker;
    engine::Handle<engine::Image> backgroundPanel;
    engine::Color backgroundPanelColor = engine::Color::White();
    bool playCompletionAnimations = true;
    float completionWaveStepDelay = 0.022f;
    float completionRegionExtraDelay = 0.04f;
    float completionSecondaryWaveDelay = 0.03f;
    float completionPrimaryFlashStrength = 1.0f;
    float completionSecondaryFlashStrength = 0.9f;
    float autoCompleteStepDelay = 0.75f;

    // Called by the cells, the keypad and the board options.
    void NumberUsageUpdate(int previousNumber, int newNumber);
    std::array<int, 10> GetNumberUsageSnapshot() const { return numberUsage; }
    void On_Cell_Selected(int cellIndex);
    void SetBoardOptions(bool highlightSelection, bool highlightNumbers, bool opaqueGrid);
    void SetBackgroundColor(engine::Color color);

    // Available to the screen's controls.
    void Solve_Sudoku();
    void Create_Grid();
    void HandleSquareSizeChanged();
    void Set_Square_Color(const std::vector<int>& cells, engine::Color color);

    // Listeners of the board events.
    void On_Cell_Changed(int cellIndex);
    void Check_Board_Completed();
    void GiveHint(int hintPrice);
    void On_Input_Mode_Change(InputModeMgr::Mode mode, int number);
    void On_Right_Number(int cellIndex);
    void On_Wrong_Number();
    void On_Notes_Change(int cellIndex, int value);

    bool MeasureGrid();
    bool InitGrid();
    void Spawn_Grid_Cell();
    void Set_Cells_Position();
    static bool IsPrimaryBackground(int cellIndex);
    void HighlightNumber(int number);

    // Completed units and the auto-complete test.
    std::vector<CompletedUnitAnimation> GetCompletedUnitAnimations(int sourceCellIndex) const;
    bool IsCompletedUnit(const std::array<int, 9>& cells) const;
    bool IsAutoCompleteReady();
    struct ScheduledCellAnimation {
        float Delay = 0.0f;
        float FlashStrength = 0.0f;
    };
    void PlayCompletedUnitsAnimation(int sourceCellIndex, const std::vector<CompletedUnitAnimation>& units);
    void CollectCompletedUnitAnimation(const CompletedUnitAnimation& unit, int sourceCellIndex,
                                       std::map<int, ScheduledCellAnimation>& schedule) const;
    static std::array<int, 9> GetWaveOrderedCells(const std::array<int, 9>& cells, int sourceCellIndex,
                                                  CompletedUnitType type);
    static int GetAnimationDistance(int cellIndex, int sourceCellIndex, CompletedUnitType type);
    static int HintsGiven() { return hintsGiven; }  // Hints filled in this run (the hint key's analytics).
    void AutoComplete_Start();  // Fills the remaining cells one by one unless a run is going.
    bool IsAutoCompleteRunning() const { return autoCompleteRun.IsRunning(); }

    // Autosave and restore.
    void MarkSaveDirty(const std::string& reason, const std::string& details);
    void FlushPendingSave(const std::string& reason, bool force);
    void SaveGridData();
    bool Set_Grid_From_File();
    static bool EnsureBoardDataLoaded(GameData& gameData);
    static bool TryGetUnsolvedBoardData(std::vector<int>& unsolvedData);
    static bool IsValidBoardData(const GameData::Board_Data& data);
    void Set_Grid_Cells_Data(const GameData::Board_Data& data);
    void Set_Grid_Notes(const std::map<int, std::vector<int>>& notes, GameModeMgr::Mode gameMode);

    // State for the screen and tests.
    GridCell_Layout* Cell(int index) const;
    int CellCount() const { return static_cast<int>(grid_cells.size()); }
    bool IsGridInited() const { return gridInited; }
    bool IsSquareReady() const { return squareReady; }
    bool HasPendingSave() const { return hasPendingSave; }
    float SmallestSide() const { return smallestSide; }
    int LevelID() const { return levelID; }
    bool HighlightSelectionOption() const { return highlightSelection; }
    bool HighlightNumbersOption() const { return highlightNumbers; }
    bool OpaqueGridOption() const { return opaqueGrid; }

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

  private:
    void InitNumberUsage();
    float CellScale() const;
    void RedrawBackground();
    void EraseNote(int cellIndex, int number);
    void WriteLevelLabel();
    bool HoldsPuzzle() const;
    bool PayForHint(int hintPrice);
    void Breadcrumb(const char* stage, const std::string& details = {}) const;
    void LogPerf(const char* stage, const std::string& details) const;
    void AutoSaveCheck();
    // A save or delete of the board file failed: written to the log, reported, and the player told once.
    void OnBoardFileFailure(const std::string& what, const std::string& why);
    void EndWonBoardFile();  // The won board's file goes; its mark keeps it from being offered meanwhile.
    engine::Routine AutoCompleteBoard();
    engine::RoutineHandle autoCompleteRun;
    static inline int hintsGiven = 0;

    std::vector<engine::Handle<GridCell_Layout>> grid_cells;
    int levelID = -1;
    bool highlightSelection = true;
    bool highlightNumbers = true;
    bool opaqueGrid = false;
    std::array<int, 10> numberUsage{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    float smallestSide = 0.0f;
    bool gridMeasured = false;
    bool gridInited = false;
    bool cellsStarting = false;  // The grid was built by the previous frame: its cells start this one.
    bool squareReady = false;
    float lastMeasuredSide = -1.0f;
    int stableSizeFrames = 0;
    engine::Handle<SquareFitter> squareFitter;
    bool hasPendingSave = false;
    double lastDirtyRealtime = 0.0;
    double firstDirtyRealtime = 0.0;  // The first change the pending save holds.
    bool cannotSaveShown = false;     // The player is told once per screen that the game cannot be saved.
};
