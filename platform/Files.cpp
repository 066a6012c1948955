// Data folder resolution and the one atomic rewrite behind every save file.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/FolderSyncer.h"

#ifndef PEXLA_DATA_DIR
// Fallback for ResourceFolder when the build defines no path. It is relative, so it is looked up
// from the working folder.
#define PEXLA_DATA_DIR "data"
#endif

namespace platform {
namespace {

// Guards both roots below. Like the other statics here it is built on first use, so a call made
// during static initialization finds it ready.
std::mutex& RootMutex() {
    static std::mutex mutex;
    return mutex;
}

// Empty until Root() is first called or SetRoot() fills it.
std::optional<std::filesystem::path>& DataRoot() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::optional<std::filesystem::path>& ResourceRoot() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::filesystem::path DefaultDataRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over as if unset. "/x" gives "/x/pexla"; otherwise a HOME
    // of "/home/a" gives "/home/a/.local/share/pexla".
    if (xdg != nullptr && xdg[0] == '/')
        return std::filesystem::path(xdg) / "pexla";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return std::filesystem::path(home) / ".local/share/pexla";
    // No home at all (a bare service account): the working folder is the only sensible place left.
    return std::filesystem::current_path() / "pexla-data";
}

// Gets the temp path; returning false stops the write just before the rename.
std::function<bool(const std::filesystem::path&)>& BeforeRenameHook() {
    static std::function<bool(const std::filesystem::path&)> hook;
    return hook;
}

// Returning true makes ReadAll fail for that path.
std::function<bool(const std::filesystem::path&)>& ReadFailureHook() {
    static std::function<bool(const std::filesystem::path&)> hook;
    return hook;
}

// Returning true makes Remove fail and leave the file alone.
std::function<bool(const std::filesystem::path&)>& RemoveFailureHook() {
    static std::function<bool(const std::filesystem::path&)> hook;
    return hook;
}

// Takes the place of the real folder sync; returning false counts as an I/O error.
std::function<bool(const std::filesystem::path&)>& FolderSyncHook() {
    static std::function<bool(const std::filesystem::path&)> hook;
    return hook;
}

// Saves run on the main thread; the lock guards the test seams and the temp counter.
std::mutex& WriteMutex() {
    static std::mutex mutex;
    return mutex;
}

// "<name>.tmp" followed by ".<pid>.<n>", or alone (the form older versions left behind).
bool IsTempName(const std::string& name) {
    // The last ".tmp" counts, and a name that starts with it has no base name and is refused.
    // "a.json.tmp.812.3" leaves ".812.3", which has two dots with digits after each and passes;
    // "a.tmp.812" has one dot and fails.
    const std::size_t at = name.rfind(".tmp");
    if (at == std::string::npos || at == 0)
        return false;
    std::string_view rest = std::string_view(name).substr(at + 4);
    if (rest.empty())
        return true;
    int dots = 0;
    bool digits = false;
    for (char c : rest) {
        if (c == '.') {
            // Two dots in a row mean an empty number, as in ".tmp..3".
            if (dots > 0 && !digits)
                return false;
            ++dots;
            digits = false;
        } else if (c >= '0' && c <= '9') {
            // Digits must follow a dot, so "a.tmp7" is no temp name.
            if (dots == 0)
                return false;
            digits = true;
        } else {
            return false;
        }
    }
    // The digits test refuses a trailing dot, as in ".tmp.812.".
    return dots == 2 && digits;
}

// Returns false so that a caller can report and leave in one statement.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr)
        *error = std::move(message);
    return false;
}

// Reads errno, so it must run before any cleanup call that could change it.
std::string Errno(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(errno);
}

}  // namespace

const std::filesystem::path& DataFolder::Root() {
    std::lock_guard<std::mutex> lock(RootMutex());
    // The environment is read once; later changes to it do not move the folder.
    if (!DataRoot())
        DataRoot() = DefaultDataRoot();
    return *DataRoot();
}

