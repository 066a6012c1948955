// The main menu's templates. Each builds its subtree under parent and hands its parts to the menu's
// controller.
#pragma once

#include "engine/Object.h"
#include "engine/ui/UiBuilder.h"

class MainScene;

namespace scenes {

// The daily-challenge tile: background, trophy icons with their fills, alert and sign-in marks.
void BuildDCButton(engine::UiNode& parent, MainScene& menu);
// The event tile: background, medal icons, fill, time left, marks and the history button.
void BuildEventButton(engine::UiNode& parent, MainScene& menu);
// The update dialog; starts hidden.
void BuildAppUpdatePanel(engine::UiNode& parent, MainScene& menu);
// The tutorial prompt with its basics, techniques, play, restore-progress and close buttons; starts hidden.
void BuildTutorialPromptPanel(engine::UiNode& parent, MainScene& menu);

}  // namespace scenes
