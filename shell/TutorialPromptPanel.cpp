// Configuring the tutorial prompt.
#include "shell/TutorialPromptPanel.h"

// Records who opened the prompt and shows its parts to match: a first run hides the close button,
// and another source shows only that one of the three.
void TutorialPromptPanel::Configure(TutorialLaunchSource launchSource) {
    LaunchSource = launchSource;
    const bool firstRun = launchSource == TutorialLaunchSource::FirstRun;
    if (engine::Object* o = playButton.Get())
        o->SetActive(firstRun);
    if (engine::Object* o = restoreProgressLink.Get())
        o->SetActive(firstRun);
    if (engine::Object* o = closeButton.Get())
        o->SetActive(!firstRun);
}
