// The daily-challenge history panel: dimmer, panel, title, close control, the totals of trophies and stars,
// the scrolling list of months, and the dialog that unlocks a past month for a gem or a rewarded ad.
#include <string>

#include "ads/AdsSetup.h"
#include "board/WatchAd_Button.h"
#include "challenges/DailyChallengePanel.h"
#include "challenges/DailyChallengePanel_Reward.h"
#include "core/SFX_Manager.h"
#include "engine/Handle.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/Localization.h"
#include "scenes/main_menu/DailyChallengePanelTemplates.h"
#include "shell/MainScene.h"
#include "widgets/NumberCounter.h"

namespace scenes {

namespace {

namespace L = dc_history_layout;
using Loc = platform::Localization;

// Builds the history panel as a full-screen dimmer that carries the DailyChallengePanel component,
// with a card and an unlock dialog as its children. The component receives pointers to the
// counters, the list content, the dialog and the reward object, plus the templates for its rows,
// so it can fill the list later. Button presses return to it through handles. Both the panel and
// the dialog start hidden, and both use CloseControl as their way out. Inside the dialog, the
// reward object must exist before the ad button that refers to it.
constexpr const char* kTrophySprite = "Sprites/General/trophy";
constexpr const char* kStarSprite = "Sprites/General/star";
constexpr const char* kGemSprite = "Sprites/General/gem";
constexpr const char* kAdSprite = "Sprites/General/watch_ad";

// Lays out one icon and number pair around x. The 90-wide icon is centred on x - 60 and the text
// starts at x because its pivot is on the left edge. For the stars, x = 160 puts the icon from 55
// to 145 and the text from 160 to 380; for the trophies, x = -200 ends the text at 20, clear of
// that icon.
NumberCounter* Total(engine::UiNode& totals, const std::string& name, const char* sprite, float x) {
    engine::UiNode icon = totals.Child(name + "Icon");
    icon.Anchor({0.5f, 0.5f})
        .At(x - 60, 0)
        .Size(L::kTotalsHeight, L::kTotalsHeight)
        .Image(sprite)
        .NoRaycast();
    engine::UiNode count = totals.Child(name + "Counter");
    count.Anchor({0.5f, 0.5f}).Pivot({0, 0.5f}).At(x, 0).Size(220, L::kTotalsHeight);
    count.Text("0", L::kFontTitle, L::kInk, engine::TextAnchor::MiddleLeft).NoRaycast();
    auto* counter = count.Add<NumberCounter>();
    // The counter writes to the text it is given, so it is tied to the Text on its own node.
    counter->text = count.Get<engine::Text>();
    return counter;
}

// Turns node into a corner button that hides target and also answers the Back key. Callers pass
// the root of their overlay, so the dimmer disappears together with the card. The centre sits 110
// / 2 + 20 = 75 in from both edges, which leaves a 20 margin.
engine::UiNode& CloseControl(engine::UiNode& node, engine::Object* target) {
    const engine::Handle<engine::Object> handle(target);
    node.Anchor({1, 1})
        .At(-L::kCloseSize / 2 - 20, -L::kCloseSize / 2 - 20)
        .Size(L::kCloseSize, L::kCloseSize)
        .Image(theme::kCloseSprite, L::kInk)
        .Button([handle] {
            SFX_Manager::PlayClick();
            if (engine::Object* o = handle.Get())
                o->SetActive(false);
        })
        .BackKey();
    return node;
}

// Builds the dialog under the history root and connects two ways to unlock: buying calls
// UnlockDCBuy on the panel, while the ad goes through WatchAd_Button and the reward object. It
// also fills the panel's dcpReward and unlockChallengePanel fields.
void BuildUnlockDialog(engine::UiNode& parent, DailyChallengePanel& panel) {
    const engine::Handle<DailyChallengePanel> handle(&panel);
    engine::UiNode root = parent.Child("UnlockChallengePanel");
    root.Stretch().Image(L::kDimmer);
    root.Child("Dialog", [&](engine::UiNode& dialog) {
        dialog.Size(L::kDialogWidth, L::kDialogHeight).Image(theme::kPanelSprite, L::kPanel).Sliced();
        dialog.Child("Title")
            .Top(50, 100)
            .Text(Loc::Translate("Dialog/DCHistory/unlockTitle", "Unlock this month?"), L::kFontTitle,
                  L::kInk)
            .NoRaycast();
        dialog.Child("Body")
            .Top(170, 140)
            .Text(Loc::Translate("Dialog/DCHistory/unlockBody", "Play its days again and win its trophy."),
                  L::kFontBody, L::kInkSoft)
            .NoRaycast();
        engine::UiNode close = dialog.Child("Close");
        CloseControl(close, root.Get());

        engine::UiNode buy = dialog.Child("BuyButton");
        // Centred 250 above the dialog's bottom with a height of 140, this button covers 180 to
        // 320. The ad button at 90 covers 20 to 160, so 20 remains between them.
        buy.Anchor({0.5f, 0}).At(0, 250).Size(L::kButtonWidth, L::kButtonHeight);
        buy.Image(theme::kButtonSprite, L::kButton).Sliced().Button([handle] {
            if (DailyChallengePanel* p = handle.Get())
                p->UnlockDCBuy();
        });
        // The label takes the left 80% of the button, 0.8 * 620 = 496. The 70-wide gem is centred
        // at 620 - 80 = 540 and so begins at 505, just past the label. The ad button uses the same
        // split.
        buy.Child("Label")
            .Anchors({0, 0}, {0.8f, 1})
            .Size(0, 0)
            .Text(Loc::Translate("Dialog/DCHistory/unlockBuy", "Unlock for 1"), L::kFontButton,
                  L::kButtonText)
            .NoRaycast();
        buy.Child("Gem")
            .Anchor({1, 0.5f})
            .At(-80, 0)
            .Size(L::kGemSize, L::kGemSize)
            .Image(kGemSprite)
            .NoRaycast();

        // The reward's month is the one the dialog was about when the ad was asked for.
        engine::UiNode reward = dialog.Child("DCPReward");
        // An object with no size and no picture of its own, there to carry the reward component.
        // It stays inactive until it is shown.
        reward.Size(0, 0).Active(false);
        auto* dcpReward = reward.Add<DailyChallengePanel_Reward>();
        dcpReward->dcPanel = &panel;
        // This must come before panelsToShow is filled below, which reads the field and would
        // otherwise receive whatever it held earlier.
        panel.dcpReward = reward.Get();

        engine::UiNode ad = dialog.Child("WatchAdButton");
        ad.Anchor({0.5f, 0}).At(0, 90).Size(L::kButtonWidth, L::kButtonHeight);
        ad.Image(theme::kButtonSprite, L::kSecondaryButton).Sliced();
        ad.Child("Label")
            .Anchors({0, 0}, {0.8f, 1})
            .Size(0, 0)
            .Text(Loc::Translate("Dialog/DCHistory/unlockAd", "Watch an ad"), L::kFontButton, L::kInk)
            .NoRaycast();
        engine::UiNode icon = ad.Child("Icon");
        icon.Anchor({1, 0.5f}).At(-80, 0).Size(L::kGemSize, L::kGemSize).Image(kAdSprite).NoRaycast();
        auto* watch = ad.Add<WatchAd_Button>();
        watch->rewardType = AdsSetup::REWARD_TYPE::OTHER;
        watch->watchAdIcon = icon.Get<engine::Image>();
        watch->panelsToShow = {panel.dcpReward};
        const engine::Handle<DailyChallengePanel_Reward> rewardHandle(dcpReward);
        // Runs when the ad is requested and not when it ends, so that a later change of the
        // selected month does not move the reward.
        watch->onAdRequested = [rewardHandle] {
            if (DailyChallengePanel_Reward* r = rewardHandle.Get())
                r->RememberPendingMonth();
        };
    });
    root.Active(false);
    // The panel keeps the dialog's root and not the inner card, so activating it brings up the
    // dimmer as well.
    panel.unlockChallengePanel = root.Get();
}

}  // namespace

DailyChallengePanel* BuildDailyChallengePanel(engine::UiNode& parent, MainScene& menu) {
    // Keeps the new components from waking until the function ends. The panel is added early, but
    // its counters, contentList and unlock dialog are only set further down.
    const engine::BuildScope scope;
    engine::UiNode root = parent.Child("DCHistoryPanel");
    root.Stretch().Image(L::kDimmer);
    auto* panel = root.Add<DailyChallengePanel>();
    panel->dcHistoryPanel = root.Get();
    panel->mainScene = &menu;
    // Only the templates are stored here; no row or year header is created, and the list is empty
    // when the builder returns.
    panel->trophyRowPrefab = TrophyRowTemplate();
    panel->trophyYearPrefab = TrophyYearTemplate();
    root.Child("Panel", [&](engine::UiNode& card) {
        card.Size(L::kPanelWidth, L::kPanelHeight).Image(theme::kPanelSprite, L::kPanel).Sliced();
        card.Child("Title")
            .Top(50, 100)
            .Text(Loc::Translate("Menu/dcHistory", "Past months"), L::kFontTitle, L::kInk)
            .NoRaycast();
        engine::UiNode close = card.Child("Close");
        CloseControl(close, root.Get());
        card.Child("Totals", [&](engine::UiNode& totals) {
            totals.Top(L::kTotalsTop, L::kTotalsHeight);
            panel->trophyCounter = Total(totals, "Trophy", kTrophySprite, -200);
            panel->starCounter = Total(totals, "Star", kStarSprite, 160);
        });
        card.Child("Viewport", [&](engine::UiNode& viewport) {
            // The viewport stretches with the card, less a margin at the sides and bottom and
            // kListTop at the top. The offset moves the centre by half the difference of the two
            // gaps. If the margin were 40, the height would be 1700 - 340 = 1360 and the centre
            // -130, so the edges would lie 300 below the card's top and 40 above its bottom. The
            // mask clips the rows to this area without drawing its own image.
            viewport.Anchors({0, 0}, {1, 1})
                .Size(-2 * theme::kMargin, -(L::kListTop + theme::kMargin))
                .At(0, (theme::kMargin - L::kListTop) / 2)
                .Image(L::kPanel)
                .Add<engine::Mask>()
                ->SetShowMaskGraphic(false);
            engine::UiNode content = viewport.Child("Content");
            // Pinned to the viewport's top edge with the pivot at the top, so the content grows
            // downwards as rows are added. Its width follows the viewport, and the zero height is
            // replaced by the fitter below.
            content.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 0);
            auto* layout = content.Add<engine::VerticalLayoutGroup>();
            layout->SetSpacing(16);
            layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
            // Without forced expansion, a short list keeps its rows at their own size instead of
            // spreading them over the free space.
            layout->SetChildForceExpand(false, false);
            content.Add<engine::ContentSizeFitter>()->SetVerticalFit(
                engine::ContentSizeFitter::FitMode::PreferredSize);
            auto* scroll = viewport.Add<engine::ScrollRect>();
            scroll->SetContent(content.Rect());
            scroll->SetViewport(viewport.Rect());
            scroll->SetHorizontal(false);
            panel->contentList = content.Get();
        });
    });
    // The dialog hangs under root and not under the card, so its stretched dimmer covers the whole
    // panel, card included.
    BuildUnlockDialog(root, *panel);
    root.Active(false);
    return panel;
}

}  // namespace scenes
