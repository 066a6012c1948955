// One of the fifteen map layouts: its number, the places and themes of a page's 35 level buttons (lowest
// level first), and the decorations the page plays when it is bound (paths of the ship and the boats,
// spots of the two smokes, the temple's crystal). Read-only data carried with the app (data/MapLayouts).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/ThemeMgr.h"
#include "engine/ui/Vector2.h"

class MapLayout {
  public:
    static constexpr int BUTTON_COUNT = 35;
    static constexpr int LAYOUT_COUNT = 15;  // Layout numbers run from 1 to 15.

    struct ButtonData {
        engine::Vector2 position;  // Anchored position on the page.
        ThemeMgr::ThemeID themeID = ThemeMgr::ThemeID::VALLEY;
    };

    // A duration or a delay: a fixed number of seconds, one of the three values the page draws at each
    // set-up (durations r1 to r3, delays d1 to d3), or a value drawn on its own right before its use.
    struct Timing {
        enum class Kind { Fixed, Shared, Drawn };
        Kind kind = Kind::Fixed;
        float seconds = 0.0f;  // Fixed.
        int index = 0;         // Shared: 0 to 2.
        float min = 0.0f;      // Drawn: uniformly in min ... max.
        float max = 0.0f;
    };

    // Who moves: the ship, the first to third boat of the page's random order, or a boat by its colour.
    enum class Mover { Ship, BoatA, BoatB, BoatC, BlueBoat, GreenBoat, OrangeBoat };
    enum class Smoke { Smoke, Smoke2 };

    // One step of a page's set-up, taken in order (the order of the random draws).
    struct Decoration {
        enum class Kind { Move, Smoke, IceCrystal };
        Kind kind = Kind::Move;
        // Move.
        Mover mover = Mover::Ship;
        engine::Vector2 start, end;
        Timing duration;
        Timing delay;
        float directionX = 1.0f;  // Negative mirrors the picture to face left.
        // Smoke: the smokes take the first spots of a shuffled copy of the spots, in order; a single
        // spot for a single smoke is fixed (nothing drawn).
        std::vector<Smoke> smokes;
        std::vector<engine::Vector2> spots;
    };

    int mapID = 0;  // 1 to 15.
    std::vector<ButtonData> buttons;
    std::vector<Decoration> decorations;

    // Reads one layout record; nullopt with *error naming the field and value when it is not sound.
    static std::optional<MapLayout> Parse(std::string_view json, std::string* error);
};
