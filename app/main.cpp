// Entry point of the game: reads the command line, sets up the data folder, the settings and what the
// launch carries, and runs the app headless or in a window.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/LaunchOptions.h"
#include "app/WindowLoop.h"
#include "app/WindowModule.h"
#include "engine/Headless.h"
#include "engine/render/ArtCatalog.h"
#include "platform/DataFolderLock.h"
#include "platform/DeepLinks.h"
#include "platform/Files.h"
#include "platform/LinkOpener.h"
#include "platform/LocalNotifications.h"
#include "platform/Settings.h"

namespace {

// The data folder must be a folder the game can write, or the first save fails long after the start: made
// when missing, then probed with a file of its own. Returns what is wrong, or nothing.
std::optional<std::string> CheckDataFolder(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(root, ec);
    if (fs::exists(status) && !fs::is_directory(status))
        return "the data folder '" + root.string() + "' is not a folder";
    if (!fs::exists(status)) {
        fs::create_directories(root, ec);
        if (ec)
            return "cannot make the data folder '" + root.string() + "': " + ec.message();
    }
    const fs::path probe = root / (".pexla-write-check." + std::to_string(::getpid()));
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr)
        return "cannot write in the data folder '" + root.string() + "': " + std::strerror(errno);
    std::fclose(file);
    fs::remove(probe, ec);
    return std::nullopt;
}

int RunHeadless(int frames) {
    engine::Headless app;
    app.Start();
    app.Step(frames);
    app.Quit();
    return 0;
}

// A window or screenshot run: loads the window module from beside the executable and runs it. The module
// stays loaded until the process ends (its libraries register exit handlers).
int RunWindow(const WindowLoop::Options& window) {
#ifdef PEXLA_WINDOW_MODULE
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path module = fs::read_symlink("/proc/self/exe", ec).parent_path() / PEXLA_WINDOW_MODULE;
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "pexla: the window cannot be opened: %s\n", ::dlerror());
        return 1;
    }
    const auto entry = reinterpret_cast<PexlaWindowEntry>(::dlsym(handle, PEXLA_WINDOW_ENTRY));
    if (entry == nullptr) {
        std::fprintf(stderr, "pexla: the window module %s has no entry\n", module.c_str());
        return 1;
    }
    return entry(&window);
#else
    return WindowLoop::Run(window);
#endif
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
    if (auto problem = CheckDataFolder(platform::DataFolder::Root())) {
        std::fprintf(stderr, "pexla: %s\n", problem->c_str());
        return 2;
    }
    std::string lockError;
    const auto lock = platform::DataFolderLock::Acquire(&lockError);
    if (lock == platform::DataFolderLock::Outcome::HeldByAnother) {
        std::fprintf(stderr, "pexla: %s\n", lockError.c_str());
        return 1;
    }
    if (lock == platform::DataFolderLock::Outcome::Failed)
        std::fprintf(stderr, "pexla: the data folder cannot be locked: %s\n", lockError.c_str());
    if (!platform::Settings::Load(options->settingsFile, &error)) {
        std::fprintf(stderr, "pexla: --settings: %s\n", error.c_str());
        return 2;
    }
    // Headless runs register the pictures too, so the game sees the same sprites with or without a window.
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    // What the launch carries, read by the game's deep-link receiver and notification manager.
    platform::DeepLinks::SetLaunchUrl(options->link);
    platform::LocalNotifications::SetLaunchNotification(options->notification);

    // Only a run with a window on a desktop has somewhere to open links (a screenshot has none).
    platform::LinkOpener::SetSystemOpenerEnabled(!options->headless && !options->screenshot);
    if (options->headless)
        return RunHeadless(options->frames.value_or(LaunchOptions::kDefaultHeadlessFrames));
    WindowLoop::Options window;
    window.frames = options->frames;
    window.screenshot = options->screenshot;
    return RunWindow(window);
}
