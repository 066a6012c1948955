// The data folder's lock: an exclusive flock on a file in it, kept open for the run.
#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/Files.h"
#include "platform/Log.h"

namespace platform {
namespace {

int& HeldFd() {
    static int fd = -1;
    return fd;
}

}  // namespace

DataFolderLock::Outcome DataFolderLock::Acquire(std::string* error) {
    if (HeldFd() >= 0)
        return Outcome::Acquired;
    const std::filesystem::path root = DataFolder::Root();
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    const std::filesystem::path file = root / kLockFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error != nullptr)
            *error = "cannot open '" + file.string() + "': " + std::strerror(errno);
        return Outcome::Failed;
    }
    // flock locks belong to the open file: a second open, in this process or another, is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            if (error != nullptr)
                *error = kHeldMessage;
            return Outcome::HeldByAnother;
        }
        if (error != nullptr)
            *error = "cannot lock '" + file.string() + "': " + std::strerror(why);
        return Outcome::Failed;
    }
    HeldFd() = fd;
    // Nobody else writes here now: any temp file left is a crashed write's.
    const int removed = Files::RemoveStaleTempFiles(root);
    if (removed > 0) {
        Log::Write(LogLevel::Warning, "Files: removed " + std::to_string(removed) +
                                          " temp file(s) an interrupted save left in the data folder");
    }
    return Outcome::Acquired;
}

void DataFolderLock::Release() {
    if (HeldFd() < 0)
        return;
    ::close(HeldFd());
    HeldFd() = -1;
}

bool DataFolderLock::IsHeld() {
    return HeldFd() >= 0;
}

}  // namespace platform
