// The daily prize end to end, headless in the main menu: the menu's button opens the dialog, the spin button
// spins the wheel through its 5 s and the card, the button and the balance are read off the widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiDriver.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/PreferenceBackend.h"
#include "progress/DailyPrizeButton.h"
#include "progress/DailyPrizeMgr.h"
#include "progress/DailyPrizePanel.h"
#include "progress/UserMgr.h"
#include "shell/ImageSpin.h"
#include "shell/TutorialExperiment.h"

namespace {

using engine::UiDriver;

constexpr const char* kMenuButton = "Canvas/DailyPrizeButton";
constexpr const char* kPanel = "Dialogs/DailyPrizePanel";
constexpr const char* kSpin = "Dialogs/DailyPrizePanel/Dialog/SpinButton";
constexpr const char* kClose = "Dialogs/DailyPrizePanel/Dialog/Close";
constexpr const char* kCountdown = "Dialogs/DailyPrizePanel/Dialog/Countdown";
constexpr const char* kWheel = "Dialogs/DailyPrizePanel/Dialog/Wheel";
constexpr const char* kFlyingGem = "Gem(Clone)";

std::int64_t UtcMs(int day, int hour = 12) {
    return platform::CivilTime{2027, 3, day, hour, 0}.ToUnixMs();
}

std::string Star(int day) {
    return "Dialogs/DailyPrizePanel/Dialog/Card/Star" + std::to_string(day);
}

struct DailyPrizeDialog : ::testing::Test {
    engine::Headless app{0.05};
    DailyPrizeButton* menuButton = nullptr;
    DailyPrizePanel* panel = nullptr;
    int roll = 90;          // The next draw: 3 gems on slice 2 unless a test says otherwise.
    double fraction = 0.2;  // Picks the first of a pair of slices.

    void SetUp() override {
        // The button's pictures, by name (the art catalogue is the app's, not the tests').
        engine::Resources::RegisterSprite(DailyPrizeButton::BackgroundAvailablePath, 260, 260);
        engine::Resources::RegisterSprite(DailyPrizeButton::BackgroundCooldownPath, 260, 260);
        for (int day = 1; day <= 7; ++day) {
            engine::Resources::RegisterSprite(DailyPrizeButton::IconPath(day, false), 170, 170);
            engine::Resources::RegisterSprite(DailyPrizeButton::IconPath(day, true), 170, 170);
        }
        SetDay(1);
        // Out of the tutorial's group, so its prompt stays out of the way.
        TavrinPrefs::SetString(TutorialExperiment::SP_FIRST_RUN_VARIANT, "control", true);
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAIN_MENU));
        app.Step(2);
        // The gems and streaks below unlock achievements, whose pop-ups would cover the dialog.
        engine::Object::Find("UnlockPopups")->SetActive(false);
        menuButton = engine::FindObjectOfType<DailyPrizeButton>(true);
        panel = engine::FindObjectOfType<DailyPrizePanel>(true);
        ASSERT_NE(menuButton, nullptr);
        ASSERT_NE(panel, nullptr);
        panel->randomRoll = [this](int, int) { return roll; };
        panel->randomFraction = [this] { return fraction; };
        app.Step(1);
    }

    void SetDay(int day, int hour = 12) { app.SetDeviceDate(UtcMs(day, hour)); }

    void Open() {
        ASSERT_TRUE(UiDriver::Press(kMenuButton)) << UiDriver::LastFailure();
        ASSERT_TRUE(UiDriver::IsShown(kPanel));
        app.Step(1);
    }
    void Reopen() {
        ASSERT_TRUE(UiDriver::Press(kClose)) << UiDriver::LastFailure();
        ASSERT_FALSE(UiDriver::IsShown(kPanel));
        Open();
    }

    ImageSpin* Wheel() const { return UiDriver::Find<ImageSpin>(kWheel); }
    std::string Icon() const {
        return UiDriver::Find<engine::Image>(std::string(kMenuButton) + "/Icon")->GetSprite().Name();
    }
    std::string Background() const { return UiDriver::Find<engine::Image>(kMenuButton)->GetSprite().Name(); }
    engine::Color StarColor(int day) const { return *UiDriver::ReadColor(Star(day)); }

    int FlyingGems() const {
        int count = 0;
        for (engine::Object* o : engine::Object::Find(kWheel, true)->Children())
            count += o->Name() == kFlyingGem ? 1 : 0;
        return count;
    }
    int HintsHeard() const {
        const auto& log = SFX_Manager::Instance()->GetAudioSource()->PlayLog();
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [](const auto& r) { return r.clip == "hint"; }));
    }

    // Steps through the spin to its end; returns the most gems seen in flight at once.
    int SpinThrough() {
        int most = 0;
        app.StepUntil(
            [&] {
                most = std::max(most, FlyingGems());
                return !Wheel()->IsSpinning() && FlyingGems() == 0;
            },
            400);
        return most;
    }
};