void DataFolder::SetRoot(const std::filesystem::path& root) {
    std::lock_guard<std::mutex> lock(RootMutex());
    // Made absolute now, so a later change of working folder does not move the data.
    DataRoot() = std::filesystem::absolute(root);
}

std::filesystem::path DataFolder::DefaultRoot() {
    return DefaultDataRoot();
}

std::filesystem::path DataFolder::Resolve(std::string_view relative) {
    // Joins without checking: an absolute argument would replace the root. TryResolveInside is the
    // form that checks.
    return Root() / relative;
}

std::optional<std::filesystem::path> DataFolder::TryResolveInside(std::string_view relative) {
    if (relative.empty())
        return std::nullopt;
    // Works on the text alone, so the path need not exist. Normalizing moves any ".." left over to
    // the front: "a/../b" becomes "b" and passes, "a/../../b" becomes "../b" and is refused.
    // Testing the first part is therefore enough.
    std::filesystem::path rel = std::filesystem::path(relative).lexically_normal();
    if (rel.is_absolute() || rel.has_root_name() || rel.empty())
        return std::nullopt;
    auto first = rel.begin();
    // A lone "." is what "a/.." becomes; it would name the root itself, not something in it.
    if (first == rel.end() || *first == ".." || *first == ".")
        return std::nullopt;
    return Root() / rel;
}

const std::filesystem::path& ResourceFolder::Root() {
    std::lock_guard<std::mutex> lock(RootMutex());
    if (!ResourceRoot()) {
        // Read only when no root was set before; an empty variable counts as unset.
        const char* env = std::getenv("PEXLA_RESOURCE_DIR");
        ResourceRoot() = (env != nullptr && env[0] != '\0') ? std::filesystem::path(env)
                                                            : std::filesystem::path(PEXLA_DATA_DIR);
    }
    return *ResourceRoot();
}

void ResourceFolder::SetRoot(const std::filesystem::path& root) {
    std::lock_guard<std::mutex> lock(RootMutex());
    // Kept as given, so a relative root follows the working folder, unlike the data root.
    ResourceRoot() = root;
}

std::filesystem::path ResourceFolder::Resolve(std::string_view relative) {
    return Root() / relative;
}

// An empty file gives an empty string; nullopt means missing, not a regular file, or unreadable.
std::optional<std::string> Files::ReadAll(const std::filesystem::path& path) {
    std::error_code ec;
    // Also keeps pipes out, where open could wait for a writer.
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    if (ReadFailureHook() && ReadFailureHook()(path))
        return std::nullopt;
    // Straight into a string of the file's size: a stream copy grows its buffer a page at a time and
    // copies every byte twice, which the start's pictures and tables felt.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    std::string text;
    // The size is only a first guess. If it is zero or fstat fails, the string starts empty and
    // all bytes come through the small buffer.
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    bool failed = false;
    char more[4096];
    for (;;) {
        // Past the size fstat gave (a file written to meanwhile, or one without a size) reads go through
        // a small buffer, so the common end costs no growth of the string.
        const bool intoText = filled < text.size();
        // For a 10-byte file the first read can fill the string; the next goes to the small
        // buffer, returns 0 and ends the loop.
        const ssize_t n =
            intoText ? ::read(fd, text.data() + filled, text.size() - filled) : ::read(fd, more, sizeof more);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        // The string and the count grow by the same amount, so they stay equal and later reads
        // keep using the buffer.
        if (!intoText)
            text.append(more, static_cast<std::size_t>(n));
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    // Cuts the unfilled tail when the file turned out shorter than fstat said.
    text.resize(filled);
    return text;
}

std::filesystem::path Files::TempPathFor(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    // Appends to the whole name and keeps the extension: "save.json" becomes "save.json.tmp".
    // CreateTempFileFor builds its names on this, and TempFilesFor searches by it.
    temp += ".tmp";
    return temp;
}

std::vector<std::filesystem::path> Files::TempFilesFor(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> found;
    const std::string prefix = TempPathFor(path).filename().string();
    std::error_code ec;
    // A bare file name has no parent path, which means the working folder.
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The last test keeps out other files' temps: for "save", the name "save.tmpx.tmp" starts
        // with "save.tmp" and is a temp name, but belongs to "save.tmpx".
        if (name.starts_with(prefix) && IsTempName(name) &&
            (name.size() == prefix.size() || name[prefix.size()] == '.'))
            found.push_back(it->path());
    }
    return found;
}

