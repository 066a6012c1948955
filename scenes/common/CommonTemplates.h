// Templates two scenes share: the scene loader with its overlay, the toast panel, the music, a progress bar
// and a plain dialog panel, and the ask-for-notifications dialog of the calendar scenes.
#pragma once

#include <functional>
#include <string>

#include "core/Musicbg.h"
#include "engine/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "shell/NotificationPanel.h"
#include "widgets/ProgressBar.h"

namespace scenes {

// The scene's loader ("SceneMgr"), with its loading overlay and bar on a canvas of their own.
engine::Object* BuildSceneLoader();
// The toast service ("ToastMgr") with its hidden panel.
engine::Object* BuildToastPanel();
// The scene's music copy wanting the playlist, and the switches that set its volume from the stored ones.
void BuildMusic(Musicbg::Playlist playlist);
// A horizontal bar from 0 to 1 under parent, its fill stretched by the value.
engine::Slider* BuildProgressBar(engine::UiNode& parent, const std::string& name, float width, float height);
// A progress bar on track (placed and drawn by the caller): a "Fill" child filled horizontally by amount.
ProgressBar* AddFilledProgressBar(engine::UiNode& track, engine::Color fillColour);

// A modal dialog: dimmer, panel, title, body and one button; starts hidden. onButton runs on a press and the
// dialog then hides itself (which tells the pop-up queue it closed).
struct DialogParts {
    engine::Object* root = nullptr;
    engine::Text* title = nullptr;
    engine::Text* body = nullptr;
    engine::Text* buttonLabel = nullptr;
};
DialogParts BuildDialogPanel(engine::UiNode& parent, const std::string& name, const std::string& title,
                             const std::string& body, const std::string& buttonLabel,
                             std::function<void()> onButton = {});

// The overwrite question of both maps, built into root (dimmed, starts hidden): No and the back key hide it,
// Yes runs onYes. Returns the description text, for the panel to fill.
engine::Text* BuildOverwriteDialog(engine::UiNode& root, std::function<void()> onYes);

// The ask-for-notifications dialog for a calendar scene; starts hidden, closes through its animation.
NotificationPanel* BuildNotificationPanel(engine::UiNode& parent,
                                          NotificationPanel::NotificationSource source);

}  // namespace scenes
