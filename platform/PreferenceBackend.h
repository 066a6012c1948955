// The device's key/value preference store: text values under text keys, kept in memory. On disk, one JSON
// object in the data folder (the file) and a journal beside it: a save appends each entry changed since the
// last one as a line, so that a frame's save costs one write(2); a journal past kJournalCompactBytes (or
// found damaged) is folded into the file with an atomic rewrite. The journal's first line names the file
// it follows, so a journal left by a crash between a rewrite and the journal's renewal is known as stale.
// A file that is not a JSON object is reported, set aside (its journal too) and the store starts empty; one
// entry that is not a text is reported and skipped (kept in the file as it is); a journal line that cannot
// be read is reported and skipped; a file or journal that cannot be read is reported, the store starts
// empty and no save touches either for the run.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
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
    // Every change so far on the disk, synced, before it returns; false when it failed (the changes stay
    // in memory for the next save).
    bool Save();
    // The once-a-frame save: every change so far in the file system on return (what a killed process's
    // next start reads); the disk's sync is left to the FolderSyncer's thread.
    bool SaveAtFrameEnd();

    // Called with a message when the file was found damaged (set aside, or an entry skipped) or unreadable
    // (the game reports it through its exception hub). The error line in the log is written either way.
    static void SetDamageReportHook(std::function<void(const std::string& message)> hook);

    // The file the store reads and writes.
    static std::string FileName() { return "prefs.json"; }
    static std::string JournalFileName() { return "prefs.json.journal"; }
    // Past this size a save rewrites the file whole and starts the journal again: what a start reads
    // stays small.
    static constexpr std::uintmax_t kJournalCompactBytes = 16 * 1024;

    // Entries read so far in this process (each one a key derivation upstream, when present); for the
    // start-up benchmark.
    static std::uint64_t ReadCount();
    // Saves that wrote something so far in this process (journal appends and rewrites); for the
    // benchmarks and the tests of deferred saves.
    static std::uint64_t WriteCount();
    // Rewrites of the file so far in this process (the journal folded in); for the tests.
    static std::uint64_t RewriteCount();

    // Drops the in-memory state so that the next use reloads from the (possibly new) data folder.
    static void ResetForTest();

  private:
    PreferenceBackend() = default;
    ~PreferenceBackend();
    static PreferenceBackend& Raw();  // The one instance, loaded or not.
    bool Save(bool syncLater);
    bool AppendToJournal(bool syncLater, std::string* error);
    bool Rewrite(std::string* error);
    // Empties (or makes) the journal with its first line naming base_.
    bool StartJournal(bool syncLater, std::string* error);
    void Load();
    void ReadJournal(const std::string& path);
    void CloseJournal();
    void NoteChanged(const std::string& key);
    void EnsureLoadedLocked() const;
    std::map<std::string, std::string> values_;
    std::map<std::string, std::string>
        foreign_;              // Entries that are not texts, as JSON, written back as read.
    bool unreadable_ = false;  // The file or the journal exists but could not be read.
    std::uint64_t loadGeneration_ = 0;
    mutable std::recursive_mutex mutex_;  // Main thread in practice; the lock costs nothing there.
    mutable bool loaded_ = false;
    static inline std::atomic<std::uint64_t> reads_{0};

    // Changes since the last save: the keys set or deleted, and whether everything was deleted first.
    std::set<std::string> changed_;
    bool clearedSinceSave_ = false;
    bool dirty_ = false;

    std::string base_;  // Names the file's contents as last read or written (kNoFile: there is none).
    enum class Journal {
        Current,    // Follows base_ and ends with a whole line: saves append to it.
        Renewable,  // Missing, stale or set aside, and the store is the file as base_ names it.
        Behind,     // The store holds more than the file and the journal (lines skipped): a rewrite.
    };
    Journal journal_ = Journal::Renewable;
    int journalFd_ = -1;
    std::string journalPath_;  // The journal read or written (the data folder moves in tests).
    std::uintmax_t journalBytes_ = 0;
};

}  // namespace platform
