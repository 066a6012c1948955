// The simulated services SDK behind the analytics front: the dependency check its three services (analytics,
// crash reporter, remote configuration) wait for, and the queue on which the SDK hands back its asynchronous
// answers. The answers run only when the game dispatches them, which it does on its main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class AnalyticsApp {
  public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther,
    };
    static std::string_view StatusName(DependencyStatus status);

    // Starts the check; onDone gets the answer at a later DispatchPending. The answer is the setting
    // "simAnalyticsDependencyStatus" (a status name, default "Available"; an unknown name answers
    // UnavailableOther), unless a test fixed one. Throws when a test asked it to.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone);
    // The default app object, once a check answered Available; null before.
    static const AnalyticsApp* DefaultInstance();

    // Queues an answer of one of the SDK's services.
    static void Post(std::function<void()> answer);
    // Runs the answers queued so far (answers they queue wait for the next call). Called by the analytics
    // front every frame.
    static void DispatchPending();
    static std::size_t PendingCount();

    // Appends one JSON line to a file in the data folder; failures go to the device log. A file that would
    // pass kMaxJsonLinesBytes becomes "<name>.1" first (one older copy, as the log keeps). The line is in
    // the file (one write(2), O_APPEND) on return; the file stays open for the next line, and is opened
    // again when the data folder changes or the file was removed or replaced meanwhile.
    static constexpr std::uintmax_t kMaxJsonLinesBytes = 1u << 20;
    static void AppendJsonLine(std::string_view fileName, const std::string& jsonLine);
    // Closes the files kept open (the next line opens its file again).
    static void CloseJsonLineFiles();

    // Tests.
    static int CheckCount();
    static void SetDependencyStatusForTest(DependencyStatus status);
    static void SetThrowOnCheckForTest(bool fail);
    static void ResetForTest();

  private:
    AnalyticsApp() = default;
};

}  // namespace platform
