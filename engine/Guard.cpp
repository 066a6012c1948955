// The reporting hook behind Guarded: the game's reporter once set, else the device log.
#include "engine/Guard.h"

#include <string>

#include "platform/Log.h"

namespace engine {
namespace {

ExceptionReporter& Reporter() {
    static ExceptionReporter* reporter = new ExceptionReporter();
    return *reporter;
}

bool reporting = false;  // A failure inside the reporter must not call the reporter again.

void LogFailure(const std::exception* e, std::string_view context) noexcept {
    try {
        std::string line = "Exception in ";
        line += context;
        line += ": ";
        line += e != nullptr ? e->what() : "unknown exception";
        platform::Log::Write(platform::LogLevel::Error, line);
    } catch (...) {
        // Nothing is left to tell: the log itself failed.
    }
}

}  // namespace

void SetExceptionReporter(ExceptionReporter reporter) {
    Reporter() = std::move(reporter);
}

void ReportException(const std::exception* e, std::string_view context) noexcept {
    if (reporting || !Reporter()) {
        LogFailure(e, context);
        return;
    }
    reporting = true;
    try {
        Reporter()(e, context);
    } catch (const std::exception& inner) {
        LogFailure(e, context);
        LogFailure(&inner, "the exception reporter");
    } catch (...) {
        LogFailure(e, context);
        LogFailure(nullptr, "the exception reporter");
    }
    reporting = false;
}

}  // namespace engine
