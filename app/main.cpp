// Entry point of the game: reads the command line, sets up the data folder, the settings and what the
// launch carries, and runs the app headless or in a window.
#include <cstdio>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/WindowLoop.h"
#include "engine/Headless.h"
#include "platform/DataFolderLock.h"
#include "platform/DeepLinks.h"
#include "platform/Files.h"
#include "platform/LinkOpener.h"
#include "platform/LocalNotifications.h"
#include "platform/Settings.h"

namespace {

int RunHeadless(int frames) {
    engine::Headless app;
    app.Start();
    app.Step(frames);
    app.Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = LaunchOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "pexla: %s\n%s", error.c_str(), LaunchOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(LaunchOptions::Usage(), stdout);
        return 0;
    }

    if (options->dataDir)
        platform::DataFolder::SetRoot(*options->dataDir);
    std::string lockError;
    const auto lock = platform::DataFolderLock::Acquire(&lockError);
    if (lock == platform::DataFolderLock::Outcome::HeldByAnother) {
        std::fprintf(stderr, "pexla: %s\n", lockError.c_str());
        return 1;
    }
    if (lock == platform::DataFolderLock::Outcome::Failed)
        std::fprintf(stderr, "pexla: the data folder cannot be locked: %s\n", lockError.c_str());
    platform::Settings::Load(options->settingsFile);
    // What the launch carries, read by the game's deep-link receiver and notification manager.
    platform::DeepLinks::SetLaunchUrl(options->link);
    platform::LocalNotifications::SetLaunchNotification(options->notification);

    // Only a run with a window has a desktop to open links on.
    platform::LinkOpener::SetSystemOpenerEnabled(!options->headless);
    return options->headless ? RunHeadless(options->frames) : WindowLoop::Run();
}
