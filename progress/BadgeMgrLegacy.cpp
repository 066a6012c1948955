// The badge record and the coin badges from the previous version's balance.
#include <string>
#include <vector>

#include "challenges/EventMgr.h"
#include "challenges/UserEventHistory.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "progress/BadgeMgr.h"
#include "progress/GemsHelper.h"
#include "progress/UserMgr.h"

namespace {

// Keeps the badge record, a version followed by one number per badge, as text joined by '|' in the
// preference store and as a vector in memory. Loading either parses the stored text or builds a
// first record from the coin balance and the event history, then settles the conflict between the
// two coin badges. Queries combine record cells with live rules, depending on the badge. The grant
// from an earlier balance loads the record first and clears the coin mode last, because the rules
// before it still read that mode.
constexpr const char* kTag = "kvx.asgm_BM";
constexpr int kRecordLength = BadgeMgr::BADGE_COUNT + 1;
constexpr std::size_t kMaxRecordText = 45;
constexpr const char* kYearsAdvanceKey =
    "kvx.asgm_BM_003";  // Years reached by an anniversary, not yet shown.

// The record in memory, loaded once per run (or again when forced).
std::vector<int> badgesCache;
bool badgesLoaded = false;

// Slot 0 holds the version, so Transmutation with id 4 sits in slot 5.
int Cell(BadgeMgr::BadgeId id) {
    return static_cast<int>(id) + 1;
}

// Gives a record the fixed length: missing cells become 0 and surplus ones are cut. A version of 0
// is replaced, so an empty vector becomes 1|0|0|0|0|0|0.
std::vector<int> FitRecord(std::vector<int> record) {
    record.resize(kRecordLength, 0);
    if (record[0] == 0)
        record[0] = BadgeMgr::RECORD_VERSION;
    return record;
}

// Legacy coin mode with more than the wallet's cap of coins.
bool GoldLegacyRuleHolds() {
    return GemsHelper::IsLegacyMode() && UserMgr::GetCoins() > GemsHelper::GetMaxGems();
}

void SaveBadgesCache(const std::vector<int>& data, bool markSync) {
    const std::string text = TavrinTools::ArrayInt2String(data, '|');
    // The length check only logs; a text above the limit is still stored whole.
    if (text.size() > kMaxRecordText) {
        Tavrin::LogE(kTag, "Badge record is " + std::to_string(text.size()) +
                               " characters, above the limit of " + std::to_string(kMaxRecordText) +
                               "; the record's schema needs an update.");
    }
    TavrinPrefs::SetString(BadgeMgr::SP_BADGES, text, true);
    if (markSync)
        TavrinPrefs::SetBool(BadgeMgr::SP_BADGES_TO_SYNC, true, true);
    else
        TavrinPrefs::DeleteKey(BadgeMgr::SP_BADGES_TO_SYNC);
    badgesCache = data;
}

}  // namespace

void BadgeMgr::EnsureBadgesLoaded(bool forceReload) {
    if (badgesLoaded && !forceReload)
        return;
    const std::string stored = TavrinPrefs::GetString(SP_BADGES, "");
    if (stored.empty()) {
        // Built from what the player holds now. Years of play need the account's creation date, which
        // the player record does not keep yet: 0 until it does.
        std::vector<int> record(kRecordLength, 0);
        record[0] = RECORD_VERSION;
        record[Cell(BadgeId::GoldLegacy)] = GoldLegacyRuleHolds() ? UserMgr::GetCoins() : 0;
        // While the flag is down HasBadge judges by live rules alone and does not index the vector
        // cleared here.
        badgesLoaded = false;
        badgesCache.clear();
        record[Cell(BadgeId::EventFirst)] = HasBadge(BadgeId::EventFirst) ? 1 : 0;
        // Needs the gold cell filled in above: a player with gold coins cannot get this badge too.
        record[Cell(BadgeId::Transmutation)] =
            record[Cell(BadgeId::GoldLegacy)] == 0 && !GemsHelper::IsLegacyMode() && UserMgr::GetCoins() > 0
                ? 1
                : 0;
        SaveBadgesCache(record, true);
    } else {
        badgesCache = FitRecord(TavrinTools::String2ArrayInt(stored, '|').value_or(std::vector<int>{}));
    }
    // The two coin badges exclude each other and gold wins: 1|0|75|0|0|1|0 becomes 1|0|75|0|0|0|0
    // and is marked for upload.
    if (badgesCache[Cell(BadgeId::GoldLegacy)] > 0 && badgesCache[Cell(BadgeId::Transmutation)] > 0) {
        badgesCache[Cell(BadgeId::Transmutation)] = 0;
        SaveBadgesCache(badgesCache, true);
    }
    badgesLoaded = true;
}

bool BadgeMgr::HasBadge(BadgeId id) {
    switch (id) {
        case BadgeId::Years:
            return false;  // Years of play need the account's creation date (not kept yet).
        case BadgeId::GoldLegacy:
            // The stored cell keeps the badge after the coin mode is cleared, when the live rule
            // no longer holds.
            return (badgesLoaded && badgesCache[Cell(id)] > 0) || GoldLegacyRuleHolds();
        case BadgeId::DailyFirst:
            return false;  // Needs the daily-challenge trophy record (not kept yet).
        case BadgeId::EventFirst:
            // Answered from the event history, not from the record's cell, so it does not depend
            // on the record being loaded.
            return UserEventHistory::IsEventCompleted(2023, static_cast<int>(EventMgr::EventId::HALLOWEEN));
        case BadgeId::Transmutation:
            if (badgesLoaded) {
                if (badgesCache[Cell(BadgeId::GoldLegacy)] > 0)
                    return false;
                if (badgesCache[Cell(id)] > 0)
                    return true;
            }
            if (GoldLegacyRuleHolds())
                return false;
            return !GemsHelper::IsLegacyMode() && UserMgr::GetCoins() > 0;
        case BadgeId::Beta:
            return badgesLoaded && badgesCache[Cell(id)] > 0;
    }
    return false;
}

void BadgeMgr::GrantLegacyBadgesFromCoins(int coins) {
    EnsureBadgesLoaded(false);
    // The changes are made on a copy. The two references below point into it, so it must not be
    // resized while they are in use.
    std::vector<int> record = FitRecord(badgesCache);
    const bool legacy = GemsHelper::IsLegacyMode();
    bool changed = false;
    int& gold = record[Cell(BadgeId::GoldLegacy)];
    int& transmutation = record[Cell(BadgeId::Transmutation)];
    if (coins > GemsHelper::GetMaxGems() && (coins >= 60 || legacy)) {
        // The gold cell only grows here: with 75 stored, a balance of 70 changes nothing.
        if (coins > gold) {
            gold = coins;
            changed = true;
        }
        if (transmutation != 0) {
            transmutation = 0;
            changed = true;
        }
    }
    // A small balance outside legacy mode earns the other badge, but only when neither coin cell
    // is set: 20 coins with both at 0 sets it to 1.
    if (!changed && !legacy && coins > 0 && coins < 60 && gold == 0 && transmutation == 0) {
        transmutation = 1;
        changed = true;
    }
    if (changed)
        SaveBadgesCache(record, true);
    GemsHelper::ClearCoinMode();
    TavrinPrefs::Save();
}

void BadgeMgr::ClearLocalState() {
    // Memory and keys go together; the next load then finds no text and builds a new record.
    badgesCache.clear();
    badgesLoaded = false;
    TavrinPrefs::DeleteKeys({SP_BADGES, SP_BADGES_TO_SYNC, SP_YEARS_ADVANCE});
}
