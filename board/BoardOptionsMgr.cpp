// The board options: stored switches and their effect on the board, the keypads and the clock.
#include "board/BoardOptionsMgr.h"

#include "board/Grid_Layout.h"
#include "board/KeypadMgr.h"
#include "core/RunState.h"
#include "core/TavrinPrefs.h"

bool BoardOptionsMgr::GetNumberUsage() {
    return TavrinPrefs::GetBool(SP_NUMBER_USAGE, false);
}

bool BoardOptionsMgr::IsTimerVisible() {
    // Polled every frame by the lives: the stored value is read once per board screen (it changes only
    // through the toggle), not deciphered on every frame.
    if (!cachedTimerVisible)
        cachedTimerVisible = TavrinPrefs::GetBool(SP_TIMER, false);
    return *cachedTimerVisible;
}

// Opaque is the default, so "on" is kept as the absence of an entry. A stored true is returned as
// true and its entry deleted on the way, while a stored false is returned and left alone. Reading
// can therefore write to the preferences.
bool BoardOptionsMgr::GetOpaqueGrid() {
    const bool value = TavrinPrefs::GetBool(SP_OPAQUE_GRID, true);
    if (value && TavrinPrefs::GetString(SP_OPAQUE_GRID, std::nullopt)) {
        TavrinPrefs::DeleteKey(SP_OPAQUE_GRID);
        TavrinPrefs::Save();
    }
    return value;
}

// Keeps the same rule as GetOpaqueGrid: only false is ever stored, and turning the option on
// removes the entry.
void BoardOptionsMgr::SetOpaqueGrid(bool on) {
    if (on) {
        TavrinPrefs::DeleteKey(SP_OPAQUE_GRID);
        TavrinPrefs::Save();
    } else {
        TavrinPrefs::SetBool(SP_OPAQUE_GRID, false, true);
    }
}

void BoardOptionsMgr::Awake() {
    cachedTimerVisible.reset();  // Read afresh for each board screen.
}

void BoardOptionsMgr::Start() {
    highlightSelection = TavrinPrefs::GetBool(SP_HIGHLIGHT_SELECTION, true);
    highlightNumbers = TavrinPrefs::GetBool(SP_HIGHLIGHT_NUMBERS, true);
    opaqueGrid = GetOpaqueGrid();
    numberUsage = GetNumberUsage();
    timerVisible = IsTimerVisible();
    // The three grid fields must be loaded by now, because they are handed to the board together.
    ApplyGridOptions();
    if (engine::Object* clock = timer.Get())
        clock->SetActive(timerVisible);
    ApplyNumberUsageToKeypads(keypads, numberUsage);
    ApplyNumberUsageToKeypads(panelKeypads, numberUsage);
    LoadActiveKeypad();
}

// Pushes all three switches at once, so a toggle that changes one also resends the other two from
// their fields.
void BoardOptionsMgr::ApplyGridOptions() {
    if (Grid_Layout* board = grid.Get())
        board->SetBoardOptions(highlightSelection, highlightNumbers, opaqueGrid);
}

void BoardOptionsMgr::ChangeHighlightSelection() {
    highlightSelection = !highlightSelection;
    TavrinPrefs::SetBool(SP_HIGHLIGHT_SELECTION, highlightSelection, true);
    ApplyGridOptions();
}

void BoardOptionsMgr::ChangeHighlightNumber() {
    highlightNumbers = !highlightNumbers;
    TavrinPrefs::SetBool(SP_HIGHLIGHT_NUMBERS, highlightNumbers, true);
    ApplyGridOptions();
}

void BoardOptionsMgr::ChangeOpaqueGrid() {
    opaqueGrid = !opaqueGrid;
    // Goes through SetOpaqueGrid rather than SetBool, since a plain write would leave a stored
    // true behind.
    SetOpaqueGrid(opaqueGrid);
    ApplyGridOptions();
}

void BoardOptionsMgr::ChangeNumberUsage() {
    numberUsage = !numberUsage;
    TavrinPrefs::SetBool(SP_NUMBER_USAGE, numberUsage, true);
    ApplyNumberUsageToKeypads(keypads, numberUsage);
    ApplyNumberUsageToKeypads(panelKeypads, numberUsage);
}

void BoardOptionsMgr::ChangeTimer() {
    timerVisible = !timerVisible;
    TavrinPrefs::SetBool(SP_TIMER, timerVisible, true);
    // Without this, IsTimerVisible would go on answering with the value from before the toggle
    // until the next Awake clears it.
    cachedTimerVisible = timerVisible;
    if (engine::Object* clock = timer.Get())
        clock->SetActive(timerVisible);
}

void BoardOptionsMgr::ApplyNumberUsageToKeypads(const std::vector<engine::Handle<engine::Object>>& list,
                                                bool on) {
    for (const auto& handle : list) {
        engine::Object* object = handle.Get();
        if (object == nullptr)
            continue;
        if (auto* keypad = object->GetComponent<KeypadMgr>())
            keypad->SetNumberUsage(on);
    }
}

// The active keypad number is used as an index into keypads, so the order of that list matters.
// With three keypads and 1 active, slot 1 is shown and slots 0 and 2 are hidden; a number outside
// the list hides them all. The panelKeypads list is not touched.
void BoardOptionsMgr::LoadActiveKeypad() {
    const auto active = static_cast<std::size_t>(KeypadMgr::GetActiveKeypad());
    for (std::size_t i = 0; i < keypads.size(); ++i) {
        if (engine::Object* keypad = keypads[i].Get())
            keypad->SetActive(i == active);
    }
}

void BoardOptionsMgr::ResetForTest() {
    cachedTimerVisible.reset();
}

namespace {
// The constant exists for its initializer, which registers the reset during static initialization.
const bool kRunStateRegistered = RunState::Register(&BoardOptionsMgr::ResetForTest);
}  // namespace
