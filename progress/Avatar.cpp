// The avatars' names.
#include "progress/Avatar.h"

#include <array>
#include <string_view>

std::string Avatar::GetName(ID avatarID) {
    static constexpr std::array<std::string_view, COUNT> kNames = {
        "Default", "Cat",  "Dog",      "Koi",    "CherryTree", "Mandala", "Robot",
        "Zellor",  "Moon", "Medieval", "Dragon", "Quennet",    "Tavrin",  "Halloween"};
    const int value = static_cast<int>(avatarID);
    if (!IsValid(value))
        return std::to_string(value);
    return std::string(kNames[static_cast<std::size_t>(value)]);
}
