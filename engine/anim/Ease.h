// Easing curves for tweens: one enum value per curve and one table entry per value.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The curves the game's animations name, plus their usual companions. The order is the table's order.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    OutBounce,
    OutElastic,
};

inline constexpr std::size_t kEaseCount = static_cast<std::size_t>(Ease::OutElastic) + 1;

// The eased progress for a linear progress t; t is clamped to 0..1, and every curve maps 0 to 0 and 1 to 1
// (back and elastic curves overshoot in between).
float EaseValue(Ease ease, float t);

// The curve's name as written in the enum ("OutQuad"); "Unknown" for a value outside the enum.
std::string_view EaseName(Ease ease);

}  // namespace engine
