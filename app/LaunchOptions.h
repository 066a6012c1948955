// The command line of pexla: how to run (window or headless, for how many frames), where the data and
// settings are, and what the launch carries (a deep link, the notification that opened the app).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct LaunchOptions {
    static constexpr int kDefaultHeadlessFrames = 120;  // Two seconds at 60 frames a second.

    bool headless = false;
    bool help = false;
    std::optional<int> frames;  // --frames N: a headless run's length, or when a window closes itself.
    std::optional<std::filesystem::path> screenshot;  // --screenshot FILE: the last frame, as a PNG.
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> settingsFile;
    std::string link;                 // --link URL; empty when none.
    std::optional<int> notification;  // --notification ID.

    // Parses the arguments after the program name; on a bad argument returns nullopt and sets *error.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string* error);
    static const char* Usage();
};
