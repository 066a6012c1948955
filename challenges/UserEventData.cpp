// The current event record's reset and the start-up rewrite of its older format.
#include "challenges/UserEventData.h"

#include <string>

#include "challenges/EventMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/AsciiText.h"
#include "platform/Culture.h"

namespace {

// The enumeration's names, as the older record format wrote its first field.
constexpr const char* kEventIdNames[EventMgr::EVENT_COUNT] = {
    "NONE",        "ZODIAC",   "MASTER",     "LUNAR_NEW_YEAR", "LOVE",    "CIRCUS",   "SPRING",    "SPORTS",
    "EARTH",       "JURASSIC", "MEDIEVAL",   "DRAGON",         "SUMMER",  "JULY_4TH", "WONDERS",   "SPACE",
    "FAIRY_TALES", "PETS",     "PREHISTORY", "FUTURE",         "AUTUMN",  "FOOD",     "HALLOWEEN", "MUSIC",
    "BIRTHDAY",    "METEOR",   "OCEAN",      "WINTER",         "NEW_YEAR"};

}  // namespace

void UserEventData::Reset() {
    TavrinPrefs::DeleteKey(SP_EVENT_DATA);
    instance.reset();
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

UserEventData& UserEventData::AddLevelFinished(int levelId, int scoreToAdd, int starsToAdd, int difficulty) {
    if (Id <= 0)
        return *this;
    Tavrin::LogD(TAG, "AddLevelFinished: level " + std::to_string(levelId) + " score " +
                          std::to_string(scoreToAdd) + " stars " + std::to_string(starsToAdd) +
                          " difficulty " + std::to_string(difficulty) + " waits for the event levels.");
    return *this;
}

void UserEventData::SaveEventData() {
    const std::string record = std::to_string(Id) + "|" + std::to_string(LevelsCompleted) + "|" +
                               std::to_string(Stars) + "|" + std::to_string(Score) + "|" +
                               (HasTicket ? "1" : "0") + "|" + (IsCompleted ? "1" : "0");
    TavrinPrefs::SetString(SP_EVENT_DATA, record, true);
}

void UserEventData::ResetForTest() {
    instance.reset();  // Only the record in memory: the store stays.
}

namespace {
const bool kRunStateRegistered = RunState::Register(&UserEventData::ResetForTest);
}  // namespace
