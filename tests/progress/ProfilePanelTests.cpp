// The profile's rules outside its screen: when another player's stats count as unavailable, the rank
// percentage's rounding, the high-score look-up, and the badge button's hold on the close button.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Headless.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "progress/BadgeDetailButton.h"
#include "progress/BadgeDetailPanel.h"
#include "progress/ProfilePanel.h"

namespace {

// Checks ProfilePanel's static rules on plain data, without building a screen, and then
// BadgeDetailButton in a small headless scene. A record with LoadBadgesFromLocal false stands for
// another player's, and Remote returns such a record with everything else at its default, the one
// state that counts as unavailable. The scene test follows one button through three Configure
// calls, because what a press may do depends on the pop-up and badge data it was last given.
ProfilePanelData Remote() {
    ProfilePanelData data;
    data.LoadBadgesFromLocal = false;
    return data;
}

}  // namespace

TEST(ProfilePanel, OnlyAnotherPlayersEmptyLevelOneRecordIsUnavailable) {
    EXPECT_TRUE(ProfilePanel::IsStatsUnavailable(Remote()));
    EXPECT_FALSE(ProfilePanel::IsStatsUnavailable(ProfilePanelData{})) << "a local record never is";
    struct Case {
        const char* what;
        void (*change)(ProfilePanelData&);
    };
    // Each case changes one field of the unavailable record, so each field alone must be enough to
    // make the stats count as available.
    const Case cases[] = {
        {"loading", [](ProfilePanelData& d) { d.IsRemoteLoading = true; }},
        {"level 2", [](ProfilePanelData& d) { d.MaxLevelUnlocked = 2; }},
        {"a star in events", [](ProfilePanelData& d) { d.StarsEvent = 1; }},
        {"a daily-challenge win", [](ProfilePanelData& d) { d.WonDC = 1; }},
        {"a bronze trophy", [](ProfilePanelData& d) { d.TrophiesBronze = 1; }},
        {"a silver medal", [](ProfilePanelData& d) { d.MedalsSilver = 1; }},
        {"an achievement", [](ProfilePanelData& d) { d.Achievements = 1; }},
        {"a high score", [](ProfilePanelData& d) { d.Highscore = 1; }},
    };
    for (const Case& c : cases) {
        ProfilePanelData data = Remote();
        c.change(data);
        EXPECT_FALSE(ProfilePanel::IsStatsUnavailable(data)) << c.what;
    }
    ProfilePanelData weekly = Remote();
    weekly.WeeklyScore = 300;  // Not one of the counters.
    // Level 0 is treated like level 1; only a level above 1 counts as progress.
    weekly.MaxLevelUnlocked = 0;
    EXPECT_TRUE(ProfilePanel::IsStatsUnavailable(weekly));
}

TEST(ProfilePanel, RankPercentageRoundsHalvesToTheEvenNeighbour) {
    // 0.125 gives 12.5 and goes down to 12, while 0.375 gives 37.5 and goes up to 38. Rounding
    // halves upward would turn the first into 13 and 0.005 into 1.
    const std::pair<float, int> cases[] = {{0.125f, 12},  {0.375f, 38}, {0.005f, 0}, {0.015f, 2},
                                           {0.995f, 100}, {0.0f, 0},    {1.0f, 100}, {0.02564f, 3}};
    for (const auto& [progress, percent] : cases)
        EXPECT_EQ(ProfilePanel::RankProgressPercent(progress), percent) << progress;
}

TEST(ProfilePanel, HighScoreOfADifficulty) {
    // Difficulties count from 1, so difficulty 3 reads index 2, which is 12500. Difficulty 0 falls
    // back to the first score, while a negative one, one past the end, or an empty list gives 0.
    const std::vector<int> scores{900, -5, 12500, 0, 70};
    EXPECT_EQ(ProfilePanel::GetHighScoreValue(scores, 0), 900);
    EXPECT_EQ(ProfilePanel::GetHighScoreValue(scores, 1), 900);
    EXPECT_EQ(ProfilePanel::GetHighScoreValue(scores, 2), 0) << "negative as 0";
    EXPECT_EQ(ProfilePanel::GetHighScoreValue(scores, 3), 12500);
    EXPECT_EQ(ProfilePanel::GetHighScoreValue(scores, 5), 70);
    EXPECT_EQ(ProfilePanel::GetHighScoreValue(scores, 6), 0);
    EXPECT_EQ(ProfilePanel::GetHighScoreValue(scores, -1), 0);
    EXPECT_EQ(ProfilePanel::GetHighScoreValue({}, 1), 0);
}

TEST(ProfilePanel, ABadgeButtonHoldsTheCloseButtonOnlyWhileItsDetailShows) {
    engine::Headless app;
    engine::UiNode canvas = engine::UiNode::Canvas(nullptr, "Canvas");
    auto* close = canvas.Child("Close").Button().Get<engine::Button>();
    engine::UiNode slot = canvas.Child("Slot");
    // A listener set up with the scene, there so that Configure has something to replace.
    slot.Button([] {});
    auto* button = slot.Add<BadgeDetailButton>();
    engine::UiNode popup = canvas.Child("Detail");
    auto* detail = popup.Add<BadgeDetailPanel>();
    detail->yearValueText = popup.Child("Year").Text("old", 30).Get<engine::Text>();
    // Hidden from the start, since the close button is held for as long as the pop-up is active.
    popup.Active(false);
    app.Step(1);

    // Without a pop-up the slot is inert and a press could never give the close button back.
    button->Configure(nullptr, BadgeDetailData("T", "D", "", {}, true, "", false), close, true);
    EXPECT_FALSE(slot.Get<engine::Button>()->Interactable());
    // Called directly, past the disabled button: with no pop-up to close later, it must leave the
    // close button usable.
    button->ShowDetail();
    EXPECT_TRUE(close->Interactable());

    button->Configure(detail, BadgeDetailData("T", "D", "", {}, true, "", false), close, true);
    EXPECT_TRUE(slot.Get<engine::Button>()->Interactable());
    // One listener means that Configure replaced the old ones. If it added to them, every reuse of
    // the slot would make a press act once more.
    EXPECT_EQ(slot.Get<engine::Button>()->OnClick().ListenerCount(), 1u) << "the scene's listener is dropped";
    slot.Get<engine::Button>()->Press();
    EXPECT_TRUE(popup.Get()->ActiveSelf());
    EXPECT_FALSE(close->Interactable());
    EXPECT_FALSE(detail->yearValueText->GetObject()->ActiveSelf()) << "no year text to show";
    // Hides the object directly rather than through a method of the panel, so the release has to
    // follow from the pop-up becoming inactive.
    popup.Get()->SetActive(false);  // However the pop-up goes, the close button comes back.
    EXPECT_TRUE(close->Interactable());

    // A pop-up alone is not enough: without badge data the slot is inert too.
    button->Configure(detail, std::nullopt, close, true);
    EXPECT_FALSE(slot.Get<engine::Button>()->Interactable());
}
