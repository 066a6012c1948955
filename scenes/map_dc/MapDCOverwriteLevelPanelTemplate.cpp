// The month map's overwrite dialog: which unfinished day would be lost, and Yes or No.
#include "board/DifficultySelectorMgr.h"
#include "challenges/FortunePanel.h"
#include "map/MapDCOverwriteLevelPanel.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/map_dc/MapDCTemplates.h"

namespace scenes {

MapDCOverwriteLevelPanel* BuildMapDCOverwritePanel(engine::UiNode& dialogs, FortunePanel* fortune,
                                                   DifficultySelectorMgr* selector) {
    // The listener stays enabled while its dialog is hidden.
    engine::UiNode host = dialogs.Child("OverwriteLevel");
    host.Stretch();
    auto* panel = host.Add<MapDCOverwriteLevelPanel>();
    panel->fortunePanel = fortune;
    panel->difficultySelectorPanel = selector;
    const engine::Handle<MapDCOverwriteLevelPanel> handle(panel);
    engine::UiNode root = host.Child("OverwritePanel");
    panel->descriptionText = BuildOverwriteDialog(root, [handle] {
        if (MapDCOverwriteLevelPanel* p = handle.Get())
            p->Yes_OnClick();
    });
    panel->overwritePanel = root.Get();
    return panel;
}

}  // namespace scenes