// Call this only while nobody writes in the folder: it cannot tell a live temp file from a stale
// one, and a writer whose temp is gone fails at its rename. DataFolderLock::Acquire calls it once
// the lock is held.
int Files::RemoveStaleTempFiles(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Separate error codes, because the loop stops on ec; one file that cannot be checked or
        // removed does not end the walk.
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !IsTempName(it->path().filename().string()))
            continue;
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError))
            ++removed;
    }
    return removed;
}

bool Files::AtomicWrite(const std::filesystem::path& path, std::string_view contents, std::string* error) {
    return Write(path, contents, error, false);
}

// The file's contents are still synced before this returns; only the folder sync is handed on, so
// true does not yet mean the rename would survive a power cut.
bool Files::AtomicWriteSyncingFolderLater(const std::filesystem::path& path, std::string_view contents,
                                          std::string* error) {
    return Write(path, contents, error, true);
}

// The order matters: write a temp file in the target's folder, sync it, close it, then rename it.
// The shared folder keeps the rename within one directory, and a failure before the rename leaves
// the old contents in place.
bool Files::Write(const std::filesystem::path& path, std::string_view contents, std::string* error,
                  bool syncFolderLater) {
    // A path ending in a slash has no file name either.
    if (path.empty() || !path.has_filename())
        return Fail(error, "no file name in '" + path.string() + "'");
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return Fail(error, "cannot create folder '" + folder.string() + "': " + ec.message());

    std::filesystem::path temp;
    std::string why;
    const int fd = CreateTempFileFor(path, &temp, &why);
    if (fd < 0)
        return Fail(error, why);
    bool ok = WriteWhole(fd, contents);
    if (!ok)
        why = Errno("cannot write", temp);
    // Must come before the rename, or a power cut could leave the new name on data that never
    // reached the disk.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        why = Errno("cannot sync", temp);
    }
    // The descriptor is closed in every case, but a close error is reported only if nothing failed
    // earlier, so the first reason is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Errno("cannot close", temp);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(error, why);
    }

    return ReplaceWithTemp(temp, path, error, syncFolderLater);
}

// Returns an open descriptor that the caller must close, or -1; *temp is set only on success.
int Files::CreateTempFileFor(const std::filesystem::path& path, std::filesystem::path* temp,
                             std::string* error) {
    // A temp file of this write alone: another copy of the game (or a stale file from a crash) may hold
    // any other name, and truncating a temp file another writer is about to rename would empty the target.
    std::lock_guard<std::mutex> lock(WriteMutex());
    static unsigned long counter = 0;
    const std::string base = TempPathFor(path).string() + "." + std::to_string(::getpid()) + ".";
    std::filesystem::path candidate;
    // A taken name, such as one left by an earlier process with the same id, moves on to the next
    // number. Other errors would only repeat, so they end the loop.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "save.json" in process 812 the first name is "save.json.tmp.812.1", the form
        // IsTempName accepts.
        candidate = base + std::to_string(++counter);
        // O_EXCL makes open fail if the name exists. The rename carries mode 0600 over to the
        // target, whatever mode the old file had.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            *temp = candidate;
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    Fail(error, Errno("cannot create", candidate));
    return -1;
}

