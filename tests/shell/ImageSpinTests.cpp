// The spinning wheel: turns and resting angles by slice and start angle, the eased progress, a spin
// asked for while one runs, the fortune wheel's slice count and an empty reward list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "challenges/FortuneSpinWheelData.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "shell/ImageSpin.h"
#include "tests/fixtures/ReportLog.h"

namespace {

constexpr double kFrame = 0.25;  // Frame steps that add up exactly.

struct SpinFixture : ::testing::Test {
    engine::Headless app{kFrame};
    int started = 0;
    int ended = 0;

    void SetUp() override {
        ImageSpin::OnSpinStarted.Add([this] { ++started; }, this);
        ImageSpin::OnSpinEnded.Add([this] { ++ended; }, this);
    }
    void TearDown() override {
        ImageSpin::OnSpinStarted.RemoveOwner(this);
        ImageSpin::OnSpinEnded.RemoveOwner(this);
    }

    // A wheel; with rewards >= 0 it carries the fortune wheel's data with that many slices.
    ImageSpin* MakeWheel(int rewards = -1, float initialOffsetZ = 0.0f) {
        engine::Object* root = engine::Object::Create("Wheel");
        root->SetActive(false);  // Fields first, as a scene sets them.
        root->AddComponent<engine::RectTransform>();
        if (rewards >= 0) {
            auto* data = root->AddComponent<FortuneSpinWheelData>();
            for (int i = 0; i < rewards; ++i)
                data->fortuneRewardMgrs.emplace_back(
                    root->CreateChild("Reward" + std::to_string(i))->AddComponent<FortuneRewardMgr>());
        }
        auto* spin = root->AddComponent<ImageSpin>();
        spin->image = root->CreateChild("Image")->AddComponent<engine::RectTransform>();
        spin->initialOffsetZ = initialOffsetZ;
        root->SetActive(true);
        return spin;
    }

    void SpinToEnd(ImageSpin& spin) {
        ASSERT_TRUE(app.StepUntil([&] { return !spin.IsSpinning(); }, 100));
    }
};

TEST_F(SpinFixture, TurnsAndRestingAngles) {
    struct Case {
        int rewards;  // -1: no fortune data, the wheel's own 5 slices.
        float offset;
        float startAngle;
        int slice;
        float angleBySlice;
        float turn;
        float rest;
    };
    const std::vector<Case> cases = {
        {-1, 0, 0, 2, 72, 1944, 144},   // From rest at 0 a full extra turn comes on top.
        {-1, 0, 144, 0, 72, 1656, 0},   // Back to slice 0 from 144 degrees.
        {-1, 30, 0, 2, 72, 1944, 144},  // The resting angle leaves the offset out.
        {-1, 0, 350, 4, 72, 1738, 288}, {8, 0, 0, 3, 45, 1935, 135},  // Eight rewards: 45 degrees a slice.
        {8, 0, 90, 7, 45, 2025, 315},   {3, 0, 359, 1, 120, 1561, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "rewards " << c.rewards << " from " << c.startAngle << " to slice " << c.slice);
        ImageSpin* spin = MakeWheel(c.rewards, c.offset);
        EXPECT_FLOAT_EQ(spin->angleBySlice, c.angleBySlice);
        spin->image->SetLocalRotationZ(c.startAngle);
        const int endedBefore = ended;
        spin->StartSpin(c.slice);
        EXPECT_TRUE(spin->IsSpinning());
        EXPECT_FLOAT_EQ(spin->rotationAmount, c.turn);
        SpinToEnd(*spin);
        EXPECT_NEAR(spin->CurrentAngle(), c.rest, 1e-3);
        EXPECT_EQ(ended, endedBefore + 1);

        spin->SetInitialOffset_Slice(c.slice);  // The instant placement adds the offset.
        EXPECT_NEAR(spin->CurrentAngle(), std::fmod(c.offset + c.angleBySlice * c.slice, 360.0f), 1e-3);
        engine::Destroy(spin->GetObject());
        app.Step(1);
    }
}

TEST_F(SpinFixture, EasesOutOverTheDurationAndIgnoresASecondStart) {
    ImageSpin* spin = MakeWheel();
    double elapsed = engine::Time::DeltaTime();  // The first step runs at once with the current frame's time.
    spin->StartSpin(2);
    EXPECT_EQ(started, 1);
    const float turn = spin->rotationAmount;
    while (elapsed < 2.5) {
        app.Step(1);
        elapsed += kFrame;
    }
    ASSERT_DOUBLE_EQ(elapsed, 2.5);
    EXPECT_NEAR(spin->CurrentAngle(), std::fmod(turn * 0.875f, 360.0f), 1e-2);  // 87.5 % of the turn.

    spin->StartSpin(4);  // Ignored: nothing about the running spin changes.
    EXPECT_FLOAT_EQ(spin->rotationAmount, turn);
    EXPECT_EQ(started, 1);
    SpinToEnd(*spin);
    EXPECT_NEAR(spin->CurrentAngle(), 144.0f, 1e-3);
    app.Step(5);
    EXPECT_EQ(ended, 1);
}

TEST_F(SpinFixture, AnEmptyRewardListIsReportedAndTheWheelKeepsItsSlices) {
    pexla_test::ReportLog log;
    ImageSpin* spin = MakeWheel(0);
    EXPECT_TRUE(log.Contains("at least one slice"));
    EXPECT_FALSE(spin->IsConfigurationLoaded());
    EXPECT_EQ(spin->totalSlices, 5);
    EXPECT_FLOAT_EQ(spin->angleBySlice, 72.0f);

    spin->StartSpin(1);  // Still spins, on the slices it had, and tries the data again first.
    SpinToEnd(*spin);
    EXPECT_NEAR(spin->CurrentAngle(), 72.0f, 1e-3);
    EXPECT_EQ(ended, 1);

    auto* data = spin->GetComponent<FortuneSpinWheelData>();
    for (int i = 0; i < 4; ++i)
        data->fortuneRewardMgrs.emplace_back(
            spin->GetObject()->CreateChild("Reward")->AddComponent<FortuneRewardMgr>());
    spin->StartSpin(1);  // The configuration loads once the list has rewards.
    EXPECT_TRUE(spin->IsConfigurationLoaded());
    EXPECT_FLOAT_EQ(spin->angleBySlice, 90.0f);
    SpinToEnd(*spin);
    EXPECT_NEAR(spin->CurrentAngle(), 90.0f, 1e-3);
}

TEST_F(SpinFixture, RandomOffsetIsAWholeAngleFromOneTo359) {
    ImageSpin* spin = MakeWheel();
    for (int i = 0; i < 200; ++i) {
        spin->SetInitialOffset_Random();
        const float angle = spin->CurrentAngle();
        EXPECT_GE(angle, 1.0f);
        EXPECT_LE(angle, 359.0f);
        EXPECT_EQ(angle, std::round(angle));
    }
}

}  // namespace
