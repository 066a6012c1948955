// The app's data folder, the read-only resource folder it carries, and the file helpers every save goes
// through.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DataFolder {
  public:
    // $XDG_DATA_HOME/pexla, else ~/.local/share/pexla, unless SetRoot was called (--data-dir, tests).
    static const std::filesystem::path& Root();
    static void SetRoot(const std::filesystem::path& root);  // Called by main() and the test fixture.
    static std::filesystem::path Resolve(std::string_view relative);
    // Where Root points when SetRoot was never called, read from the environment now.
    static std::filesystem::path DefaultRoot();
    // For names that come from outside (server file names): nullopt when the name is empty, absolute or
    // would lead out of the data folder.
    static std::optional<std::filesystem::path> TryResolveInside(std::string_view relative);
};

// The read-only files the app carries (data/ of the source tree unless SetRoot was called).
class ResourceFolder {
  public:
    static const std::filesystem::path& Root();
    static void SetRoot(const std::filesystem::path& root);
    static std::filesystem::path Resolve(std::string_view relative);
};

class Files {
  public:
    // Whole-file read; nullopt when the file is missing or unreadable.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);

    // Temp file beside the target, fsync, rename, fsync of the folder. Each write makes a temp file of its
    // own (created exclusively), so two writers never truncate each other's. On any failure before the
    // rename the old file stays, the temp file is removed, false is returned and *error (when given) says
    // why. A folder sync that fails after the rename is reported too (false): the new contents are in
    // place but may not survive a power cut. The target's folder is created when missing.
    static bool AtomicWrite(const std::filesystem::path& path, std::string_view contents,
                            std::string* error = nullptr);
    // The same, with the folder's sync left to the FolderSyncer: for a save inside a frame, which should
    // not wait for the disk twice. The new contents are in place (and their own sync done) on return.
    static bool AtomicWriteSyncingFolderLater(const std::filesystem::path& path, std::string_view contents,
                                              std::string* error = nullptr);
    // The folder's fsync (or the test hook's answer); false when it failed. An empty path answers false.
    static bool SyncFolder(const std::filesystem::path& folder);
    // A file's data on the disk (fdatasync); false when it failed. A file gone since needs none.
    static bool SyncFile(const std::filesystem::path& file);
    // write(2) until everything is written (interrupted calls are retried); false on an error.
    static bool WriteWhole(int fd, std::string_view contents);

    // The two halves of AtomicWrite, for writers that fill the temp file themselves (downloads): a new temp
    // file beside the target, created exclusively (its descriptor, or -1 with *error), and the rename of a
    // complete and synced temp file over the target with the folder sync (the temp file goes on failure).
    static int CreateTempFileFor(const std::filesystem::path& path, std::filesystem::path* temp,
                                 std::string* error);
    static bool ReplaceWithTemp(const std::filesystem::path& temp, const std::filesystem::path& path,
                                std::string* error, bool syncFolderLater = false);

    // The temp files AtomicWrite makes for the target are "<name>.tmp.<pid>.<n>" beside it; this is the
    // part before ".<pid>.<n>".
    static std::filesystem::path TempPathFor(const std::filesystem::path& path);
    // The target's temp files that exist now (left by a crash, or by a write in progress).
    static std::vector<std::filesystem::path> TempFilesFor(const std::filesystem::path& path);
    // Removes the temp files below the folder (a crash leaves them behind); only safe while no other copy
    // writes there, so called once the data folder's lock is held. Returns how many went.
    static int RemoveStaleTempFiles(const std::filesystem::path& folder);

    // Removes a file (not a folder). True when it is gone afterwards (also when it never was); false with
    // *error saying why otherwise.
    static bool Remove(const std::filesystem::path& path, std::string* error = nullptr);

    // Test seam: called after the temp file is complete and before the rename; returning false aborts
    // the write as a crash there would (the temp file is left behind, the target untouched).
    static void SetBeforeRenameHookForTest(std::function<bool(const std::filesystem::path& temp)> hook);
    // Test seam: ReadAll of a path for which the hook answers true fails as an I/O error would (root, who
    // runs the tests here, reads any file whatever its permissions).
    static void SetReadFailureHookForTest(std::function<bool(const std::filesystem::path& path)> hook);
    // Test seam: Remove of a path for which the hook answers true fails as an I/O error would.
    static void SetRemoveFailureHookForTest(std::function<bool(const std::filesystem::path& path)> hook);
    // Test seam: replaces the folder sync after the rename; returning false makes it fail.
    static void SetFolderSyncHookForTest(std::function<bool(const std::filesystem::path& folder)> hook);

  private:
    static bool Write(const std::filesystem::path& path, std::string_view contents, std::string* error,
                      bool syncFolderLater);
};

}  // namespace platform
