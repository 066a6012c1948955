// Input modes.
#include "board/InputModeMgr.h"

#include <memory>

#include "board/Game_Events.h"
#include "core/RunState.h"
#include "core/TavrinPrefs.h"

namespace {

// Keeps one process-wide choice between cell-first and number-first input, together with the
// active number. The object is created on first use from the stored preferences, and each change
// is stored before the event tells the listeners mode and number together. Resetting destroys it,
// so references taken earlier must not be used.
std::unique_ptr<InputModeMgr>& Slot() {
    static std::unique_ptr<InputModeMgr> slot;
    return slot;
}

}  // namespace

InputModeMgr& InputModeMgr::GetInstance() {
    if (!Slot())
        Slot().reset(new InputModeMgr());
    return *Slot();
}

void InputModeMgr::ResetForTest() {
    Slot().reset();
}

InputModeMgr::InputModeMgr() {
    // Stored values are outside input: one that is no mode or no number reads as the default.
    const int mode = TavrinPrefs::GetInt(SP_ACTIVE_INPUT_METHOD, 0);
    activeInputMode = mode == 1 ? Mode::NumberSelection : Mode::CellSelection;
    const int number = TavrinPrefs::GetInt(SP_ACTIVE_NUMBER, 1);
    // Zero is accepted too: a stored 0 stays 0, while 12 becomes 1.
    activeNumber = number >= 0 && number <= 9 ? number : 1;
}

void InputModeMgr::ChangeInputMethod() {
    activeInputMode = activeInputMode == Mode::CellSelection ? Mode::NumberSelection : Mode::CellSelection;
    TavrinPrefs::SetInt(SP_ACTIVE_INPUT_METHOD, static_cast<int>(activeInputMode), true);
    Game_Events::On_Input_Mode_Change_Method(activeInputMode, activeNumber);
}

// The number is not checked here; one outside 0 to 9 would be stored but read back as 1 at the
// next creation.
void InputModeMgr::SetActiveNumber(int number) {
    activeNumber = number;
    TavrinPrefs::SetInt(SP_ACTIVE_NUMBER, number, true);
    Game_Events::On_Input_Mode_Change_Method(activeInputMode, number);
}

namespace {
const bool kRunStateRegistered = RunState::Register(&InputModeMgr::ResetForTest);
}  // namespace
