// The simulated services SDK: dependency answer from the settings, a queue of pending answers.
#include "platform/AnalyticsApp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    bool ready = false;
    int checks = 0;
    std::optional<AnalyticsApp::DependencyStatus> fixedStatus;
    bool throwOnCheck = false;
};

State& Shared() {
    static State state;
    return state;
}

constexpr std::array<AnalyticsApp::DependencyStatus, 8> kStatuses = {
    AnalyticsApp::DependencyStatus::Available,
    AnalyticsApp::DependencyStatus::UnavailableDisabled,
    AnalyticsApp::DependencyStatus::UnavailableInvalid,
    AnalyticsApp::DependencyStatus::UnavailableMissing,
    AnalyticsApp::DependencyStatus::UnavailablePermission,
    AnalyticsApp::DependencyStatus::UnavailableUpdating,
    AnalyticsApp::DependencyStatus::UnavailableUpdaterequired,
    AnalyticsApp::DependencyStatus::UnavailableOther,
};

AnalyticsApp::DependencyStatus ConfiguredStatus() {
    const std::string name = Settings::GetString("simAnalyticsDependencyStatus", "Available");
    for (AnalyticsApp::DependencyStatus status : kStatuses) {
        if (AnalyticsApp::StatusName(status) == name)
            return status;
    }
    return AnalyticsApp::DependencyStatus::UnavailableOther;
}

// Read too: the last byte of a file cut short is looked at before the record goes on.
int OpenForAppend(const char* path) {
    return ::open(path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

// A JSON-lines file kept open between its lines: a win's frame appends a dozen, and opening, sizing and
// closing the file for each cost several times the write itself. Before each line the path is looked at
// again, so a file removed, replaced or rotated meanwhile (by a test, a user or another copy of the game)
// is opened anew instead of written to in its old place.
struct OpenFile {
    std::string name;  // As the callers name it.
    std::string path;  // In the data folder of the time it was opened.
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    off_t end = -1;  // Where this process's last line ended (its line feed is the byte before); -1: unknown.
};

// Only the files of the current data folder stay open, and only a few of them.
constexpr std::size_t kMaxOpenFiles = 4;

struct Appender {
    std::mutex mutex;  // Paid-revenue callbacks log from a thread of their own.
    std::string root;  // The data folder the open files belong to.
    std::vector<OpenFile> files;
    std::string record;  // Reused: no allocation per line once it has grown.
};

Appender& Appends() {
    static Appender* appender = new Appender;  // Never destroyed: a late line at exit still finds it.
    return *appender;
}

void Close(OpenFile& file) {
    if (file.fd >= 0)
        ::close(file.fd);
    file.fd = -1;
    file.end = -1;
}

void CloseAll(Appender& appender) {
    for (OpenFile& file : appender.files)
        Close(file);
    appender.files.clear();
}

// Opens (making the folder when missing) and reads what the descriptor is; false when it cannot.
bool Open(OpenFile& file, struct stat& info) {
    int fd = OpenForAppend(file.path.c_str());
    if (fd < 0 && errno == ENOENT) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(file.path).parent_path(), ec);
        fd = OpenForAppend(file.path.c_str());
    }
    if (fd < 0)
        return false;
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return false;
    }
    file.fd = fd;
    file.device = info.st_dev;
    file.inode = info.st_ino;
    file.end = -1;
    return true;
}

// The open file for the name in the current data folder, its entry made when new.
OpenFile& FileFor(Appender& appender, std::string_view fileName) {
    const std::filesystem::path& root = DataFolder::Root();
    if (root.native() != appender.root) {
        CloseAll(appender);
        appender.root = root.native();
    }
    for (OpenFile& file : appender.files) {
        if (file.name == fileName)
            return file;
    }
    if (appender.files.size() >= kMaxOpenFiles) {
        Close(appender.files.front());
        appender.files.erase(appender.files.begin());
    }
    OpenFile file;
    file.name = std::string(fileName);
    file.path = (root / fileName).native();
    appender.files.push_back(std::move(file));
    return appender.files.back();
}

