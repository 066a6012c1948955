// The one guarded boundary: everything the engine calls (hooks, routine steps, listeners, presses,
// tween and network callbacks) runs through Guarded, and whatever escapes goes to one reporting hook.
#pragma once

#include <exception>
#include <functional>
#include <string_view>
#include <utility>

namespace engine {

// e is null when what escaped was not a std::exception. context names the boundary ("Update of Board").
using ExceptionReporter = std::function<void(const std::exception* e, std::string_view context)>;

// Set once by the game at start-up (core installs Tavrin::HandleException); an empty function restores
// the default, which writes the failure to the device log at error level.
void SetExceptionReporter(ExceptionReporter reporter);

// Hands a failure to the reporting hook. Never throws: a reporter that throws, or a failure reported
// while the reporter runs, falls back to the device log.
void ReportException(const std::exception* e, std::string_view context) noexcept;

// Runs fn; returns false when something escaped it (already reported). The caller goes on either way.
template <class F>
bool Guarded(std::string_view context, F&& fn) noexcept {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        ReportException(&e, context);
    } catch (...) {
        ReportException(nullptr, context);
    }
    return false;
}

}  // namespace engine
