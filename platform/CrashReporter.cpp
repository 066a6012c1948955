// The simulated crash reporter: records and appends what it is sent.
#include "platform/CrashReporter.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <stdexcept>

#include "platform/AnalyticsApp.h"
#include "platform/Clock.h"

namespace platform {
namespace {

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

std::string Dump(const nlohmann::json& line) {
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool IsAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// A log line as Dump writes it ({"kind":"log","text":...,"utc_ms":...}, keys in order), written directly
// for an ASCII text: a win's frame logs a dozen breadcrumbs, and building a JSON tree for each cost more
// than the rest of the logging. Other texts go through Dump for its handling of ill-formed UTF-8.
std::string LogLine(const std::string& text, std::int64_t utcMs) {
    if (!IsAscii(text))
        return Dump({{"kind", "log"}, {"utc_ms", utcMs}, {"text", text}});
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "{\"kind\":\"log\",\"text\":\"";
    out.reserve(out.size() + text.size() + 32);
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += "\",\"utc_ms\":";
    out += std::to_string(utcMs);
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

void CrashReporter::ResetForTest() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.logs.clear();
    state.reports.clear();
    state.collectionEnabled = true;
    state.fail = false;
}

}  // namespace platform
