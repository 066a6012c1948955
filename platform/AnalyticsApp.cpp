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
int OpenForAppend(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

// One write(2) for the record in the common case: with O_APPEND a whole line lands at the end even when
// another copy of the game appends to the same file.
bool WriteWhole(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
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
        // Paid-revenue callbacks log from a thread of their own: one writer at a time keeps lines whole.
        static std::mutex appendMutex;
        std::lock_guard<std::mutex> lock(appendMutex);
        const std::filesystem::path path = DataFolder::Resolve(fileName);
        // Plain descriptors: the win's frame appends several lines, and a stream pair per line (with the
        // folder made and the size asked for each time) cost more than the lines themselves.
        int fd = OpenForAppend(path);
        if (fd < 0 && errno == ENOENT) {
            std::error_code ec;
            std::filesystem::create_directories(path.parent_path(), ec);
            fd = OpenForAppend(path);
        }
        if (fd < 0) {
            Log::Write(LogLevel::Error, "AnalyticsApp: cannot append to " + path.string());
            return;
        }
        struct stat info {};
        off_t size = ::fstat(fd, &info) == 0 ? info.st_size : 0;
        // Capped as the log is: a full file becomes "<name>.1" (one older copy kept) and starts again.
        if (size > 0 && static_cast<std::uintmax_t>(size) + jsonLine.size() + 1 > kMaxJsonLinesBytes) {
            std::filesystem::path older = path;
            older += ".1";
            std::error_code ec;
            std::filesystem::rename(path, older, ec);
            if (ec) {
                Log::Write(LogLevel::Error,
                           "AnalyticsApp: cannot rotate " + path.string() + ": " + ec.message());
            } else {
                ::close(fd);
                fd = OpenForAppend(path);
                if (fd < 0) {
                    Log::Write(LogLevel::Error, "AnalyticsApp: cannot append to " + path.string());
                    return;
                }
                size = 0;
            }
        }
        // A file cut short by a crash ends without its line feed: the new record starts on a line of its
        // own, or a line reader would lose it with the broken one.
        char last = '\n';
        const bool needsNewLine = size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n';
        std::string record;
        record.reserve(jsonLine.size() + 2);
        if (needsNewLine)
            record += '\n';
        record += jsonLine;
        record += '\n';
        const bool written = WriteWhole(fd, record);
        if (::close(fd) != 0 || !written)
            Log::Write(LogLevel::Error, "AnalyticsApp: cannot append to " + path.string());
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Error, std::string("AnalyticsApp: cannot append a line: ") + e.what());
    }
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
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.pending.clear();
    state.ready = false;
    state.checks = 0;
    state.fixedStatus.reset();
    state.throwOnCheck = false;
}

}  // namespace platform
