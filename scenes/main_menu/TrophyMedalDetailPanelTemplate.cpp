// The profile's trophy and medal pop-up: three rows of an icon and a counted number, gold first.
#include "engine/Template.h"
#include "engine/ui/Resources.h"
#include "progress/TrophyMedalDetailPanel.h"
#include "scenes/main_menu/ProfileLayout.h"
#include "scenes/main_menu/ProfileTemplates.h"

namespace scenes {

TrophyMedalDetailPanel* BuildTrophyMedalDetailPanel(engine::UiNode& parent) {
    const engine::BuildScope scope;
    namespace L = profile_layout;
    engine::UiNode root = parent.Child("TrophyMedalDetailPanel");
    root.At(0, L::kPopupCentreY).Size(L::kPopupWidth, L::kPopupHeight).Image(L::kPopup);
    auto* panel = root.Add<TrophyMedalDetailPanel>();
    panel->trophySprite = engine::Resources::LoadSprite("Sprites/General/trophy");
    panel->medalSprite = engine::Resources::LoadSprite("Sprites/medals/medal_03");
    const char* names[] = {"Gold", "Silver", "Bronze"};
    engine::Handle<engine::Image>* icons[] = {&panel->iconGoldImage, &panel->iconSilverImage,
                                              &panel->iconBronzeImage};
    engine::Handle<NumberCounter>* counts[] = {&panel->goldCountNC, &panel->silverCountNC,
                                               &panel->bronzeCountNC};
    for (int row = 0; row < 3; ++row) {
        engine::UiNode line = root.Child(names[row]);
        line.Top(L::kMargin + static_cast<float>(row) * (L::kPopupRowHeight + L::kMargin),
                 L::kPopupRowHeight);
        *icons[row] = line.Child("Icon")
                          .Anchor({0.3f, 0.5f})
                          .Size(L::kPopupIcon, L::kPopupIcon)
                          .Image(engine::Color::White())
                          .NoRaycast()
                          .Get<engine::Image>();
        engine::UiNode count = line.Child("Count");
        count.Anchor({0.6f, 0.5f})
            .Size(300, L::kPopupRowHeight)
            .Text("0", L::kFontTitle, L::kInk)
            .NoRaycast();
        *counts[row] = count.Add<NumberCounter>();
    }
    root.Active(false);
    return panel;
}

}  // namespace scenes
