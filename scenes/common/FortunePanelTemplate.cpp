// The fortune wheel panel: a dimmer, the dialog with its title and close control, the wheel (its base
// picture turns with the five slice views on it, under a fixed pointer), the spin button or, once a
// difficulty is chosen, the Play button, and the hand pick for a gem or a rewarded ad that swaps the wheel
// for the difficulty selector.
#include <cmath>
#include <numbers>
#include <string>

#include "ads/AdsSetup.h"
#include "board/DifficultySelectorMgr.h"
#include "board/WatchAd_Button.h"
#include "challenges/FortunePanel.h"
#include "challenges/FortuneReward.h"
#include "challenges/FortuneRewardMgr.h"
#include "challenges/FortuneSpinWheelData.h"
#include "core/DifficultyMgr.h"
#include "core/SFX_Manager.h"
#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/Resources.h"
#include "platform/Localization.h"
#include "scenes/common/FortuneTemplates.h"
#include "shell/ImageSpin.h"

namespace scenes {
namespace {

namespace L = fortune_layout;
using Loc = platform::Localization;

// Assembles the fortune panel as one hidden tree and hands the FortunePanel component pointers to
// the parts it switches. Clicks reach the panel and the selector through handles looked up at
// press time, so a press does nothing to a component that is gone. Build order matters: the wheel
// and the selector store their objects in the panel first, and the rewarded-ad button, built last,
// reads them from there. The five slices, the 72 degree step, the base picture for 5 and the
// selector's height all assume five difficulties and must change together.
constexpr const char* kPointerSprite = "Sprites/fortune_spin/pointer";
constexpr const char* kIconSprite = "Sprites/fortune_spin/icon";  // + the difficulty, 1 to 5.
constexpr const char* kIconDisabledSprite = "Sprites/fortune_spin/icon_disabled";
constexpr const char* kGemSprite = "Sprites/General/gem";
constexpr const char* kAdSprite = "Sprites/General/watch_ad";

// Dresses a node the caller has already created and placed, and returns that same node. The label
// ignores raycasts so that a press on the text lands on the button. The child name "Label" matters
// to the buy button, which looks it up afterwards to narrow it.
engine::UiNode& TextButton(engine::UiNode& button, const std::string& label, engine::Color colour,
                           engine::Color ink, std::function<void()> onClick) {
    button.Image(theme::kButtonSprite, colour).Sliced().Button(std::move(onClick));
    button.Child("Label").Stretch().Text(label, L::kFontButton, ink).NoRaycast();
    return button;
}

// Slice k sits k x 72 degrees clockwise from the top, upright towards the rim.
void BuildSlice(engine::UiNode& wheelImage, FortuneSpinWheelData& data, int k) {
    using Difficulty = DifficultyMgr::Difficulty;
    // Slices count from 0 but difficulties from 1, so slice 0 is difficulty 1 and slice 4 is
    // difficulty 5; the reward value and the icon number below use the same shift.
    const auto difficulty = static_cast<Difficulty>(k + 1);
    const float angle = 72.0f * static_cast<float>(k);
    const float radians = angle * std::numbers::pi_v<float> / 180.0f;
    engine::UiNode slice = wheelImage.Child("Slice" + std::to_string(k));
    // Sine for x and cosine for y measure the angle clockwise from straight up. Slice 1, at 72
    // degrees, lands at about (204.5, 66.4) for the radius of 215, and the negative rotation turns
    // it clockwise by the same angle. Its height, 110 + 60, is just enough for the icon at the top
    // edge and the label at the bottom one.
    slice.At(L::kSliceRadius * std::sin(radians), L::kSliceRadius * std::cos(radians))
        .Size(L::kSliceLabelWidth, L::kSliceIconSize + L::kSliceLabelHeight)
        .Rotation(-angle);
    auto* view = slice.Add<FortuneRewardMgr>();
    FortuneReward& reward = view->fortuneReward;
    reward.title = DifficultyMgr::GetDifficultyTranslation(difficulty);
    reward.titleLocalizationKey = "Dialog/GameMode/" + DifficultyMgr::GetDifficultyToken(difficulty);
    reward.value = k + 1;
    reward.icon = engine::Resources::LoadSprite(kIconSprite + std::to_string(k + 1));
    reward.iconDisabled = engine::Resources::LoadSprite(kIconDisabledSprite);
    slice.Child("Icon")
        .Anchor({0.5f, 1})
        .Pivot({0.5f, 1})
        .Size(L::kSliceIconSize, L::kSliceIconSize)
        .Image(kIconSprite + std::to_string(k + 1))
        .NoRaycast();
    slice.Child("Label")
        .Anchor({0.5f, 0})
        .Pivot({0.5f, 0})
        .Size(L::kSliceLabelWidth, L::kSliceLabelHeight)
        .Text(reward.title, L::kFontSlice, L::kSliceInk)
        .NoRaycast();
    // Appended in slice order, so index k in the list is the slice at k x 72 degrees and stands
    // for difficulty k + 1. Building the slices in another order would break that match.
    data.fortuneRewardMgrs.emplace_back(view);
}

}  // namespace

FortunePanel* BuildFortunePanel(engine::UiNode& parent) {
    const engine::BuildScope scope;  // Every field is set before anything wakes.
    engine::UiNode root = parent.Child("FortunePanel");
    root.Stretch().Image(L::kDimmer);
    auto* panel = root.Add<FortunePanel>();
    const engine::Handle<FortunePanel> handle(panel);
    // Turns a FortunePanel method into a click handler. The returned lambda copies the handle and
    // the method pointer, so it does not depend on this function's locals once the build is over.
    auto call = [handle](void (FortunePanel::*action)()) {
        return [handle, action] {
            if (FortunePanel* p = handle.Get())
                (p->*action)();
        };
    };

    root.Child("Dialog", [&](engine::UiNode& dialog) {
        dialog.Size(L::kDialogWidth, L::kDialogHeight).Image(theme::kPanelSprite, L::kDialog).Sliced();
        dialog.Child("Title")
            .Top(40, 120)
            .Text(Loc::Translate("Dialog/Fortune/title", "Spin for the difficulty"), L::kFontTitle, L::kInk)
            .NoRaycast();
        dialog.Child("Close", [&](engine::UiNode& close) {
            close.Anchor({1, 1})
                .At(-80, -80)
                .Size(L::kCloseSize, L::kCloseSize)
                .Image(theme::kCloseSprite, L::kInk);
            // Hides the object that carries the FortunePanel, which is the root with the dimmer,
            // and not only the dialog. The click sound comes before the lookup, so it plays even
            // if the panel is gone.
            close
                .Button([handle] {
                    SFX_Manager::PlayClick();
                    if (FortunePanel* p = handle.Get())
                        p->GetObject()->SetActive(false);
                })
                .BackKey();
            panel->closeButton = close.Get<engine::Button>();
        });

        dialog.Child("Wheel", [&](engine::UiNode& wheel) {
            wheel.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At(0, -L::kWheelTop).Size(L::kWheelSize, L::kWheelSize);
            // The data first: the spinning wheel takes its slice count from it when it wakes.
            auto* data = wheel.Add<FortuneSpinWheelData>();
            auto* spin = wheel.Add<ImageSpin>();
            wheel.Child("WheelImage", [&](engine::UiNode& image) {
                image.Stretch().Image(FortuneSpinWheelData::BaseSpritePath(5)).NoRaycast();
                data->circleBase = image.Get<engine::Image>();
                // Only WheelImage is given to the spin. The slices are its children and turn with
                // it, while the pointer below is a child of the wheel itself and stays put.
                spin->image = image.Rect();
                for (int k = 0; k < 5; ++k)
                    BuildSlice(image, *data, k);
            });
            wheel.Child("Pointer")
                .Anchor({0.5f, 1})
                .At(0, 20)
                .Size(L::kPointerSize, L::kPointerSize)
                .Image(kPointerSprite)
                .NoRaycast();
            panel->fortuneSpinWheel = wheel.Get();
        });

        dialog.Child("DifficultySelector", [&](engine::UiNode& selector) {
            // A row and its gap take 120 + 20 = 140, so five rows take 700, the same as the
            // wheel's height. With the same top offset, the selector covers the band the wheel
            // leaves free when it is hidden.
            const float pitch = L::kSelectorItemHeight + L::kSelectorItemGap;
            selector.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At(0, -L::kWheelTop).Size(L::kButtonWidth, 5 * pitch);
            auto* picker = selector.Add<DifficultySelectorMgr>();
            picker->fortunePanel = panel;
            picker->colorActive = L::kButton;
            picker->colorInactive = L::kSecondaryButton;
            const engine::Handle<DifficultySelectorMgr> pick(picker);
            for (int k = 0; k < DifficultySelectorMgr::ITEM_COUNT; ++k) {
                // A fresh constant for each row, copied into its handler. Row k = 2 is
                // "Difficulty3", hangs 280 below the selector's top and reports 3 when pressed.
                const int value = k + 1;
                engine::UiNode item = selector.Child("Difficulty" + std::to_string(value));
                item.Anchor({0.5f, 1})
                    .Pivot({0.5f, 1})
                    .At(0, -static_cast<float>(k) * pitch)
                    .Size(L::kButtonWidth, L::kSelectorItemHeight);
                // Rows start in the secondary colour, which is also the picker's colorInactive, so
                // none looks chosen at first.
                TextButton(
                    item,
                    DifficultyMgr::GetDifficultyTranslation(static_cast<DifficultyMgr::Difficulty>(value)),
                    L::kSecondaryButton, L::kInk, [pick, value] {
                        if (DifficultySelectorMgr* p = pick.Get())
                            p->DifficultySelector_OnClick(value);
                    });
                picker->difficultyItem[static_cast<std::size_t>(k)] = item.Get<engine::Image>();
            }
            selector.Active(false);
            panel->difficultySelector = selector.Get();
        });

        dialog.Child("SpinButton", [&](engine::UiNode& button) {
            // The same place and size as ContinueOptions below, so the Play button can take over
            // the spot of the spin button. Only the spin button starts active.
            button.Anchor({0.5f, 0}).At(0, L::kMainButtonBottom).Size(L::kButtonWidth, L::kButtonHeight);
            TextButton(button, Loc::Translate("Dialog/Fortune/btnSpin", "Spin!"), L::kButton, L::kButtonText,
                       call(&FortunePanel::ButtonSpin_OnClick));
            panel->spinButton = button.Get<engine::Button>();
        });
        dialog.Child("ContinueOptions", [&](engine::UiNode& group) {
            group.Anchor({0.5f, 0}).At(0, L::kMainButtonBottom).Size(L::kButtonWidth, L::kButtonHeight);
            engine::UiNode play = group.Child("PlayButton");
            play.Stretch();
            TextButton(play, Loc::Translate("Dialog/Fortune/btnPlay", "Play"), L::kPlayButton, L::kButtonText,
                       call(&FortunePanel::ButtonPlay_OnClick));
            group.Active(false);
            panel->ContinueOptions = group.Get();
        });
        dialog.Child("ChangeDifficulty", [&](engine::UiNode& group) {
            // Two buttons of 400 and a gap of 40 make 840. The buttons are pinned to opposite
            // edges of the group, which leaves the gap between them without any offset of their
            // own.
            group.Anchor({0.5f, 0})
                .At(0, L::kChoiceBottom)
                .Size(2 * L::kSmallButtonWidth + 40, L::kSmallButtonHeight);
            engine::UiNode buy = group.Child("BuyButton");
            buy.Anchor({0, 0.5f}).Pivot({0, 0.5f}).Size(L::kSmallButtonWidth, L::kSmallButtonHeight);
            TextButton(buy, Loc::Translate("Dialog/Fortune/btnChoose", "Choose 1"), L::kSecondaryButton,
                       L::kInk, call(&FortunePanel::ButtonBuy_OnClick));
            // The label leaves the gem its own room at the right.
            buy.Get()->FindChild("Label")->GetComponent<engine::RectTransform>()->SetAnchorMax({0.78f, 1.0f});
            // The label ends at 0.78 of the 400 wide button, which is 312. The gem, 70 wide and
            // centred 50 from the right edge, starts at 315, so the two do not overlap. A wider
            // gem or a larger share for the label would make them collide.
            buy.Child("Gem")
                .Anchor({1, 0.5f})
                .At(-50, 0)
                .Size(L::kGemSize, L::kGemSize)
                .Image(kGemSprite)
                .NoRaycast();
            // Built by hand rather than with TextButton, because it gets no click handler here:
            // the WatchAd_Button component added below receives the reward type, the icon and the
            // panels to swap.
            engine::UiNode ad = group.Child("WatchAdButton");
            ad.Anchor({1, 0.5f}).Pivot({1, 0.5f}).Size(L::kSmallButtonWidth, L::kSmallButtonHeight);
            ad.Image(theme::kButtonSprite, L::kSecondaryButton).Sliced();
            ad.Child("Label")
                .Stretch()
                .Text(Loc::Translate("Dialog/Fortune/btnFreeChoice", "Free choice"), L::kFontButton, L::kInk)
                .NoRaycast();
            engine::UiNode icon = ad.Child("Icon");
            icon.Anchor({1, 0.5f}).At(-50, 0).Size(L::kGemSize, L::kGemSize).Image(kAdSprite).NoRaycast();
            auto* watch = ad.Add<WatchAd_Button>();
            watch->rewardType = AdsSetup::REWARD_TYPE::OTHER;
            watch->watchAdIcon = icon.Get<engine::Image>();
            // The reward is a free hand pick: the selector takes the wheel's place.
            watch->panelsToHide = {panel->fortuneSpinWheel, group.Get()};
            // Both lists copy the pointers out of the panel at this moment, so the wheel and the
            // selector must already be built and stored there. Moving this block above them would
            // put unset pointers in the lists.
            watch->panelsToShow = {panel->difficultySelector};
            panel->changeDifficulty = group.Get();
        });
    });
    // The root is hidden while the build scope is still open, as the scope ends only when the
    // function returns.
    root.Active(false);
    return panel;
}

}  // namespace scenes
