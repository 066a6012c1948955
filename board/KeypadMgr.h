// The keypad under the board, one per layout. What stands so far is the stored layout choice the support
// mail reads; the keys themselves come with the board's keypad.
#pragma once

#include <string_view>

class KeypadMgr {
  public:
    enum class KeypadID { RETRO = 0, LEGACY = 1, CLASSIC = 2, PRO = 3 };

    static constexpr const char* SP_LAYOUT = "sp21b";  // The stored layout, an integer KeypadID.

    static KeypadID GetActiveKeypad();  // CLASSIC when none (or no known layout) is stored.
    static std::string_view KeypadIDName(KeypadID id);
};
