// The device's key/value preference store: text values under text keys, kept in memory and written to
// one file in the data folder on Save. A damaged file is reported, set aside and the store starts empty.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

class PreferenceBackend {
public:
    static PreferenceBackend& Instance();   // Backed by DataFolder::Resolve("prefs.json"), loaded on first use.

    std::optional<std::string> GetString(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);   // Readable at once.
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    bool Save();                              // Atomic rewrite of the file; false when it failed.

    // Drops the in-memory state so that the next use reloads from the (possibly new) data folder.
    static void ResetForTest();

private:
    PreferenceBackend() = default;
    void Load();
    std::map<std::string, std::string> values_;
};

}  // namespace platform
