// The stored keypad layout.
#include "board/KeypadMgr.h"

#include <array>

#include "core/TavrinPrefs.h"

namespace {

constexpr std::array<std::string_view, 4> kNames = {"RETRO", "LEGACY", "CLASSIC", "PRO"};
static_assert(kNames.size() == static_cast<std::size_t>(KeypadMgr::KeypadID::PRO) + 1);

}  // namespace

KeypadMgr::KeypadID KeypadMgr::GetActiveKeypad() {
    const int stored = TavrinPrefs::GetInt(SP_LAYOUT, static_cast<int>(KeypadID::CLASSIC));
    if (stored < 0 || stored >= static_cast<int>(kNames.size()))
        return KeypadID::CLASSIC;
    return static_cast<KeypadID>(stored);
}

std::string_view KeypadMgr::KeypadIDName(KeypadID id) {
    const auto index = static_cast<std::size_t>(id);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}
