// The board options of the board screen: row/column/box and equal-digit highlights, the opaque grid, the
// digit counts on the keypad, the clock, and which keypad layout shows. Player settings in the preference
// store; read once when the board screen is made and changed only through the toggles.
#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class Grid_Layout;

class BoardOptionsMgr : public engine::Component {
  public:
    static constexpr const char* SP_HIGHLIGHT_SELECTION = "sp_g002";
    static constexpr const char* SP_HIGHLIGHT_NUMBERS = "sp_g003";
    static constexpr const char* SP_OPAQUE_GRID = "sp_g005";  // Only false is stored.
    static constexpr const char* SP_NUMBER_USAGE = "sp17";
    static constexpr const char* SP_TIMER = "sp19";

    static bool GetNumberUsage();
    static bool IsTimerVisible();
    static bool GetOpaqueGrid();  // True is always the absence of the entry.
    static void SetOpaqueGrid(bool on);

    // Set in the scene.
    engine::Handle<Grid_Layout> grid;
    engine::Handle<engine::Object> timer;                      // The clock text's object.
    std::vector<engine::Handle<engine::Object>> keypads;       // One per KeypadMgr::KeypadID, in order.
    std::vector<engine::Handle<engine::Object>> panelKeypads;  // Keypads shown in the options panel.

    // The option controls' toggles: flip, store, apply at once.
    void ChangeHighlightSelection();
    void ChangeHighlightNumber();
    void ChangeOpaqueGrid();
    void ChangeNumberUsage();
    void ChangeTimer();

    void LoadActiveKeypad();  // Shows the stored layout's keypad, hides the others.
    static void ApplyNumberUsageToKeypads(const std::vector<engine::Handle<engine::Object>>& list, bool on);

    bool highlightSelection = true;
    bool highlightNumbers = true;
    bool opaqueGrid = true;
    bool numberUsage = false;
    bool timerVisible = false;

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  protected:
    void Awake() override;
    void Start() override;

  private:
    void ApplyGridOptions();
    static inline std::optional<bool> cachedTimerVisible;
};
