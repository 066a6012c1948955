// The audit log of rejected event scores: its store in row 6, the pending entries and the support section.
#include "challenges/EventCompetitiveAuditLog.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>
#include <algorithm>

#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/UserData.h"

namespace {

// Keeps rejected event scores as one JSON object in a user data row, mirrored by a list in memory.
// The first use of Store reads the row; later uses share that cached list, and Save writes it back
// whole. An entry is added, copied out by GetPendingEntriesForEvent while unsent, then flagged by
// MarkEntriesAsSent, which finds it by entryId. BuildSupportSection bypasses the cache and reads
// the row itself.
constexpr UserData::RowData kRow = UserData::RowData::EVENT_COMPETITIVE_AUDIT;

// The member names must match those FromJson reads: a name that differs on one side raises no
// error, the field just comes back as its default.
nlohmann::ordered_json ToJson(const EventCompetitiveAuditEntry& e) {
    return {{"entryId", e.entryId},
            {"eventId", e.eventId},
            {"eventYear", e.eventYear},
            {"levelId", e.levelId},
            {"difficulty", e.difficulty},
            {"reportedScore", e.reportedScore},
            {"reconstructedScore", e.reconstructedScore},
            {"leaderboardScore", e.leaderboardScore},
            {"finalLives", e.finalLives},
            {"mistakes", e.mistakes},
            {"boosterPct", e.boosterPct},
            {"emptyCellsAtStart", e.emptyCellsAtStart},
            {"manualCompletedCells", e.manualCompletedCells},
            {"hintCellsUsed", e.hintCellsUsed},
            {"autocompleteCellsFilled", e.autocompleteCellsFilled},
            {"activeSeconds", e.activeSeconds},
            {"discardReason", e.discardReason},
            {"timestampMillis", e.timestampMillis},
            {"sentToServer", e.sentToServer},
            {"appVersion", e.appVersion}};
}

// Members missing from an older row keep their defaults.
EventCompetitiveAuditEntry FromJson(const nlohmann::ordered_json& j) {
    EventCompetitiveAuditEntry e;
    // An item that is no object gives an all-default entry; value() would throw on it, and Store
    // would then drop the whole list.
    if (!j.is_object())
        return e;
    // The default covers only an absent member. One of the wrong type, such as text for eventId,
    // throws and ends in Store's catch.
    e.entryId = j.value("entryId", std::string());
    e.eventId = j.value("eventId", 0);
    e.eventYear = j.value("eventYear", 0);
    e.levelId = j.value("levelId", 0);
    e.difficulty = j.value("difficulty", 0);
    e.reportedScore = j.value("reportedScore", 0);
    e.reconstructedScore = j.value("reconstructedScore", 0);
    e.leaderboardScore = j.value("leaderboardScore", 0);
    e.finalLives = j.value("finalLives", 0);
    e.mistakes = j.value("mistakes", 0);
    e.boosterPct = j.value("boosterPct", 0.0f);
    e.emptyCellsAtStart = j.value("emptyCellsAtStart", 0);
    e.manualCompletedCells = j.value("manualCompletedCells", 0);
    e.hintCellsUsed = j.value("hintCellsUsed", 0);
    e.autocompleteCellsFilled = j.value("autocompleteCellsFilled", 0);
    e.activeSeconds = j.value("activeSeconds", 0);
    e.discardReason = j.value("discardReason", std::string());
    // The default's type sets the type read: a plain 0 would read the milliseconds as an int and
    // cut them.
    e.timestampMillis = j.value("timestampMillis", std::int64_t{0});
    e.sentToServer = j.value("sentToServer", false);
    e.appVersion = j.value("appVersion", 0);
    return e;
}

}  // namespace

std::string EventCompetitiveAuditLog::ToJsonArray(const std::vector<EventCompetitiveAuditEntry>& entries) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const EventCompetitiveAuditEntry& entry : entries)
        list.push_back(ToJson(entry));
    return list.dump();
}

std::string EventCompetitiveAuditLog::MakeEntryId(const EventCompetitiveAuditEntry& entry) {
    // Year 2024, event 3, level 152 and time 1700000000000 give 2024 03 00000152 1700000000000,
    // without the spaces. The widths are minimums, so longer numbers are not cut.
    return fmt::format("{0}{1:02}{2:08}{3}", entry.eventYear, entry.eventId, entry.levelId,
                       entry.timestampMillis);
}

