// The app's eight scenes by build index, as the scene builders in scenes/ register them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

enum class MyScenes {
    SPLASH = 0,
    MAIN_MENU = 1,
    MAP_LEVELS = 2,
    GAMEPLAY = 3,
    TVR_LOGIN = 4,
    EVENT = 5,
    MAP_LEVELS_DC = 6,
    TUTORIAL = 7,
};

// The registered name of each scene, indexed by build index.
inline constexpr std::array<std::string_view, 8> kMySceneNames = {
    "SPLASH", "MAIN_MENU", "MAP_LEVELS", "GAMEPLAY", "TVR_LOGIN", "EVENT", "MAP_LEVELS_DC", "TUTORIAL",
};
static_assert(kMySceneNames.size() == static_cast<std::size_t>(MyScenes::TUTORIAL) + 1,
              "One name per scene.");
