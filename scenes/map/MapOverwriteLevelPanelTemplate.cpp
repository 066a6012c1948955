// The level map's overwrite dialog: which unfinished level would be lost, and Yes or No.
#include "map/MapOverwriteLevelPanel.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/map/MapDialogsTemplates.h"

namespace scenes {

MapOverwriteLevelPanel* BuildMapOverwritePanel(engine::UiNode& parent) {
    engine::UiNode host = parent.Child("OverwriteLevel");
    host.Stretch();
    auto* panel = host.Add<MapOverwriteLevelPanel>();
    const engine::Handle<MapOverwriteLevelPanel> handle(panel);
    engine::UiNode root = host.Child("OverwritePanel");
    panel->descriptionText = BuildOverwriteDialog(root, [handle] {
        if (MapOverwriteLevelPanel* p = handle.Get())
            p->Yes_OnClick();
    });
    panel->overwritePanel = root.Get();
    return panel;
}

}  // namespace scenes
