// The audit log of rejected event scores, kept in the user data file. What stands so far is the part the
// support mail reads; the entries are written by the event score checks when they come.
#pragma once

#include <optional>
#include <string>

class EventCompetitiveAuditLog {
  public:
    EventCompetitiveAuditLog() = delete;

    // "CompetitiveAudit: " followed by the stored row exactly as it lies in the file (still enciphered);
    // none when the row is missing or empty.
    static std::optional<std::string> BuildSupportSection();
};
