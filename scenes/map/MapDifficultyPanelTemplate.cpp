// The level map's difficulty dialog: a title, one row per difficulty (only the map difficulty of the
// moment and its neighbours show) and a close control.
#include <string>

#include "core/DifficultyMgr.h"
#include "core/SFX_Manager.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "map/MapDifficultyPanel.h"
#include "platform/Localization.h"
#include "scenes/map/MapDialogsTemplates.h"

namespace scenes {

namespace L = map_dialogs_layout;

MapDifficultyPanel* BuildMapDifficultyPanel(engine::UiNode& parent) {
    using Loc = platform::Localization;
    using Difficulty = DifficultyMgr::Difficulty;
    engine::UiNode root = parent.Child("MapDifficultyPanel");
    root.Stretch().Image(theme::kDimmer);
    auto* panel = root.Add<MapDifficultyPanel>();
    panel->mapDifficultyPanel = root.Get();
    panel->icon = L::kIcon;
    panel->iconSelected = L::kIconSelected;
    panel->background = L::kRow;
    panel->backgroundSelected = L::kRowSelected;
    const engine::Handle<MapDifficultyPanel> handle(panel);
    root.Child("Dialog", [&](engine::UiNode& dialog) {
        dialog.Size(L::kDialogWidth, L::kDifficultyHeight).Image(theme::kPanelSprite, theme::kPanel).Sliced();
        dialog.Child("Title")
            .Top(50, 110)
            .Text(Loc::Translate("Dialog/Map/difficultyTitle", "Map difficulty"), L::kFontTitle, theme::kInk)
            .NoRaycast();
        const engine::Handle<engine::Object> self(root.Get());
        dialog.Child("Close")
            .Anchor({1, 1})
            .At(-80, -80)
            .Size(110, 110)
            .Image(theme::kCloseSprite, theme::kInk)
            .Button([self] {
                SFX_Manager::PlayClick();
                if (engine::Object* o = self.Get())
                    o->SetActive(false);
            })
            .BackKey();
        // Rows stack from the top in difficulty order; the hidden ones take no room.
        engine::UiNode rows = dialog.Child("Rows");
        rows.Anchors({0, 0}, {1, 1}).Size(0, -260).At(0, -80);
        auto* layout = rows.Add<engine::VerticalLayoutGroup>();
        layout->SetSpacing(L::kRowGap);
        layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
        layout->SetChildForceExpand(false, false);
        for (int value = 0; value <= static_cast<int>(Difficulty::MASTER); ++value) {
            const auto difficulty = static_cast<Difficulty>(value);
            engine::UiNode row = rows.Child("Difficulty" + std::to_string(value));
            row.Size(L::kRowWidth, L::kRowHeight)
                .Image(theme::kButtonSprite, L::kRow)
                .Sliced()
                .Button([handle, value] {
                    if (MapDifficultyPanel* p = handle.Get())
                        p->Difficulty_OnClick(value);
                });
            engine::UiNode iconNode = row.Child("Icon");
            iconNode.Anchor({0, 0.5f})
                .At(80, 0)
                .Size(L::kIconSize, L::kIconSize)
                .Image("Sprites/General/star", L::kIcon)
                .NoRaycast();
            row.Child("Label")
                .Stretch()
                .Text(DifficultyMgr::GetDifficultyTranslation(difficulty), L::kFontButton, theme::kInk)
                .NoRaycast();
            panel->difficulties.push_back(difficulty);
            panel->difficultyButtons.emplace_back(row.Get());
            panel->difficultiesIconImage.emplace_back(iconNode.Get<engine::Image>());
            panel->difficultiesBackgroundImage.emplace_back(row.Get<engine::Image>());
        }
    });
    return panel;
}

}  // namespace scenes
