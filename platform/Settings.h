// Deployment settings: data/settings.json, overridden key by key by ~/.config/pexla/settings.json
// (or $XDG_CONFIG_HOME/pexla/settings.json) and by a file given with --settings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class Settings {
public:
    // Reads the defaults and the overrides; an unreadable or malformed file is reported and skipped.
    static void Load(const std::optional<std::filesystem::path>& overrideFile = std::nullopt);

    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static long long GetInt(const std::string& key, long long fallback = 0);

    static void SetForTest(const std::string& key, const std::string& value);
    static void ResetForTest();
};

}  // namespace platform
