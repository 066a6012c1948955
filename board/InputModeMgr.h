// How the player enters digits (cell first or number first) and the active number of number-first mode.
// Player settings kept in the preference store, so they carry over to later games and launches.
#pragma once

class InputModeMgr {
  public:
    enum class Mode { CellSelection = 0, NumberSelection = 1 };

    static constexpr const char* SP_ACTIVE_INPUT_METHOD = "spim_001";  // The mode; default 0.
    static constexpr const char* SP_ACTIVE_NUMBER = "spim_002";        // 1 to 9, 0 the eraser; default 1.

    static InputModeMgr& GetInstance();  // Created on the first call, kept for the run.

    Mode getActiveInputMode() const { return activeInputMode; }
    int GetActiveNumber() const { return activeNumber; }
    bool IsInCellSelectionMode() const { return activeInputMode == Mode::CellSelection; }

    // Switches to the other mode, stores it (saved at once) and raises Input_Mode_Change.
    void ChangeInputMethod();
    // Stores the number (saved at once) and raises Input_Mode_Change.
    void SetActiveNumber(int number);

    static void ResetForTest();  // The next GetInstance reads the store again.

  private:
    InputModeMgr();

    Mode activeInputMode = Mode::CellSelection;
    int activeNumber = 1;
};
