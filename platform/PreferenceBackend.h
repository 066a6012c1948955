// The device's key/value preference store: text values under text keys, kept in memory and written to
// one file in the data folder on Save. A damaged file is reported, set aside and the store starts empty.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class PreferenceBackend {
  public:
    static PreferenceBackend&
    Instance();  // Backed by DataFolder::Resolve("prefs.json"), loaded on first use.

    std::optional<std::string> GetString(const std::string& key) const;
    // Readable at once. Keys and values must be UTF-8 (the file is JSON); anything else is refused
    // with an error line and the previous value stays.
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    bool Save();  // Atomic rewrite of the file; false when it failed.

    // Called with a message when the file was found damaged and set aside (the game reports it through
    // its exception hub). The error line in the log is written either way.
    static void SetDamageReportHook(std::function<void(const std::string& message)> hook);

    // The file the store reads and writes.
    static std::string FileName() { return "prefs.json"; }

    // Entries read so far in this process (each one a key derivation upstream, when present); for the
    // start-up benchmark.
    static std::uint64_t ReadCount();

    // Drops the in-memory state so that the next use reloads from the (possibly new) data folder.
    static void ResetForTest();

  private:
    PreferenceBackend() = default;
    static PreferenceBackend& Raw();  // The one instance, loaded or not.
    void Load();
    void EnsureLoadedLocked() const;
    std::map<std::string, std::string> values_;
    mutable std::recursive_mutex mutex_;  // Main thread in practice; the lock costs nothing there.
    mutable bool loaded_ = false;
    static inline std::atomic<std::uint64_t> reads_{0};
    bool dirty_ = false;
};

}  // namespace platform
