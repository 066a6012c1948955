// The device's key/value preference store: text values under text keys, kept in memory and written to
// one file in the data folder on Save. A file that is not a JSON object is reported, set aside and the
// store starts empty; one entry that is not a text is reported and skipped (kept in the file as it is);
// a file that cannot be read is reported, the store starts empty and no save replaces it for the run.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
    std::vector<std::string> Keys() const;  // The text entries' keys, in order.
    // Counts the loads from disk: a reader that caches what it learnt of the file knows when it changed.
    std::uint64_t LoadGeneration() const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    bool Save();  // Atomic rewrite of the file; false when it failed.
    // The same, with the folder's sync done by the FolderSyncer (the once-a-frame save).
    bool SaveSyncingFolderLater();

    // Called with a message when the file was found damaged (set aside, or an entry skipped) or unreadable
    // (the game reports it through its exception hub). The error line in the log is written either way.
    static void SetDamageReportHook(std::function<void(const std::string& message)> hook);

    // The file the store reads and writes.
    static std::string FileName() { return "prefs.json"; }

    // Entries read so far in this process (each one a key derivation upstream, when present); for the
    // start-up benchmark.
    static std::uint64_t ReadCount();
    // Rewrites of the file so far in this process; for the benchmarks and the tests of deferred saves.
    static std::uint64_t WriteCount();

    // Drops the in-memory state so that the next use reloads from the (possibly new) data folder.
    static void ResetForTest();

  private:
    PreferenceBackend() = default;
    static PreferenceBackend& Raw();  // The one instance, loaded or not.
    bool Save(bool syncFolderLater);
    void Load();
    void EnsureLoadedLocked() const;
    std::map<std::string, std::string> values_;
    std::map<std::string, std::string>
        foreign_;  // Entries that are not texts, as JSON, written back as read.
    bool unreadable_ = false;
    std::uint64_t loadGeneration_ = 0;    // The file exists but could not be read.
    mutable std::recursive_mutex mutex_;  // Main thread in practice; the lock costs nothing there.
    mutable bool loaded_ = false;
    static inline std::atomic<std::uint64_t> reads_{0};
    bool dirty_ = false;
};

}  // namespace platform
