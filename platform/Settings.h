// Deployment settings: data/settings.json, overridden key by key by ~/.config/pexla/settings.json
// (or $XDG_CONFIG_HOME/pexla/settings.json) and by a file given with --settings.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class Settings {
  public:
    // Reads the defaults and the overrides; an unreadable or malformed file is reported and skipped. False
    // (and *error says why, with the parser's line and column) when the file given explicitly could not
    // be taken: main() stops then, as the caller asked for settings it cannot have.
    // The user's configuration folder is skipped while PEXLA_NO_USER_SETTINGS is set (to anything but
    // "0") and after ResetForTest, so that tests never see the real user's settings.
    static bool Load(const std::optional<std::filesystem::path>& overrideFile = std::nullopt,
                     std::string* error = nullptr);

    static std::string GetString(const std::string& key, const std::string& fallback = "");
    // Numbers and decimal texts; the fallback when the key is missing or its value is not an integer.
    static long long GetInt(const std::string& key, long long fallback = 0);
    static bool Has(const std::string& key);
    // Counts the changes of the values (loads, test values, resets): a reader that keeps what it derived
    // from a value knows when to look again.
    static std::uint64_t Generation();

    // The user's settings file that Load reads (nullopt while it is skipped).
    static std::optional<std::filesystem::path> UserSettingsFile();

    static void SetForTest(const std::string& key, const std::string& value);
    // Forgets every value and keeps Load away from the user's configuration folder until a test points
    // it somewhere with SetUserConfigFolderForTest.
    static void ResetForTest();
    static void SetUserConfigFolderForTest(const std::optional<std::filesystem::path>& folder);
};

}  // namespace platform
