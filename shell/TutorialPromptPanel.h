// The tutorial prompt dialog of the main menu: which of its parts show depends on who opened it.
// UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "shell/TutorialRuntime.h"

class TutorialPromptPanel : public engine::Component {
  public:
    // Play and restore-progress for a first run, close for the settings (each part only when set).
    void Configure(TutorialLaunchSource launchSource);

    engine::Handle<engine::Object> playButton;
    engine::Handle<engine::Object> closeButton;
    engine::Handle<engine::Object> restoreProgressLink;
    TutorialLaunchSource LaunchSource = TutorialLaunchSource::FirstRun;
};