bool Files::ReplaceWithTemp(const std::filesystem::path& temp, const std::filesystem::path& path,
                            std::string* error, bool syncFolderLater) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty())
        folder = ".";
    std::function<bool(const std::filesystem::path&)> beforeRename;
    {
        // The hook is copied under the lock and called outside it. The mutex is not recursive, so
        // a hook that set another hook or wrote a file would otherwise lock up.
        std::lock_guard<std::mutex> lock(WriteMutex());
        beforeRename = BeforeRenameHook();
    }
    // The temp file stays behind here, as it would after a crash at this point.
    if (beforeRename && !beforeRename(temp))
        return Fail(error, "write of '" + path.string() + "' stopped before the rename");

    // rename swaps the file in one step: a reader opens either the old contents or the new, not a
    // mixture.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        // The message is built before unlink can overwrite errno.
        const std::string why = Errno("cannot replace", path);
        ::unlink(temp.c_str());
        return Fail(error, why);
    }

    // The new contents are in place; syncing the folder makes the rename itself survive a power cut.
    if (syncFolderLater) {
        FolderSyncer::Request(folder);
        return true;
    }
    // The one failure where the target has already changed, so false from a write does not prove
    // that the old contents are still there.
    if (!SyncFolder(folder)) {
        return Fail(error, "the new contents of '" + path.string() +
                               "' are in place, but the rename may not survive a power cut: " +
                               Errno("cannot sync", folder));
    }
    return true;
}

// write may take fewer bytes than asked: if it takes 4 of 10, the view shrinks to the other 6 and
// the loop goes on. Empty contents succeed at once.
bool Files::WriteWhole(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too; retrying it could loop forever.
        if (written <= 0)
            return false;
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool Files::SyncFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;  // Gone since (replaced or removed): nothing of it is left to lose.
    const bool synced = ::fdatasync(fd) == 0;
    // close may change errno, so the sync's value is put back for the caller.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

// Each failing path leaves errno set, because ReplaceWithTemp builds its message from it.
bool Files::SyncFolder(const std::filesystem::path& folder) {
    std::function<bool(const std::filesystem::path&)> folderSync;
    {
        std::lock_guard<std::mutex> lock(WriteMutex());
        folderSync = FolderSyncHook();
    }
    if (folder.empty()) {
        errno = ENOENT;
        return false;
    }
    if (folderSync) {
        if (folderSync(folder))
            return true;
        errno = EIO;
        return false;
    }
    bool synced = false;
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        // Syncing the folder itself writes out its entries, which is where a rename is recorded.
        synced = ::fsync(dirFd) == 0;
        const int saved = errno;
        ::close(dirFd);
        errno = saved;
    }
    return synced;
}

// A file that is already gone counts as removed, so repeating the call is harmless.
bool Files::Remove(const std::filesystem::path& path, std::string* error) {
    std::function<bool(const std::filesystem::path&)> failing;
    {
        std::lock_guard<std::mutex> lock(WriteMutex());
        failing = RemoveFailureHook();
    }
    if (failing && failing(path)) {
        if (error != nullptr)
            *error = "cannot remove '" + path.string() + "': Input/output error";
        return false;
    }
    std::error_code ec;
    // Checked first because std::filesystem::remove would delete an empty folder.
    if (std::filesystem::is_directory(path, ec)) {
        if (error != nullptr)
            *error = "cannot remove '" + path.string() + "': it is a folder";
        return false;
    }
    std::filesystem::remove(path, ec);
    if (ec) {
        if (error != nullptr)
            *error = "cannot remove '" + path.string() + "': " + ec.message();
        return false;
    }
    return true;
}

void Files::SetRemoveFailureHookForTest(std::function<bool(const std::filesystem::path& path)> hook) {
    std::lock_guard<std::mutex> lock(WriteMutex());
    RemoveFailureHook() = std::move(hook);
}

void Files::SetBeforeRenameHookForTest(std::function<bool(const std::filesystem::path& temp)> hook) {
    std::lock_guard<std::mutex> lock(WriteMutex());
    BeforeRenameHook() = std::move(hook);
}

void Files::SetReadFailureHookForTest(std::function<bool(const std::filesystem::path& path)> hook) {
    ReadFailureHook() = std::move(hook);
}

void Files::SetFolderSyncHookForTest(std::function<bool(const std::filesystem::path& folder)> hook) {
    std::lock_guard<std::mutex> lock(WriteMutex());
    FolderSyncHook() = std::move(hook);
}

}  // namespace platform
