// The simulated crash reporter: log lines (breadcrumbs), non-fatal exception reports and a collection
// switch. Keeps what it was sent for tests and appends it as JSON lines to "crash_reports.jsonl" in the
// data folder.
#pragma once

#include <string>
#include <vector>

namespace platform {

class CrashReporter {
  public:
    // One exception of a report: its type and message; a report lists the outermost one first, then each
    // inner exception in turn.
    struct ExceptionInfo {
        std::string type;
        std::string message;
    };
    struct Report {
        std::vector<ExceptionInfo> chain;
    };

    static CrashReporter& Instance();

    // Both throw when a test asked them to fail.
    void Log(const std::string& line);
    void RecordException(const Report& report);
    void SetCrashlyticsCollectionEnabled(bool enabled);

    // What tests read.
    std::vector<std::string> Logs() const;
    std::vector<Report> Reports() const;
    bool IsCollectionEnabled() const;
    static std::string FileName() { return "crash_reports.jsonl"; }

    void SetFailForTest(bool fail);
    static void ResetForTest();

  private:
    CrashReporter() = default;
};

}  // namespace platform
