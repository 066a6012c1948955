// The main menu's stored startup action.
#include "shell/MainScene.h"

#include "core/TavrinPrefs.h"

void MainScene::SetStartupAction(StartupAction action) {
    if (action == StartupAction::None) {
        CleanStartupAction();
        return;
    }
    TavrinPrefs::SetInt(SP_STARTUP_ACTION, static_cast<int>(action), true);
}

void MainScene::CleanStartupAction() {
    TavrinPrefs::DeleteKey(SP_STARTUP_ACTION);
    TavrinPrefs::Save();
}