void AppendLocked(Appender& appender, std::string_view fileName, const std::string& jsonLine) {
    OpenFile& file = FileFor(appender, fileName);
    struct stat info {};
    if (file.fd >= 0 &&
        (::stat(file.path.c_str(), &info) != 0 || info.st_dev != file.device || info.st_ino != file.inode))
        Close(file);
    if (file.fd < 0 && !Open(file, info)) {
        Log::Write(LogLevel::Error, "AnalyticsApp: cannot append to " + file.path);
        return;
    }
    off_t size = info.st_size;
    // Capped as the log is: a full file becomes "<name>.1" (one older copy kept) and starts again.
    if (size > 0 &&
        static_cast<std::uintmax_t>(size) + jsonLine.size() + 1 > AnalyticsApp::kMaxJsonLinesBytes) {
        std::error_code ec;
        std::filesystem::rename(file.path, file.path + ".1", ec);
        if (ec) {
            Log::Write(LogLevel::Error, "AnalyticsApp: cannot rotate " + file.path + ": " + ec.message());
        } else {
            Close(file);
            if (!Open(file, info)) {
                Log::Write(LogLevel::Error, "AnalyticsApp: cannot append to " + file.path);
                return;
            }
            size = info.st_size;
        }
    }
    // A file cut short by a crash ends without its line feed: the new record starts on a line of its own,
    // or a line reader would lose it with the broken one. A file that ends where this process's last line
    // did ends with that line's feed.
    char last = '\n';
    const bool needsNewLine =
        size > 0 && size != file.end && ::pread(file.fd, &last, 1, size - 1) == 1 && last != '\n';
    std::string& record = appender.record;
    record.clear();
    if (needsNewLine)
        record += '\n';
    record += jsonLine;
    record += '\n';
    // One write(2) in the common case: with O_APPEND a whole line lands at the end even when another copy
    // of the game appends to the same file.
    if (!Files::WriteWhole(file.fd, record)) {
        Close(file);  // Opened again for the next line.
        Log::Write(LogLevel::Error, "AnalyticsApp: cannot append to " + file.path);
        return;
    }
    file.end = size + static_cast<off_t>(record.size());
}

}  // namespace

std::string_view AnalyticsApp::StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

void AnalyticsApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
    std::optional<DependencyStatus> fixed;
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        ++state.checks;
        if (state.throwOnCheck)
            throw std::runtime_error("The services SDK could not start its dependency check.");
        fixed = state.fixedStatus;
    }
    const DependencyStatus status = fixed.has_value() ? *fixed : ConfiguredStatus();
    Post([status, onDone = std::move(onDone)] {
        if (status == DependencyStatus::Available) {
            State& state = Shared();
            std::lock_guard<std::mutex> lock(state.mutex);
            state.ready = true;
        }
        if (onDone)
            onDone(status);
    });
}

const AnalyticsApp* AnalyticsApp::DefaultInstance() {
    static const AnalyticsApp app;
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.ready ? &app : nullptr;
}

void AnalyticsApp::Post(std::function<void()> answer) {
    if (!answer)
        return;
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pending.push_back(std::move(answer));
}

void AnalyticsApp::DispatchPending() {
    std::vector<std::function<void()>> batch;
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        batch.swap(state.pending);
    }
    for (std::function<void()>& answer : batch)
        answer();
}

std::size_t AnalyticsApp::PendingCount() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.pending.size();
}

void AnalyticsApp::AppendJsonLine(std::string_view fileName, const std::string& jsonLine) {
    try {
        Appender& appender = Appends();
        std::lock_guard<std::mutex> lock(appender.mutex);
        AppendLocked(appender, fileName, jsonLine);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Error, std::string("AnalyticsApp: cannot append a line: ") + e.what());
    }
}

void AnalyticsApp::CloseJsonLineFiles() {
    Appender& appender = Appends();
    std::lock_guard<std::mutex> lock(appender.mutex);
    CloseAll(appender);
    appender.root.clear();
}

int AnalyticsApp::CheckCount() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.checks;
}

void AnalyticsApp::SetDependencyStatusForTest(DependencyStatus status) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.fixedStatus = status;
}

void AnalyticsApp::SetThrowOnCheckForTest(bool fail) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.throwOnCheck = fail;
}

void AnalyticsApp::ResetForTest() {
    CloseJsonLineFiles();
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pending.clear();
    state.ready = false;
    state.checks = 0;
    state.fixedStatus.reset();
    state.throwOnCheck = false;
}

}  // namespace platform
