// Easing curves: the usual polynomial, sine, back, bounce and elastic forms on 0..1.
#include "engine/anim/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Turns linear progress into eased progress through a table of curve functions. EaseValue clamps
// t, uses the enum value as the index into kEases and calls the curve found there, so the curves
// can assume 0..1. The compile-time checks below stop the build if the table and the enum fall out
// of step.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;  // The customary overshoot: about 10 % past the end.

float Linear(float t) {
    return t;
}
float InSine(float t) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
float OutSine(float t) {
    return std::sin(t * kPi / 2.0f);
}
float InOutSine(float t) {
    return -(std::cos(kPi * t) - 1.0f) / 2.0f;
}
float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}
float InOutQuad(float t) {
    // The halves meet at 0.5. In the second, t = 0.75 gives u = 0.5 and a result of 0.875.
    if (t < 0.5f)
        return 2.0f * t * t;
    const float u = -2.0f * t + 2.0f;
    return 1.0f - u * u / 2.0f;
}
float OutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}
float InOutCubic(float t) {
    if (t < 0.5f)
        return 4.0f * t * t * t;
    const float u = -2.0f * t + 2.0f;
    return 1.0f - u * u * u / 2.0f;
}
float InBack(float t) {
    constexpr float c3 = kBackOvershoot + 1.0f;
    // The factors differ by exactly 1, so t = 1 gives 1. Early on the square term wins and the
    // value dips below 0: about -0.088 at t = 0.5.
    return c3 * t * t * t - kBackOvershoot * t * t;
}
float OutBack(float t) {
    constexpr float c3 = kBackOvershoot + 1.0f;
    // u runs from -1 to 0, which mirrors InBack: t = 0.5 gives about 1.088.
    const float u = t - 1.0f;
    return 1.0f + c3 * u * u * u + kBackOvershoot * u * u;
}
// Four parabolas, each shifting t to the middle of its arc and adding that arc's low point. n is d
// squared, so the first arc reaches 1 at t = 1/d. For t = 0.5 the second arc applies and gives
// about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float OutElastic(float t) {
    // The exponential never reaches 0 exactly, so both ends are pinned.
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    constexpr float c4 = 2.0f * kPi / 3.0f;
    // A sine wave around 1 that shrinks as t grows: at t = 0.5 the factor is 1/32 and the sine
    // 0.5, giving about 1.016.
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
}

struct EaseEntry {
    Ease ease;
    std::string_view name;
    float (*curve)(float);
};

constexpr std::array<EaseEntry, kEaseCount> kEases = {{
    {Ease::Linear, "Linear", Linear},
    {Ease::InSine, "InSine", InSine},
    {Ease::OutSine, "OutSine", OutSine},
    {Ease::InOutSine, "InOutSine", InOutSine},
    {Ease::InQuad, "InQuad", InQuad},
    {Ease::OutQuad, "OutQuad", OutQuad},
    {Ease::InOutQuad, "InOutQuad", InOutQuad},
    {Ease::OutCubic, "OutCubic", OutCubic},
    {Ease::InOutCubic, "InOutCubic", InOutCubic},
    {Ease::InBack, "InBack", InBack},
    {Ease::OutBack, "OutBack", OutBack},
    {Ease::OutBounce, "OutBounce", OutBounce},
    {Ease::OutElastic, "OutElastic", OutElastic},
}};

constexpr bool EntriesInEnumOrder() {
    for (std::size_t i = 0; i < kEases.size(); ++i) {
        if (static_cast<std::size_t>(kEases[i].ease) != i)
            return false;
    }
    return true;
}
static_assert(kEases.size() == kEaseCount, "one table entry per ease");
static_assert(EntriesInEnumOrder(), "the table is indexed by the enum value");

}  // namespace

float EaseValue(Ease ease, float t) {
    const auto index = static_cast<std::size_t>(ease);
    // A negative enum value turns into a huge index, so this one test covers both sides. Such a
    // value gets t back unclamped.
    if (index >= kEases.size())
        return t;
    if (!(t > 0.0f))
        t = 0.0f;  // Also maps NaN to the start.
    // Past 1 a curve may turn back: OutQuad would give 0 at t = 2.
    if (t > 1.0f)
        t = 1.0f;
    return kEases[index].curve(t);
}

std::string_view EaseName(Ease ease) {
    const auto index = static_cast<std::size_t>(ease);
    return index < kEases.size() ? kEases[index].name : std::string_view("Unknown");
}

}  // namespace engine
