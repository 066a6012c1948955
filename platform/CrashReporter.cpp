// The simulated crash reporter: records and appends what it is sent.
#include "platform/CrashReporter.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <stdexcept>

#include "platform/AnalyticsApp.h"
#include "platform/Clock.h"
#include "platform/JsonText.h"

namespace platform {
namespace {

// Keeps everything sent to the reporter in one process-wide state and appends the same events as
// JSON lines to a file. Each sending call takes the lock, throws if a test asked for failure, and
// updates the state; it then releases the lock and writes its line. A call made to fail therefore
// leaves no trace in memory or in the file. The readers take the same lock and return copies.
struct State {
    mutable std::mutex mutex;
    std::vector<std::string> logs;
    std::vector<CrashReporter::Report> reports;
    bool collectionEnabled = true;
    bool fail = false;
};

State& Shared() {
    static State state;
    return state;
}

// Indent -1 keeps the object on one line, as a JSON lines file needs. Invalid UTF-8 is replaced
// instead of making dump throw, so a damaged message can still be reported.
std::string Dump(const nlohmann::json& line) {
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A log line as Dump writes it ({"kind":"log","text":...,"utc_ms":...}, keys in order), written directly:
// a win's frame logs a dozen breadcrumbs, and building a JSON tree for each cost more than the rest of the
// logging. Into a buffer of the thread's own, which keeps its room from line to line.
const std::string& LogLine(const std::string& text, std::int64_t utcMs) {
    // One buffer per thread, so it needs no lock. The returned reference holds its text only until
    // the same thread's next call.
    thread_local std::string out;
    out.clear();
    out += "{\"kind\":\"log\",\"text\":";
    JsonText::AppendString(out, text);
    out += ",\"utc_ms\":";
    JsonText::AppendInteger(out, utcMs);
    out += '}';
    return out;
}

}  // namespace

CrashReporter& CrashReporter::Instance() {
    static CrashReporter instance;
    return instance;
}

void CrashReporter::Log(const std::string& line) {
    {
        State& state = Shared();
        // The inner block ends the lock before the file is written, so other threads do not wait
        // on that write. Lines from two threads may therefore reach the file in another order than
        // in logs.
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fail)
            throw std::runtime_error("The crash reporter failed to log.");
        state.logs.push_back(line);
    }
    AnalyticsApp::AppendJsonLine(FileName(), LogLine(line, DeviceClock::NowUtcMs()));
}

void CrashReporter::RecordException(const Report& report) {
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fail)
            throw std::runtime_error("The crash reporter failed to record the exception.");
        state.reports.push_back(report);
    }
    // Made an array explicitly: a default json value is null, and a report with an empty chain
    // would be written as null instead of [].
    nlohmann::json chain = nlohmann::json::array();
    for (const ExceptionInfo& info : report.chain)
        chain.push_back({{"type", info.type}, {"message", info.message}});
    AnalyticsApp::AppendJsonLine(
        FileName(), Dump({{"kind", "non_fatal"}, {"utc_ms", DeviceClock::NowUtcMs()}, {"chain", chain}}));
}

void CrashReporter::SetCrashlyticsCollectionEnabled(bool enabled) {
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fail)
            throw std::runtime_error("The crash reporter failed to switch collection.");
        state.collectionEnabled = enabled;
    }
    AnalyticsApp::AppendJsonLine(
        FileName(),
        Dump({{"kind", "collection"}, {"utc_ms", DeviceClock::NowUtcMs()}, {"enabled", enabled}}));
}

// Returns a copy made under the lock, so a test can walk it while other threads go on logging.
std::vector<std::string> CrashReporter::Logs() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.logs;
}

std::vector<CrashReporter::Report> CrashReporter::Reports() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.reports;
}

bool CrashReporter::IsCollectionEnabled() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.collectionEnabled;
}

void CrashReporter::SetFailForTest(bool fail) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.fail = fail;
}

// Also lifts a failure a test asked for. Lines already appended to the file stay there.
void CrashReporter::ResetForTest() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.logs.clear();
    state.reports.clear();
    state.collectionEnabled = true;
    state.fail = false;
}

}  // namespace platform