// Fills only what is missing, so repeated calls change nothing and an id, once given, stays.
void EventCompetitiveAuditLog::Normalize(EventCompetitiveAuditEntry& entry) {
    if (entry.entryId.empty())
        entry.entryId = MakeEntryId(entry);
    if (entry.appVersion <= 0)
        entry.appVersion = Tavrin::TVR_VERSION_CODE;
}

EventCompetitiveAuditStore& EventCompetitiveAuditLog::Store() {
    if (cachedStore)
        return *cachedStore;
    // Set before the read, so a missing, empty or damaged row leaves an empty list that counts as
    // loaded and is not read again until the cache is reset.
    cachedStore.emplace();
    const std::optional<std::string> raw = UserData::ReadData(kRow, true);
    if (!raw || raw->empty())
        return *cachedStore;
    try {
        const nlohmann::ordered_json root = nlohmann::ordered_json::parse(*raw);
        // Valid JSON without an "entries" array is taken as an empty log, with no report.
        if (root.is_object() && root.contains("entries") && root.at("entries").is_array()) {
            for (const nlohmann::ordered_json& item : root.at("entries")) {
                EventCompetitiveAuditEntry entry = FromJson(item);
                Normalize(entry);
                cachedStore->entries.push_back(std::move(entry));
            }
        }
    } catch (...) {
        // The damaged row stays until the next save replaces it.
        Tavrin::HandleException(std::current_exception(),
                                "LoadStore EVENT_COMPETITIVE_AUDIT rawData: " + *raw);
        // Drops the entries read before the failure: if the third item throws, two are already in
        // the list.
        cachedStore->entries.clear();
    }
    return *cachedStore;
}

void EventCompetitiveAuditLog::Save() {
    EventCompetitiveAuditStore& store = Store();
    // An empty log has no row at all, rather than a row with an empty list.
    if (store.entries.empty()) {
        UserData::DeleteData(kRow);
        return;
    }
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (EventCompetitiveAuditEntry& entry : store.entries) {
        // Works on the cached entry itself, so memory and row hold the same id.
        Normalize(entry);
        entries.push_back(ToJson(entry));
    }
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["entries"] = std::move(entries);
    UserData::SaveData(root.dump(), kRow, true);
}

void EventCompetitiveAuditLog::AddEntry(const EventCompetitiveAuditEntry& entry) {
    EventCompetitiveAuditStore& store = Store();
    EventCompetitiveAuditEntry added = entry;
    Normalize(added);
    store.entries.push_back(std::move(added));
    // A loop, since the row read may already be over the limit: 27 stored entries plus this one
    // lose the three oldest, sent or not.
    while (store.entries.size() > static_cast<std::size_t>(MAX_ENTRIES))
        store.entries.erase(store.entries.begin());
    Save();
}

std::vector<EventCompetitiveAuditEntry> EventCompetitiveAuditLog::GetPendingEntriesForEvent(int eventId,
                                                                                            int eventYear) {
    std::vector<EventCompetitiveAuditEntry> pending;
    for (EventCompetitiveAuditEntry& entry : Store().entries) {
        // The id is fixed in the cache before the copy is made, so the ids handed out are found
        // again by MarkEntriesAsSent.
        Normalize(entry);
        if (entry.eventId == eventId && entry.eventYear == eventYear && !entry.sentToServer)
            pending.push_back(entry);
    }
    return pending;
}

void EventCompetitiveAuditLog::MarkEntriesAsSent(const std::vector<std::string>& entryIds) {
    if (entryIds.empty())
        return;
    bool changed = false;
    for (EventCompetitiveAuditEntry& entry : Store().entries) {
        Normalize(entry);
        // Entries already sent are skipped, so confirming the same ids twice does not save again.
        if (entry.sentToServer ||
            std::find(entryIds.begin(), entryIds.end(), entry.entryId) == entryIds.end())
            continue;
        entry.sentToServer = true;
        changed = true;
    }
    if (changed)
        Save();
}

std::optional<std::string> EventCompetitiveAuditLog::BuildSupportSection() {
    const std::optional<std::string> row = UserData::ReadData(kRow, false);
    if (!row || row->empty())
        return std::nullopt;
    return "CompetitiveAudit: " + *row;
}

void EventCompetitiveAuditLog::ResetForTest() {
    // Only the memory is cleared; the row stays and is read at the next use.
    cachedStore.reset();
}

namespace {
// The constant exists for its initialiser, which registers the reset while the program's statics
// are set up.
const bool kRunStateRegistered = RunState::Register(&EventCompetitiveAuditLog::ResetForTest);
}  // namespace
