// The house banner: a strip the size of the network banner at the bottom of the screen.
#include "engine/Handle.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiBuilder.h"
#include "platform/Localization.h"
#include "scenes/common/HouseAdsTemplates.h"
#include "scenes/common/Theme.h"

namespace scenes {

namespace {

// Builds the banner on a canvas of its own and returns its controller. From left to right the
// panel holds an icon, a clipped band and an install button; the band carries two overlapping
// rows, one with title, stars and reviews, the other with a description. The texts and the picture
// start empty and are reached through the controller's fields. The root stays inactive until those
// fields are set, so the wiring has to come before the final activation.
constexpr float kInstallWidth = 260.0f;
constexpr float kStarSize = 40.0f;
constexpr int kStars = 5;
constexpr engine::Color kStarColour{0.98f, 0.74f, 0.15f};

}  // namespace

BannerController* BuildHouseBanner() {
    engine::UiNode root = engine::UiNode::Canvas(nullptr, "HouseBanner", theme::kSortHouseBanner);
    root.Active(false);  // Wakes once its references are set.
    // Assigned inside the panel's lambda, which runs before Child returns, so the pointer is set
    // by the time it is handed back.
    BannerController* banner = nullptr;
    root.Child("BasePanel", [&](engine::UiNode& panel) {
        panel.Bottom(0, theme::kHouseBannerHeight).Image(theme::kPanel);
        // Leaves 10 units free above and below the band; the button takes off 30 more, which
        // leaves it 25 at each edge.
        const float inner = theme::kHouseBannerHeight - 20.0f;
        engine::UiNode icon = panel.Child("Icon");
        icon.Anchor({0.0f, 0.5f})
            .At(20.0f + theme::kHouseAdIconSize / 2, 0)
            .Size(theme::kHouseAdIconSize, theme::kHouseAdIconSize)
            .Image(engine::Color::White())
            .PreserveAspect()
            .NoRaycast();
        // The two rows slide inside this clipped band between the icon and the button.
        engine::UiNode wrapper = panel.Child("Wrapper");
        // The band keeps clear of the icon plus 40 on the left and the button plus 40 on the
        // right. The offset is half the difference of the two, since the size shrinks evenly about
        // the centre. With an icon 120 wide on a panel of 1080, the sides are 160 and 300, the
        // offset is -70 and the band runs from 160 to 780.
        wrapper.Anchors({0.0f, 0.5f}, {1.0f, 0.5f})
            .At((theme::kHouseAdIconSize + 40.0f - kInstallWidth - 40.0f) / 2, 0)
            .Size(-(theme::kHouseAdIconSize + 40.0f + kInstallWidth + 40.0f), inner)
            .Image(theme::kPanel)
            .NoRaycast();
        // The image above gives the mask its shape and is not drawn itself.
        wrapper.Add<engine::Mask>()->SetShowMaskGraphic(false);
        engine::UiNode stars = wrapper.Child("StarsRow");
        stars.Stretch().Children([&](engine::UiNode& row) {
            row.Child("Title")
                .Anchors({0.0f, 0.5f}, {1.0f, 1.0f})
                .Size(0, 0)
                .Text("", theme::kFontBody, theme::kInk, engine::TextAnchor::MiddleLeft)
                .NoRaycast();
            for (int i = 0; i < kStars; ++i) {
                // Stars are 46 apart, with centres at 20, 66, 112, 158 and 204, on the middle line
                // of the row's lower half.
                row.Child("Star" + std::to_string(i + 1))
                    .Anchor({0.0f, 0.25f})
                    .At(kStarSize / 2 + i * (kStarSize + 6.0f), 0)
                    .Size(kStarSize, kStarSize)
                    .Image(theme::kStarSprite, kStarColour)
                    .NoRaycast();
            }
            // Takes the rest of the lower half: five steps of 46 make 230, plus 20 of gap, so the
            // text starts at 250 and ends at the row's right edge. A change to the star size or
            // count moves it along.
            row.Child("Reviews")
                .Anchors({0.0f, 0.0f}, {1.0f, 0.5f})
                .At(kStars * (kStarSize + 6.0f) / 2 + 10.0f, 0)
                .Size(-(kStars * (kStarSize + 6.0f) + 20.0f), 0)
                .Text("", theme::kFontSmall, theme::kInkSoft, engine::TextAnchor::MiddleLeft)
                .NoRaycast();
        });
        // Covers the same area as the stars row, so it starts hidden to keep the two from being
        // drawn over each other.
        engine::UiNode description = wrapper.Child("Description");
        description.Stretch()
            .Text("", theme::kFontBody, theme::kInkSoft, engine::TextAnchor::MiddleLeft)
            .NoRaycast()
            .Active(false);
        engine::UiNode install = panel.Child("InstallButton");
        install.Anchor({1.0f, 0.5f})
            .At(-(20.0f + kInstallWidth / 2), 0)
            .Size(kInstallWidth, inner - 30.0f)
            .Image(theme::kButtonSprite, theme::kHighlight)
            .Sliced()
            .Button();
        install.Child("Label")
            .Stretch()
            .Text(platform::Localization::Translate("Ads/House/install", "Install"), theme::kFontBody,
                  theme::kAccentText)
            .NoRaycast();

        // The controller sits on the root, outside basePanel, so hiding the panel does not
        // deactivate the controller.
        banner = root.Add<BannerController>();
        banner->basePanel = panel.Get();
        banner->wrapper = wrapper.Rect();
        banner->starsRow = stars.Get();
        banner->description = description.Get();
        banner->installButton = install.Get<engine::Button>();
        banner->gameIcon = icon.Get<engine::Image>();
        // Looked up by name, so these strings must match the names given to the row's children
        // above.
        banner->gameNameText = stars.Get()->FindChild("Title")->GetComponent<engine::Text>();
        banner->gameReviewsText = stars.Get()->FindChild("Reviews")->GetComponent<engine::Text>();
        banner->gameDescriptionText = description.Get<engine::Text>();
        // Both rows are stretched over the wrapper, so a zero offset lays a row exactly over the
        // band.
        banner->centerPos = {0.0f, 0.0f};
    });
    root.Active(true);
    return banner;
}

}  // namespace scenes