TEST_F(DailyPrizeDialog, TheDaysSpinClaimsAtTheStartAndPaysAtTheEndCutToTheCap) {
    UserMgr::SetGems(29);
    EXPECT_EQ(Background(), "menu_square_teal");
    EXPECT_EQ(Icon(), "daily_prize_1_on");
    EXPECT_FALSE(UiDriver::IsShown(std::string(kMenuButton) + "/NextDayCountdown"));
    Open();
    EXPECT_TRUE(UiDriver::IsInteractable(kSpin));
    EXPECT_EQ(UiDriver::ReadText(kSpin), "Spin!");
    EXPECT_FALSE(UiDriver::IsShown(kCountdown));
    EXPECT_EQ(StarColor(1), DailyPrizePanel::StarColorAvailable);
    EXPECT_EQ(StarColor(2), DailyPrizePanel::StarColorUnavailable);

    ASSERT_TRUE(UiDriver::Press(kSpin));  // 3 gems drawn on slice 2.
    // The claim is on disk before the wheel stops: an app killed now keeps it and gets no gems.
    platform::PreferenceBackend::ResetForTest();
    EXPECT_TRUE(DailyPrizeMgr::HasClaimedToday());
    EXPECT_EQ(DailyPrizeMgr::GetPrizeCounter(), 1);
    EXPECT_TRUE(Wheel()->IsSpinning());
    EXPECT_FALSE(UiDriver::IsInteractable(kSpin));
    EXPECT_FALSE(UiDriver::IsInteractable(kClose));
    EXPECT_EQ(Background(), "menu_square_teal_cooldown");  // The button heard the claim.
    EXPECT_EQ(Icon(), "daily_prize_1_off");
    EXPECT_TRUE(UiDriver::IsShown(std::string(kMenuButton) + "/NextDayCountdown"));

    app.StepSeconds(4.8);
    EXPECT_TRUE(Wheel()->IsSpinning());
    EXPECT_EQ(UserMgr::GetGems(), 29);  // Nothing until the wheel stops.
    const int hintsBefore = HintsHeard();
    EXPECT_EQ(SpinThrough(), 1);
    EXPECT_EQ(UserMgr::GetGems(), 30);  // 3 drawn, 1 of room under the cap.
    EXPECT_EQ(HintsHeard() - hintsBefore, 1);
    EXPECT_NEAR(Wheel()->CurrentAngle(), 144.0f, 1e-3);
    EXPECT_TRUE(UiDriver::IsInteractable(kClose));
    EXPECT_FALSE(UiDriver::IsInteractable(kSpin));
    EXPECT_TRUE(UiDriver::IsShown(kCountdown));
    EXPECT_EQ(StarColor(1), DailyPrizePanel::StarColorClaimed);
    EXPECT_EQ(StarColor(2), DailyPrizePanel::StarColorUnavailable);

    // Another wheel stopping while the dialog is open pays nothing again.
    UserMgr::SetGems(20);
    engine::Object* other = engine::Object::Create("OtherWheel");
    auto* otherSpin = other->AddComponent<ImageSpin>();
    otherSpin->StartSpin(0);
    app.StepUntil([&] { return !otherSpin->IsSpinning(); }, 400);
    app.Step(2);
    EXPECT_EQ(UserMgr::GetGems(), 20);
    EXPECT_EQ(FlyingGems(), 0);

    // A second spin the same day does nothing, pressed or called.
    EXPECT_FALSE(UiDriver::Press(kSpin));
    panel->ButtonSpin_OnClick();
    EXPECT_FALSE(Wheel()->IsSpinning());
    EXPECT_EQ(DailyPrizeMgr::GetPrizeCounter(), 1);
    Reopen();
    EXPECT_FALSE(UiDriver::IsInteractable(kSpin));
}

TEST_F(DailyPrizeDialog, AFullBalanceGetsTheToastAndNoGems) {
    UserMgr::SetGems(30);
    Open();
    ASSERT_TRUE(UiDriver::Press(kSpin));
    EXPECT_EQ(SpinThrough(), 0);
    EXPECT_EQ(UserMgr::GetGems(), 30);
    app.Step(1);
    const ToastMgr* toasts = ToastMgr::Instance();
    const ToastMgr::Message expected{ToastMgr::MessageSeverity::NORMAL, "Gems at max"};
    const auto& waiting = toasts->WaitingMessages();
    EXPECT_TRUE(toasts->CurrentMessageKey() == ToastMgr::MessageKey(expected) ||
                std::find(waiting.begin(), waiting.end(), expected) != waiting.end());
    EXPECT_TRUE(UiDriver::IsInteractable(kClose));
}

