// The current event record: the stored summary and the start-up rewrite of its older format.
#include "challenges/UserEventData.h"

#include <string>
#include <vector>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "platform/AsciiText.h"
#include "platform/Culture.h"

namespace {

std::optional<UserEventData> instance;  // The record of the run; dropped when the stored one is rewritten.

// The enumeration's names, as the older record format wrote its first field.
constexpr const char* kEventIdNames[EventMgr::EVENT_COUNT] = {
    "NONE",        "ZODIAC",   "MASTER",     "LUNAR_NEW_YEAR", "LOVE",    "CIRCUS",   "SPRING",    "SPORTS",
    "EARTH",       "JURASSIC", "MEDIEVAL",   "DRAGON",         "SUMMER",  "JULY_4TH", "WONDERS",   "SPACE",
    "FAIRY_TALES", "PETS",     "PREHISTORY", "FUTURE",         "AUTUMN",  "FOOD",     "HALLOWEEN", "MUSIC",
    "BIRTHDAY",    "METEOR",   "OCEAN",      "WINTER",         "NEW_YEAR"};

std::optional<int> ParseField(const std::vector<std::string>& fields, std::size_t index) {
    if (index >= fields.size())
        return std::nullopt;
    return platform::Culture::Invariant().ParseInt(fields[index]);
}

bool ParseFlag(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() && platform::AsciiText::EqualsIgnoringCase(fields[index], "true");
}

}  // namespace

UserEventData& UserEventData::Instance() {
    EventMgr* current = EventMgr::Instance();
    const bool hasEvent = current != nullptr && current->GetId() != EventMgr::EventId::NONE;
    if (instance && (!hasEvent || (instance->Id == current->GetId() && instance->Year == current->GetYear())))
        return *instance;

    UserEventData record;
    const std::vector<std::string> fields =
        TavrinTools::String2ArrayString(TavrinPrefs::GetString(SP_EVENT_DATA, ""), '|')
            .value_or(std::vector<std::string>{});
    const int storedId = ParseField(fields, 0).value_or(0);
    if (!hasEvent || storedId == static_cast<int>(current->GetId())) {
        record.Id = static_cast<EventMgr::EventId>(storedId);
        record.LevelsCompleted = ParseField(fields, 1).value_or(0);
        record.Stars = ParseField(fields, 2).value_or(0);
        record.IsCompleted = ParseFlag(fields, 5);
    }
    if (hasEvent) {
        record.Id = current->GetId();
        record.Year = current->GetYear();
    }
    instance = record;
    return *instance;
}

bool UserEventData::MigrateLegacyCurrentEventDataFormatIfNeeded() {
    const std::string stored = TavrinPrefs::GetString(SP_EVENT_DATA, "");
    if (stored.empty())
        return false;
    const std::size_t bar = stored.find('|');
    const std::string token = stored.substr(0, bar);
    if (token.empty() || platform::Culture::Invariant().ParseInt(token))
        return false;
    for (int id = 0; id < EventMgr::EVENT_COUNT; ++id) {
        if (!platform::AsciiText::EqualsIgnoringCase(token, kEventIdNames[id]))
            continue;
        std::string rewritten = std::to_string(id);
        if (bar != std::string::npos)
            rewritten.append(stored, bar, std::string::npos);
        TavrinPrefs::SetString(SP_EVENT_DATA, rewritten, true);
        Tavrin::LogD(TAG, "Migrated legacy current event data format: " + stored + " -> " + rewritten);
        instance.reset();
        return true;
    }
    Tavrin::LogW(TAG, "Legacy current event data has unknown EventId token: '" + token + "'");
    return false;
}
