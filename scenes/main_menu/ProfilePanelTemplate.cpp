// The profile dialog: a dimmed backdrop and the card (avatar, both name styles, rank with its icon, bar
// and percentage, five counters, achievements, this week's score, the six badge slots, the loading and
// unavailable marks, close), with the three counter pop-ups over its lower half and the badge detail over
// everything.
#include <string>

#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "platform/Localization.h"
#include "progress/BadgeMgr.h"
#include "progress/ProfilePanel.h"
#include "scenes/common/AvatarTemplates.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/main_menu/ProfileLayout.h"
#include "scenes/main_menu/ProfileTemplates.h"

namespace scenes {

namespace {

namespace L = profile_layout;
using T = platform::Localization;

// A counter: its picture (the pop-up's button once the dialog opens) with the number over it.
void BuildCounter(engine::UiNode& row, const char* name, const char* sprite,
                  engine::Handle<engine::Image>& image, engine::Handle<engine::Text>& text,
                  engine::Color tint = engine::Color::White()) {
    engine::UiNode counter = row.Child(name);
    counter.Size(L::kCounterWidth, L::kCounterHeight).Image(L::kCounterTile);
    // Taken from the counter itself, so the handle refers to the whole 170 x 200 tile and not to
    // the picture inside it.
    image = counter.Get<engine::Image>();
    // Centred 130 above the tile's bottom and 85 square, so it spans 87.5 to 172.5 and clears the
    // number, which ends at 70. It ignores raycasts so that a press on the picture reaches the
    // tile.
    counter.Child("Icon")
        .Anchor({0.5f, 0.65f})
        .Size(L::kCounterWidth * 0.5f, L::kCounterWidth * 0.5f)
        .Image(sprite, tint)
        .NoRaycast();
    text = counter.Child("Value")
               .Bottom(10, 60)
               .Text("0", L::kFontSmall, L::kInk)
               .NoRaycast()
               .Get<engine::Text>();
}

// One loop creates a slot and appends it to panel.badges in the same step. As long as the list is
// empty at the start, badges[id] is the slot of badge id; reordering the loop would break that
// match.
void BuildBadgeSlots(engine::UiNode& card, ProfilePanel& panel) {
    engine::UiNode section = card.Child("Badges");
    section.Top(1300, L::kBadgeSide + 20);
    // The slots keep their own size, since the group neither controls nor expands them. Six of 130
    // with five gaps of 14 take 850 of the card's 960, which leaves 55 at each side.
    section.With<engine::HorizontalLayoutGroup>([](engine::HorizontalLayoutGroup& layout) {
        layout.SetSpacing(L::kBadgeSpacing);
        layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
        layout.SetChildControlSize(false, false);
        layout.SetChildForceExpand(false, false);
    });
    // Indexed by badge id, so the order has to follow BadgeMgr::BadgeId. A count above the number
    // of names would leave null entries at the end, and a lower one would not compile.
    const char* names[BadgeMgr::BADGE_COUNT] = {"Years",      "GoldLegacy",    "DailyFirst",
                                                "EventFirst", "Transmutation", "Beta"};
    for (int id = 0; id < BadgeMgr::BADGE_COUNT; ++id) {
        engine::UiNode slot = section.Child(names[id]);
        // The picture each slot keeps when the record brings none (the legacy coins keep theirs always).
        slot.Size(L::kBadgeSide, L::kBadgeSide).Image(engine::Color::White()).Button();
        // Needs the Image call above, which gives the slot the component fetched here.
        slot.Get<engine::Image>()->SetSprite(BadgeMgr::GetBadgeSprite(static_cast<BadgeMgr::BadgeId>(id), 1));
        // Empty text, so a slot shows no value until one is written.
        slot.Child("Value").Bottom(0, 44).Text("", L::kFontSmall, L::kInk).NoRaycast();
        panel.badges.emplace_back(slot.Get());
    }
    panel.badgesSection = section.Get();
}

}  // namespace

// Places the card's parts at fixed distances from its top, so a part that grows means moving those
// below it: name 290 to 360, rank 375 to 445, counters 580 to 780, achievements from 880, weekly
// score 1080 to 1240, badges 1300 to 1450.
ProfilePanel* BuildProfilePanel(engine::UiNode& parent) {
    // Declared first so that it is destroyed last: the panel wakes only after its fields are set
    // and the root is inactive.
    const engine::BuildScope scope;
    engine::UiNode root = parent.Child("ProfilePanel");
    root.Stretch();
    ProfilePanel* panel = root.Add<ProfilePanel>();
    // The close handler outlives this call, so it keeps a handle and not the raw pointer.
    const engine::Handle<ProfilePanel> handle(panel);
    // Created before the card so that it lies behind it. It has no handler, so a press beside the
    // card does not close the dialog.
    root.Child("Dimmer").Stretch().Image(L::kDimmer);
    root.Child("Dialog")
        .Size(L::kProfileWidth, L::kProfileHeight)
        .Image(theme::kPanelSprite, L::kPanel)
        .Sliced()
        .Children([&](engine::UiNode& d) {
            engine::UiNode avatarSlot = d.Child("AvatarSlot");
            avatarSlot.Anchor({0.5f, 1.0f})
                .At(0, -L::kMargin - L::kAvatarSide / 2)
                .Size(L::kAvatarSide, L::kAvatarSide);
            panel->avatarLoader = BuildAvatarView(avatarSlot, "Avatar", L::kAvatarSide, false);
            // Shares the strip from 290 to 360 with the framed name below, so text in both at once
            // would overprint. Both start empty.
            panel->profileDescriptorText = d.Child("Name")
                                               .Top(290, L::kLineHeight)
                                               .Text("", L::kFontTitle, L::kInk)
                                               .NoRaycast()
                                               .Get<engine::Text>();
            panel->profileDescriptorFramedText = d.Child("NameFramed")
                                                     .Top(290, L::kLineHeight)
                                                     .Text("", L::kFontTitle, L::kAccent)
                                                     .NoRaycast()
                                                     .Get<engine::Text>();
            // Centred at 410, the middle of the rank line (375 + 70 / 2). At 90 high it ends at
            // 455, just above the bar at 460.
            panel->rankIcon = d.Child("RankIcon")
                                  .Anchor({0.15f, 1.0f})
                                  .At(0, -410)
                                  .Size(90, 90)
                                  .Image(engine::Color::White())
                                  .NoRaycast()
                                  .Get<engine::Image>();
            panel->rankText = d.Child("Rank")
                                  .Top(375, L::kLineHeight)
                                  .Text("", L::kFontBody, L::kInk)
                                  .NoRaycast()
                                  .Get<engine::Text>();
            engine::UiNode rankBar = d.Child("RankBar");
            rankBar.Top(460, L::kBarHeight);
            panel->rankProgressSlider =
                BuildProgressBar(rankBar, "RankProgress", L::kBarWidth, L::kBarHeight);
            panel->rankProgressText = d.Child("RankProgressText")
                                          .Top(505, 50)
                                          .Text("", L::kFontSmall, L::kInkSoft)
                                          .NoRaycast()
                                          .Get<engine::Text>();

            engine::UiNode counters = d.Child("Counters");
            counters.Top(580, L::kCounterHeight);
            // Five tiles of 170 with four gaps of 12 take 898 of the card's 960, so a sixth tile
            // of this width would not fit.
            counters.With<engine::HorizontalLayoutGroup>([](engine::HorizontalLayoutGroup& layout) {
                layout.SetSpacing(L::kCounterSpacing);
                layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
                layout.SetChildControlSize(false, false);
                layout.SetChildForceExpand(false, false);
            });
            BuildCounter(counters, "Stars", "Sprites/General/star", panel->starsImage, panel->starsText);
            BuildCounter(counters, "Won", "Sprites/General/check", panel->wonImage, panel->wonText);
            BuildCounter(counters, "Trophies", "Sprites/General/trophy", panel->trophiesImage,
                         panel->trophiesText);
            BuildCounter(counters, "Medals", "Sprites/medals/medal_03", panel->medalsImage,
                         panel->medalsText);
            BuildCounter(counters, "Highscore", "Sprites/General/clock", panel->highscoreImage,
                         panel->highscoreText, L::kInkSoft);  // White line art: dark on the light tile.
            // Sits in the free strip between the counters' end at 780 and the achievements title
            // at 880, so showing it covers neither.
            panel->remoteLoadingIndicator =
                d.Child("Loading")
                    .Top(800, 60)
                    .Text(T::Translate("Common/loading", "Loading..."), L::kFontSmall, L::kInkSoft)
                    .NoRaycast()
                    .Active(false)
                    .Get();
            // Occupies the same strip as the rank text, so the two are alternatives; it starts
            // hidden.
            panel->statsNotAvailable =
                d.Child("StatsNotAvailable")
                    .Top(375, L::kLineHeight)
                    .Text(T::Translate("Dialog/Profile/statsUnavailable", "Stats unavailable"), L::kFontBody,
                          L::kInkSoft)
                    .NoRaycast()
                    .Active(false)
                    .Get();

            d.Child("AchievementsTitle")
                .Top(880, 60)
                .Text(T::Translate("Menu/achievements", "Achievements"), L::kFontBody, L::kInk)
                .NoRaycast();
            engine::UiNode achievementsBar = d.Child("AchievementsBar");
            achievementsBar.Top(950, L::kBarHeight);
            panel->achievementsSlider =
                BuildProgressBar(achievementsBar, "Progress", L::kBarWidth, L::kBarHeight);
            panel->achievementProgressText = d.Child("AchievementsText")
                                                 .Top(995, 50)
                                                 .Text("", L::kFontSmall, L::kInkSoft)
                                                 .NoRaycast()
                                                 .Get<engine::Text>();

            // Its children are placed from the section's own top: the label takes 0 to 60 and the
            // value 70 to 150 of the 160.
            engine::UiNode weekly = d.Child("WeeklyScore");
            weekly.Top(1080, 160);
            weekly.Child("Label")
                .Top(0, 60)
                .Text(T::Translate("Dialog/Profile/weeklyScore", "This week's score"), L::kFontBody, L::kInk)
                .NoRaycast();
            panel->weeklyScoreText = weekly.Child("Value")
                                         .Top(70, 80)
                                         .Text("0", L::kFontTitle, L::kAccent)
                                         .NoRaycast()
                                         .Get<engine::Text>();
            // The container is kept, so label and value can be shown or hidden together.
            panel->weeklyReportSection = weekly.Get();

            BuildBadgeSlots(d, *panel);

            // Centred half its size in from the top right corner, so the 120 square lies flush
            // with both edges.
            engine::UiNode close = d.Child("CloseButton");
            close.Anchor({1, 1})
                .At(-L::kCloseSize / 2, -L::kCloseSize / 2)
                .Size(L::kCloseSize, L::kCloseSize)
                .Image(theme::kCloseSprite, theme::kInkSoft);
            close
                .Button([handle] {
                    // Null once the panel is gone, in which case the press does nothing.
                    if (ProfilePanel* p = handle.Get())
                        p->BtnClose_OnClick();
                })
                .BackKey();
            // Set while the card is being built, because the badge detail takes this button
            // further down.
            panel->closeButton = close.Get<engine::Button>();
        });
    // In drawing order: the last pop-up closes first.
    panel->wonDetailPanel = BuildWonDetailPanel(root);
    panel->trophyMedalDetailPanel = BuildTrophyMedalDetailPanel(root);
    panel->highScoreDetailPanel = BuildHighScoreDetailPanel(root);
    // Built last so that it lies over the card and the other three pop-ups. The local pointer is
    // needed to set a field on it before the panel stores it.
    BadgeDetailPanel* detail = BuildBadgeDetailPanel(root);
    detail->profileCloseButton = panel->closeButton;
    panel->badgeDetailPanel = detail;
    // Hiding the root hides the dimmer, the card and the pop-ups with it, whatever their own
    // active state.
    root.Active(false);
    return panel;
}

}  // namespace scenes
