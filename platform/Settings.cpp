// Deployment settings: three JSON objects merged key by key, later files winning.
#include "platform/Settings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/Files.h"
#include "platform/Log.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    std::map<std::string, std::string> values;
    bool userFolderBlocked = false;  // Set by ResetForTest.
    std::optional<std::filesystem::path> userFolderForTest;
};

std::atomic<std::uint64_t> generation{0};

State& Shared() {
    static State state;
    return state;
}

bool EnvironmentBlocksUserSettings() {
    const char* flag = std::getenv("PEXLA_NO_USER_SETTINGS");
    return flag != nullptr && flag[0] != '\0' && std::string_view(flag) != "0";
}

std::optional<std::filesystem::path> UserFileLocked(const State& state) {
    if (state.userFolderForTest)
        return *state.userFolderForTest / "settings.json";
    if (state.userFolderBlocked || EnvironmentBlocksUserSettings())
        return std::nullopt;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "pexla" / "settings.json";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::filesystem::path(home) / ".config/pexla/settings.json";
    return std::nullopt;
}

// Merges one file into the values. A missing optional file is silent. Returns what went wrong with a file
// that could not be taken (unreadable, not JSON: the parser's message with its line and column, not an
// object); entries of the wrong type are reported and skipped, the others kept.
std::optional<std::string> MergeFile(std::map<std::string, std::string>& values,
                                     const std::filesystem::path& file, bool required) {
    std::optional<std::string> text = Files::ReadAll(file);
    if (!text) {
        std::error_code ec;
        if (!required && !std::filesystem::exists(file, ec))
            return std::nullopt;
        return "cannot read '" + file.string() + "'";
    }
    const std::string quoted = fmt::format("'{}'", file.string());
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        return quoted + " is not valid JSON: " + e.what();
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double's range is well-formed JSON the parser still refuses.
        return quoted + " is not valid JSON: " + e.what();
    }
    if (!root.is_object())
        return quoted + " is not a JSON object";
    for (auto it = root.begin(); it != root.end(); ++it) {
        const nlohmann::json& value = it.value();
        if (value.is_string()) {
            values[it.key()] = value.get<std::string>();
        } else if (value.is_number()) {
            values[it.key()] = value.dump();
        } else {
            Log::Write(LogLevel::Error, "Settings: '" + it.key() + "' in '" + file.string() +
                                            "' is neither a text nor a number; skipped");
        }
    }
    return std::nullopt;
}

}  // namespace

bool Settings::Load(const std::optional<std::filesystem::path>& overrideFile, std::string* error) {
    State& state = Shared();
    std::optional<std::filesystem::path> userFile;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        userFile = UserFileLocked(state);
    }
    // Files are read outside the lock: reading them logs, and the log must not wait on settings.
    std::map<std::string, std::string> values;
    bool ok = true;
    if (auto failure = MergeFile(values, ResourceFolder::Resolve("settings.json"), true))
        Log::Write(LogLevel::Error, "Settings: " + *failure + "; skipped");
    // The user's own file is optional: a broken one is worth a warning, not a refused start.
    if (userFile) {
        if (auto failure = MergeFile(values, *userFile, false))
            Log::Write(LogLevel::Warning, "Settings: " + *failure + "; skipped");
    }
    if (overrideFile) {
        if (auto failure = MergeFile(values, *overrideFile, true)) {
            Log::Write(LogLevel::Error, "Settings: " + *failure);
            if (error != nullptr)
                *error = *failure;
            ok = false;
        }
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    state.values = std::move(values);
    generation.fetch_add(1, std::memory_order_release);
    return ok;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto it = state.values.find(key);
    return it == state.values.end() ? fallback : it->second;
}

long long Settings::GetInt(const std::string& key, long long fallback) {
    std::string text = GetString(key, "");
    if (text.empty())
        return fallback;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return fallback;
    return value;
}

std::uint64_t Settings::Generation() {
    return generation.load(std::memory_order_acquire);
}

bool Settings::Has(const std::string& key) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.values.count(key) != 0;
}

std::optional<std::filesystem::path> Settings::UserSettingsFile() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return UserFileLocked(state);
}

void Settings::SetForTest(const std::string& key, const std::string& value) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.values[key] = value;
    generation.fetch_add(1, std::memory_order_release);
}

void Settings::ResetForTest() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.values.clear();
    generation.fetch_add(1, std::memory_order_release);
    state.userFolderBlocked = true;
    state.userFolderForTest.reset();
}

void Settings::SetUserConfigFolderForTest(const std::optional<std::filesystem::path>& folder) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.userFolderForTest = folder;
}

}  // namespace platform