TEST_F(DailyPrizeDialog, TheSeventhClaimGivesTheExtraSpinAndThePulsingSeventhStar) {
    TavrinPrefs::SetInt(DailyPrizeMgr::SP_PRIZE_COUNTER, 6, true);
    TavrinPrefs::SetInt(DailyPrizeMgr::SP_CURRENT_STREAK, 6, true);
    UserMgr::SetGems(10);
    Open();
    EXPECT_EQ(StarColor(6), DailyPrizePanel::StarColorClaimed);
    EXPECT_EQ(StarColor(7), DailyPrizePanel::StarColorAvailable);
    ASSERT_TRUE(UiDriver::Press(kSpin));
    EXPECT_EQ(SpinThrough(), 3);  // Three gems, three flying at once 0.12 s apart.
    EXPECT_EQ(UserMgr::GetGems(), 13);
    EXPECT_EQ(DailyPrizeMgr::GetCurrentStreak(), 7);

    for (int day = 1; day <= 6; ++day)
        EXPECT_EQ(StarColor(day), DailyPrizePanel::StarColorClaimed) << day;
    EXPECT_EQ(StarColor(7), DailyPrizePanel::StarColorAvailable);
    EXPECT_TRUE(panel->IsStarPulsing());
    auto* seventh = UiDriver::Find<engine::RectTransform>(Star(7));
    const float scaleNow = seventh->LocalScale().x;
    app.StepSeconds(0.25);
    EXPECT_NE(seventh->LocalScale().x, scaleNow);
    EXPECT_GE(seventh->LocalScale().x, 0.85f);
    EXPECT_LE(seventh->LocalScale().x, 1.15f);
    EXPECT_EQ(Icon(), "daily_prize_7_off");
    EXPECT_TRUE(UiDriver::IsInteractable(kSpin));
    EXPECT_EQ(UiDriver::ReadText(kSpin), "Extra spin!");
    EXPECT_FALSE(UiDriver::IsShown(kCountdown));

    roll = 60;  // The extra spin: 2 gems on slice 4.
    fraction = 0.7;
    ASSERT_TRUE(UiDriver::Press(kSpin));
    platform::PreferenceBackend::ResetForTest();
    EXPECT_FALSE(DailyPrizeMgr::HasExtraSpinAvailable());  // Used when the spin started, and saved.
    EXPECT_EQ(SpinThrough(), 2);
    EXPECT_EQ(UserMgr::GetGems(), 15);
    EXPECT_NEAR(Wheel()->CurrentAngle(), 288.0f, 1e-3);
    EXPECT_FALSE(panel->IsStarPulsing());
    EXPECT_FLOAT_EQ(seventh->LocalScale().x, 1.0f);
    EXPECT_EQ(StarColor(7), DailyPrizePanel::StarColorClaimed);
    EXPECT_FALSE(UiDriver::IsInteractable(kSpin));
    EXPECT_EQ(UiDriver::ReadText(kSpin), "Spin!");
    EXPECT_TRUE(UiDriver::IsShown(kCountdown));
    EXPECT_EQ(DailyPrizeMgr::GetPrizeCounter(), 0);
}

TEST_F(DailyPrizeDialog, AnUnusedExtraSpinIsGoneTheNextDay) {
    TavrinPrefs::SetInt(DailyPrizeMgr::SP_PRIZE_COUNTER, 6, true);
    Open();
    ASSERT_TRUE(UiDriver::Press(kSpin));
    SpinThrough();
    ASSERT_EQ(UiDriver::ReadText(kSpin), "Extra spin!");
    SetDay(2);
    Reopen();
    EXPECT_EQ(UiDriver::ReadText(kSpin), "Spin!");
    EXPECT_FALSE(TavrinPrefs::GetBool(DailyPrizeMgr::SP_EXTRA_SPIN_AVAILABLE, false));
    EXPECT_FALSE(panel->IsStarPulsing());
    EXPECT_EQ(StarColor(1), DailyPrizePanel::StarColorAvailable);  // A new card.
    EXPECT_EQ(StarColor(7), DailyPrizePanel::StarColorUnavailable);
    ASSERT_TRUE(UiDriver::Press(kSpin));
    EXPECT_EQ(DailyPrizeMgr::GetPrizeCounter(), 1);
}

TEST_F(DailyPrizeDialog, TheNextDaysPrizeOpensOnlyAfterAServerTimeInThatDay) {
    Tavrin::SetServerTime(UtcMs(1, 22));
    Open();
    ASSERT_TRUE(UiDriver::Press(kSpin));
    SpinThrough();
    EXPECT_TRUE(UiDriver::IsShown(kCountdown));
    EXPECT_NE(UiDriver::ReadText(kCountdown), "Synchronize");  // Time left until the server's midnight.

    SetDay(2, 9);  // The device is in the next day; the server clock has not moved.
    Reopen();
    EXPECT_FALSE(UiDriver::IsInteractable(kSpin));
    EXPECT_EQ(UiDriver::ReadText(kCountdown), "Synchronize");  // Its midnight has passed unseen.

    Tavrin::SetServerTime(UtcMs(2, 9));
    Reopen();
    EXPECT_TRUE(UiDriver::IsInteractable(kSpin));
    EXPECT_FALSE(UiDriver::IsShown(kCountdown));
}

}  // namespace
