// Eases: every curve starts at 0 and ends at 1, a few known midpoints, and the overshooting curves.
#include <gtest/gtest.h>

#include "engine/anim/Ease.h"

namespace {

using engine::Ease;
using engine::EaseValue;

TEST(TweenEase, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
    for (std::size_t i = 0; i < engine::kEaseCount; ++i) {
        const auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(engine::EaseName(ease)));
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_FLOAT_EQ(EaseValue(ease, -0.5f), EaseValue(ease, 0.0f));
        EXPECT_FLOAT_EQ(EaseValue(ease, 1.5f), EaseValue(ease, 1.0f));
        EXPECT_NE(engine::EaseName(ease), "Unknown");
    }
}

TEST(TweenEase, KnownMidpointsAndOvershoot) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710677f}, {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
    // Back curves pass the end (out) or dip below the start (in); elastic rings around the end.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(EaseValue(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace
