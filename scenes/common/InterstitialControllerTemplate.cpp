// The house interstitial: the whole screen, the promoted game's picture at the top, its texts and install
// button below, and the close button in the corner that counts down before it can be pressed.
#include "engine/ui/UiBuilder.h"
#include "online/WebImageHelper.h"
#include "platform/Localization.h"
#include "scenes/common/HouseAdsTemplates.h"
#include "scenes/common/Theme.h"

namespace scenes {

namespace {

// Builds the house interstitial on a canvas of its own and fills the InterstitialController's
// fields with the parts it drives. The root is switched off before the controller is added and on
// again once the tree is complete, so the controller does not wake with half its references. The
// texts are created empty and the pictures without a sprite; their content comes later through
// those references. Install and close presses go straight to the controller's methods.
constexpr engine::Color kBackdrop{0.09f, 0.11f, 0.17f};
constexpr engine::Color kPictureBack{0.20f, 0.24f, 0.33f};
constexpr engine::Color kCloseBack{0.32f, 0.36f, 0.46f};
constexpr engine::Color kStarColour{0.98f, 0.74f, 0.15f};
constexpr float kStarSize = 56.0f;
constexpr int kStars = 5;

}  // namespace

InterstitialController* BuildHouseInterstitial() {
    engine::UiNode root = engine::UiNode::Canvas(nullptr, "HouseInterstitial", theme::kSortHouseInterstitial);
    root.Active(false);  // Wakes once its references are set.
    InterstitialController* controller = root.Add<InterstitialController>();
    root.Child("InterstitialPanel", [&](engine::UiNode& panel) {
        panel.Stretch().Image(kBackdrop);  // Catches every press meant for the screen below.
        controller->interstitialPanel = panel.Get();

        engine::UiNode picture = panel.Child("Picture");
        picture.Top(0, theme::kHouseAdPictureHeight).Image(kPictureBack).PreserveAspect().NoRaycast();
        // The helper writes into the Image on its own node, so it can be wired only after the
        // picture has been given that component above.
        auto* helper = picture.Add<WebImageHelper>();
        helper->selectedFolder = WebImageHelper::Folders::ROOT;
        helper->DestinationImage = picture.Get<engine::Image>();
        controller->gameImageWebImageHelper = helper;

        // Below the picture, top to bottom: icon, title, stars and downloads, description.
        const float below = theme::kHouseAdPictureHeight + theme::kMargin;
        // Each top is worked out from the one before, so a change here moves what lies below it.
        // Measured from the icon's lower edge, the title starts at 20, the stars at 150 and the
        // description at 236. The title is 120 tall, which leaves 10 before the stars.
        const float iconSize = theme::kHouseAdIconSize * 1.6f;
        const float titleTop = below + iconSize + 20.0f;
        const float starsTop = titleTop + 130.0f;
        const float descriptionTop = starsTop + kStarSize + 30.0f;
        engine::UiNode icon = panel.Child("Icon");
        // Anchored to the top edge and placed by its centre, hence the extra half of the icon's
        // size; without it the icon would reach up into the picture.
        icon.Anchor({0.5f, 1.0f})
            .At(0, -(below + iconSize / 2))
            .Size(iconSize, iconSize)
            .Image(engine::Color::White())
            .PreserveAspect()
            .NoRaycast();
        controller->gameIcon = icon.Get<engine::Image>();
        controller->gameNameText = panel.Child("Title")
                                       .Top(titleTop, 120)
                                       .Text("", theme::kFontHeading, theme::kAccentText)
                                       .NoRaycast()
                                       .Get<engine::Text>();
        panel.Child("Stars", [&](engine::UiNode& stars) {
            stars.Top(starsTop, kStarSize).NoRaycast();
            // The 2 in the offset is the middle index of five stars and has to follow kStars. The
            // centres fall at -242, -176, -110, -44 and 22, so the row ends at 50. The reviews
            // text, 260 wide around 200, starts at 70, which leaves 20 between them.
            for (int i = 0; i < kStars; ++i) {
                stars.Child("Star" + std::to_string(i + 1))
                    .Anchor({0.5f, 0.5f})
                    .At((i - 2) * (kStarSize + 10.0f) - 110.0f, 0)
                    .Size(kStarSize, kStarSize)
                    .Image(theme::kStarSprite, kStarColour)
                    .NoRaycast();
            }
            controller->gameReviewsText =
                stars.Child("Reviews")
                    .Anchor({0.5f, 0.5f})
                    .At(200.0f, 0)
                    .Size(260.0f, kStarSize)
                    .Text("", theme::kFontBody, theme::kAccentText, engine::TextAnchor::MiddleLeft)
                    .NoRaycast()
                    .Get<engine::Text>();
        });
        // The strip is stretched across the panel, so the width given to Size is a difference from
        // the panel's width: minus two margins leaves one free at each side. Size sets the height
        // as well, so 290 is repeated.
        controller->gameDescriptionText = panel.Child("Description")
                                              .Top(descriptionTop, 290)
                                              .Size(-2 * theme::kMargin, 290)
                                              .Text("", theme::kFontBody, theme::kBarTrack)
                                              .NoRaycast()
                                              .Get<engine::Text>();
        panel.Child("InstallButton", [&](engine::UiNode& install) {
            // Half the button's height is added because it is placed by its centre; its lower edge
            // ends up two margins above the bottom of the screen. The handler keeps a plain
            // pointer to the controller, which relies on the root that carries it living as long
            // as this child.
            install.Anchor({0.5f, 0.0f})
                .At(0, theme::kMargin * 2 + theme::kButtonHeight / 2)
                .Size(theme::kWideButtonWidth, theme::kButtonHeight)
                .Image(theme::kButtonSprite, theme::kHighlight)
                .Sliced()
                .Button([controller] { controller->BtnDownload_OnClick(); });
            install.Child("Label")
                .Stretch()
                .Text(platform::Localization::Translate("Ads/House/install", "Install"), theme::kFontButton,
                      theme::kAccentText)
                .NoRaycast();
            controller->installButton = install.Get<engine::Button>();
        });
        panel.Child("CloseButton", [&](engine::UiNode& close) {
            // The same half-size correction on both axes leaves one margin to the top and right
            // edges. The back key is tied to this button, so it shares the button's handler.
            close.Anchor({1.0f, 1.0f})
                .At(-(theme::kMargin + theme::kHouseAdCloseSize / 2),
                    -(theme::kMargin + theme::kHouseAdCloseSize / 2))
                .Size(theme::kHouseAdCloseSize, theme::kHouseAdCloseSize)
                .Image(theme::kButtonSprite, kCloseBack)
                .Sliced()
                .Button([controller] { controller->BtnClose_OnClick(); })
                .BackKey();
            controller->closeButtonText = close.Child("CloseText")
                                              .Stretch()
                                              .Text("", theme::kFontButton, theme::kAccentText)
                                              .NoRaycast()
                                              .Get<engine::Text>();
            controller->closeButton = close.Get<engine::Button>();
        });
    });
    // Comes last on purpose: a field assigned after this point would still be unset when the
    // controller wakes.
    root.Active(true);
    return controller;
}

}  // namespace scenes
