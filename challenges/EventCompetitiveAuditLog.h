// The audit log of rejected event scores: the last 25 event-level completions the plausibility check
// refused, with every count it decided on, kept in row 6 of the user data file and uploaded once with the
// next synchronisation of their event. Progress data (saved at each change); static, main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One rejected completion; the JSON member names are the field names.
struct EventCompetitiveAuditEntry {
    std::string entryId;  // Empty until normalised: year, event id, level id and completion time.
    int eventId = 0;
    int eventYear = 0;
    int levelId = 0;
    int difficulty = 0;
    int reportedScore = 0;
    int reconstructedScore = 0;
    int leaderboardScore = 0;
    int finalLives = 0;
    int mistakes = 0;
    float boosterPct = 0.0f;
    int emptyCellsAtStart = 0;
    int manualCompletedCells = 0;
    int hintCellsUsed = 0;
    int autocompleteCellsFilled = 0;
    int activeSeconds = 0;
    std::string discardReason;
    std::int64_t timestampMillis = 0;
    bool sentToServer = false;
    int appVersion = 0;  // 0 or less until normalised.
};

// The stored log, oldest first.
struct EventCompetitiveAuditStore {
    std::vector<EventCompetitiveAuditEntry> entries;
};

class EventCompetitiveAuditLog {
  public:
    EventCompetitiveAuditLog() = delete;

    static constexpr int MAX_ENTRIES = 25;

    // Appends the entry (the oldest go past 25) and saves.
    static void AddEntry(const EventCompetitiveAuditEntry& entry);
    // Copies of the unsent entries of that event and year, oldest first.
    static std::vector<EventCompetitiveAuditEntry> GetPendingEntriesForEvent(int eventId, int eventYear);
    // Marks the entries with those ids as sent; saves only when one changed.
    static void MarkEntriesAsSent(const std::vector<std::string>& entryIds);

    // "CompetitiveAudit: " followed by the stored row exactly as it lies in the file (still enciphered);
    // none when the row is missing or empty.
    static std::optional<std::string> BuildSupportSection();

    // The entries as one JSON array, each written by field name as the row stores it (the event upload's
    // p09).
    static std::string ToJsonArray(const std::vector<EventCompetitiveAuditEntry>& entries);

    // "{year}{event id:D2}{level id:D8}{timestamp}".
    static std::string MakeEntryId(const EventCompetitiveAuditEntry& entry);
    // Forgets the store read from the row, so the next use reads it again (a player reset).
    static void ForgetCachedStore() { cachedStore.reset(); }
    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    static EventCompetitiveAuditStore& Store();
    static void Normalize(EventCompetitiveAuditEntry& entry);
    static void Save();

    static inline std::optional<EventCompetitiveAuditStore> cachedStore;
};
