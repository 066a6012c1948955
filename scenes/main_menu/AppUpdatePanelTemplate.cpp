// The update dialog: title, description and the button that opens the store page.
#include <memory>

#include "engine/Handle.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "shell/AppUpdatePanel.h"
#include "shell/MainScene.h"

namespace scenes {

void BuildAppUpdatePanel(engine::UiNode& parent, MainScene& menu) {
    // The dialog's component is added once its parts exist; the button finds it through this handle.
    auto panel = std::make_shared<engine::Handle<AppUpdatePanel>>();
    const DialogParts parts = BuildDialogPanel(parent, "AppUpdatePanel", "", "", "", [panel] {
        if (AppUpdatePanel* p = panel->Get())
            p->BtnPrimaryAction_OnClick();
    });
    AppUpdatePanel* component = parts.root->AddComponent<AppUpdatePanel>();
    component->textTitle = parts.title;
    component->textDescription = parts.body;
    component->textBtnAction = parts.buttonLabel;
    *panel = component;
    menu.appUpdatePanel = parts.root;
}

}  // namespace scenes
