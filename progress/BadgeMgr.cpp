// The badge record: who holds which badge, loading, storing, the server merge, the grants and the texts.
#include "progress/BadgeMgr.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>

#include "challenges/DailyChallengeMgr.h"
#include "challenges/EventMgr.h"
#include "challenges/UserDCMgr.h"
#include "challenges/UserEventHistory.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "engine/ui/Resources.h"
#include "platform/AsciiText.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Format.h"
#include "platform/Localization.h"
#include "progress/GemsHelper.h"
#include "progress/UserMgr.h"

namespace {

using BadgeId = BadgeMgr::BadgeId;

// Keeps the player's badges as a list of integers: a version in cell 0, then one value per badge.
// EnsureBadgesLoaded comes first in the queries, the merge and the grants; it reads the stored
// text or builds a record from the player's live state. Changes go through SaveBadgesCache, which
// stores the text, sets or clears the upload flag and replaces the cache. SyncBadges merges a
// server record cell by cell, and GetBadgeData turns a held badge into what the profile displays.
constexpr int kGoldFromCoins = 60;  // A balance this high earns golden legacy in either coin mode.
constexpr int kFiveYears = 5;       // The last years picture.

// Cell 0 holds the record version, so a badge sits one place past its id: id 3 is in cell 4.
std::size_t Cell(BadgeId id) {
    return static_cast<std::size_t>(id) + 1;
}

// Guards the text table and the sprite path against an id cast from an outside number.
bool IsKnown(BadgeId id) {
    const int value = static_cast<int>(id);
    return value >= 0 && value < BadgeMgr::BADGE_COUNT;
}

struct BadgeTexts {
    const char* titleKey;
    const char* titleFallback;
    const char* descriptionKey;
    const char* descriptionFallback;
};

// Rows are picked by the id's number, so their order must follow the BadgeId enum.
constexpr std::array<BadgeTexts, BadgeMgr::BADGE_COUNT> kTexts = {{
    {"Badges/Years/Title", "Years of Dedication", "Badges/Years/Description",
     "Time, focus, and persistence shaped this journey.\nEvery year played becomes part of a lasting "
     "legacy."},
    {"Badges/GoldLegacy/Title", "Golden Legacy", "Badges/GoldLegacy/Description",
     "From a time when gold was plentiful and rewards were generous.\nA mark of those who played during the "
     "golden era."},
    {"Badges/DailyFirst/Title", "First Daily Challenge", "Badges/DailyFirst/Description",
     "Completed during the very first Daily Challenge.\nPresent from the start."},
    {"Badges/EventFirst/Title", "First Event", "Badges/EventFirst/Description",
     "Completed during the game\xE2\x80\x99s very first event.\nA witness to the beginning."},
    {"Badges/Transmutation/Title", "The Transmutation", "Badges/Transmutation/Description",
     "An alchemical mystery that turned gold into gems.\nA secret known by the few."},
    {"Badges/Beta/Title", "Beta Pioneer", "Badges/Beta/Description",
     "Chose the path before it was fully paved.\nWalked into the unknown."},
}};
static_assert(kTexts.size() == BadgeMgr::BADGE_COUNT, "One text row per badge.");

// The date the years are counted on: the server zone's, else the device's local one.
platform::CivilTime Today() {
    // Zero stands for no server date; a zone time of zero or less also falls through to the device
    // clock.
    std::int64_t wallClock = 0;
    if (Tavrin::GetServerTime() > 0)
        wallClock = Tavrin::GetServerTimeByTZ();
    if (wallClock <= 0)
        wallClock = platform::DeviceClock::ToLocalWallClockMs(platform::DeviceClock::NowUtcMs());
    return platform::CivilTime::FromUnixMs(wallClock);
}

}  // namespace

// Record.

std::vector<int> BadgeMgr::FitRecord(std::vector<int> record) {
    // Makes a record of any length indexable by Cell: a short one is padded with zeros, which read
    // as badges not held, and a longer one loses its tail.
    record.resize(RECORD_LENGTH, 0);
    // A missing or zero version is taken as the current one.
    if (record[0] == 0)
        record[0] = RECORD_VERSION;
    return record;
}

// The balance must be strictly above the gem maximum; a balance equal to it does not count.
bool BadgeMgr::GoldLegacyRuleHolds() {
    return GemsHelper::IsLegacyMode() && UserMgr::GetCoins() > GemsHelper::GetMaxGems();
}

// Off is stored as a missing key, which GetBadgesToSync reads as false. Turning it on does not
// save by itself, so the caller must follow with a save.
void BadgeMgr::SetBadgesToSyncFlag(bool value) {
    if (value)
        TavrinPrefs::SetBool(SP_BADGES_TO_SYNC, true, false);
    else
        TavrinPrefs::DeleteKey(SP_BADGES_TO_SYNC);
}

void BadgeMgr::SaveBadgesCache(const std::vector<int>& data, bool markSync) {
    const std::string text = TavrinTools::ArrayInt2String(data, '|');
    // An oversized record is only reported; it is still stored below.
    if (text.size() > MAX_RECORD_TEXT) {
        Tavrin::LogE(TAG, "Badge record is " + std::to_string(text.size()) +
                              " characters, above the limit of " + std::to_string(MAX_RECORD_TEXT) +
                              "; the record's schema needs an update.");
    }
    // The flag first: the record's save below writes both.
    SetBadgesToSyncFlag(markSync);
    TavrinPrefs::SetString(SP_BADGES, text, true);
    // The cache changes only after the store call returned. The load passes badgesCache itself as
    // data, which makes this a harmless self-assignment.
    badgesCache = data;
}

// Years, the first daily and the first event are worked out from live data, beta comes from the
// record alone, and the two coin badges mix both. Callers load the record first, except
// BuildRecordFromPlayer, which relies on it being unloaded.
bool BadgeMgr::EvaluateBadge(BadgeId id) {
    const bool loaded = badgesLoaded && badgesCache.size() == static_cast<std::size_t>(RECORD_LENGTH);
    switch (id) {
        case BadgeId::Years:
            return GetYearsPlayed() > 0;
        case BadgeId::GoldLegacy:
            // Either source is enough: a positive cell keeps the badge after the coin mode is
            // cleared and the live rule stops holding.
            return (loaded && badgesCache[Cell(id)] > 0) || GoldLegacyRuleHolds();
        case BadgeId::DailyFirst:
            return UserDCMgr::GetDailyChallengeTrophyData(DailyChallengeMgr::YEAR_ZERO,
                                                          DailyChallengeMgr::MONTH_ZERO)[0] == 1;
        case BadgeId::EventFirst:
            return UserEventHistory::IsEventCompleted(2023, static_cast<int>(EventMgr::EventId::HALLOWEEN));
        case BadgeId::Transmutation:
            // A loaded record has decided the coin badges (built from the player, or granted from the
            // previous version's coins before the coin mode was cleared): the live rule would read the
            // cleared coin mode and give a badge the record denies.
            if (loaded)
                return badgesCache[Cell(BadgeId::GoldLegacy)] <= 0 && badgesCache[Cell(id)] > 0;
            // Without a loaded record the coin badges still exclude each other, and golden legacy
            // wins.
            if (GoldLegacyRuleHolds())
                return false;
            return !GemsHelper::IsLegacyMode() && UserMgr::GetCoins() > 0;
        case BadgeId::Beta:
            return loaded && badgesCache[Cell(id)] > 0;
    }
    return false;
}

std::vector<int> BadgeMgr::BuildRecordFromPlayer() {
    // Not loaded while this runs, so every rule reads the live state and nothing loads again.
    badgesLoaded = false;
    badgesCache.clear();
    std::vector<int> record(RECORD_LENGTH, 0);
    record[0] = RECORD_VERSION;
    record[Cell(BadgeId::Years)] = std::max(0, GetYearsPlayed());
    // This cell keeps the coin balance itself, not 1, so that GetBadgeData can show the amount;
    // any positive value means held.
    record[Cell(BadgeId::GoldLegacy)] = GoldLegacyRuleHolds() ? UserMgr::GetCoins() : 0;
    // Beta comes out as 0 here, because its rule needs a loaded record; GrantBetaBadgeIfNeeded
    // fills it afterwards.
    for (const BadgeId id : {BadgeId::DailyFirst, BadgeId::EventFirst, BadgeId::Transmutation, BadgeId::Beta})
        record[Cell(id)] = EvaluateBadge(id) ? 1 : 0;
    return record;
}

// Loads once, or again when forced, and refreshes the years on every call. Exceptions are reported
// and not passed on, so callers must cope with an empty cache, which is why several of them run it
// through FitRecord.
void BadgeMgr::EnsureBadgesLoaded(bool forceReload) {
    try {
        if (!badgesLoaded || forceReload) {
            const std::string stored = TavrinPrefs::GetString(SP_BADGES, "");
            std::optional<std::vector<int>> parsed;
            if (!stored.empty()) {
                // A parse failure is caught here so that the load goes on with parsed empty and
                // rebuilds the record from the player.
                try {
                    parsed = TavrinTools::String2ArrayInt(stored, '|');
                } catch (...) {
                    Tavrin::HandleException(std::current_exception(),
                                            "Badges.Load: stored badge record does not parse: " + stored);
                }
            }
            if (parsed) {
                badgesCache = FitRecord(std::move(*parsed));
            } else {
                // A rebuilt record is marked for upload, since the server has not seen it.
                SaveBadgesCache(BuildRecordFromPlayer(), true);
            }
            // The coin badges exclude each other and golden legacy wins: cells 75 and 1 become 75
            // and 0, and the repaired record is marked for upload.
            if (badgesCache[Cell(BadgeId::GoldLegacy)] > 0 && badgesCache[Cell(BadgeId::Transmutation)] > 0) {
                badgesCache[Cell(BadgeId::Transmutation)] = 0;
                SaveBadgesCache(badgesCache, true);
            }
            // Set only once the record is complete, so a first load that threw is tried again on
            // the next call.
            badgesLoaded = true;
        }
        // Outside the load branch on purpose: an anniversary can pass while the record is already
        // in memory.
        UpdateYearsBadgeValue();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Badges.EnsureBadgesLoaded");
    }
}

// Makes the years cell follow the live count in both directions, but announces only a rise. From 2
// to 3 stores 3 and leaves 3 for TryConsumeYearsBadgeAdvance; from 3 to 2 stores 2 and leaves no
// announcement.
void BadgeMgr::UpdateYearsBadgeValue() {
    if (badgesCache.size() != static_cast<std::size_t>(RECORD_LENGTH))
        return;
    const int years = std::max(0, GetYearsPlayed());
    const int previous = badgesCache[Cell(BadgeId::Years)];
    if (years == previous)
        return;
    // Edits a copy, so the cache keeps its old value if the save throws.
    std::vector<int> record = badgesCache;
    record[Cell(BadgeId::Years)] = years;
    SaveBadgesCache(record, true);
    if (years > previous)
        TavrinPrefs::SetInt(SP_YEARS_ADVANCE, years, true);
}

// A failure while checking counts as not holding the badge.
bool BadgeMgr::HasBadge(BadgeId id) {
    try {
        EnsureBadgesLoaded(false);
        return EvaluateBadge(id);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Badges.HasBadge");
        return false;
    }
}

// Forgets the record in memory and in storage, with its upload flag and pending years
// announcement. The next load finds no text and builds a record from whoever is the player by
// then.
void BadgeMgr::ClearLocalState() {
    badgesCache.clear();
    badgesLoaded = false;
    TavrinPrefs::DeleteKeys({SP_BADGES, SP_BADGES_TO_SYNC, SP_YEARS_ADVANCE});
}

// Merge.

void BadgeMgr::SyncBadges(std::string_view badgesRemote) {
    // No server record is no evidence of anything, so neither the cells nor the upload flag
    // change.
    if (badgesRemote.empty())
        return;
    try {
        EnsureBadgesLoaded(false);
        std::optional<std::vector<int>> remote;
        try {
            remote = TavrinTools::String2ArrayInt(badgesRemote, '|');
        } catch (...) {
            Tavrin::HandleException(
                std::current_exception(),
                "Badges.Sync: server badge record does not parse: " + std::string(badgesRemote));
            return;
        }
        // Must come before FitRecord, which would turn a version of 0 into the current one and let
        // the record through.
        if (!remote || remote->empty() || (*remote)[0] <= 0)
            return;
        // A record from a newer version may use its cells differently, so it is refused whole and
        // the local one stays.
        if ((*remote)[0] > RECORD_VERSION) {
            Tavrin::LogE(TAG, "Badges.Sync: received DB version > app version. Remote=" +
                                  std::to_string((*remote)[0]) + " Local=" + std::to_string(RECORD_VERSION));
            return;
        }
        std::vector<int> local = FitRecord(badgesCache);
        const std::vector<int> server = FitRecord(std::move(*remote));
        bool raised = false;
        bool localHigher = false;
        // Starts past the version cell and keeps the higher value of each badge. Local 0 against
        // server 75 takes 75 and counts as raised; local 1 against server 0 keeps 1 and counts as
        // localHigher.
        for (std::size_t i = 1; i < static_cast<std::size_t>(RECORD_LENGTH); ++i) {
            if (server[i] > local[i]) {
                local[i] = server[i];
                raised = true;
            } else if (local[i] > server[i]) {
                localHigher = true;
            }
        }
        // Taken even when some local cells are higher, so a mixed result clears the upload flag.
        if (raised) {
            // What the server lacks is uploaded again only after the next local change.
            SaveBadgesCache(local, false);
            // Reloading puts the merged text through the load's own rules. A local transmutation
            // joined with a server golden legacy leaves both set, and the load then drops the
            // first; that repair, or a differing year count, sets the upload flag again.
            badgesLoaded = false;
            EnsureBadgesLoaded(true);
        } else if (localHigher) {
            // The record itself did not change, so only the flag is written, and it needs its own
            // save.
            SetBadgesToSyncFlag(true);
            TavrinPrefs::Save();
        } else {
            SetBadgesToSyncFlag(false);
        }
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Badges.Sync");
    }
}

// Reading does not clear the flag. It goes away when SyncBadges finds both sides equal or takes
// over server values, or when the local state is cleared.
std::optional<std::string> BadgeMgr::GetBadgesToSync() {
    if (!TavrinPrefs::GetBool(SP_BADGES_TO_SYNC, false))
        return std::nullopt;
    return TavrinPrefs::GetString(SP_BADGES, std::nullopt);
}

// Grants.

void BadgeMgr::GrantLegacyBadgesFromCoins(int coins) {
    // Turns a coin balance into one of the two coin badges, then clears the coin mode. Golden
    // legacy replaces transmutation, while transmutation is given only to a player with neither.
    try {
        EnsureBadgesLoaded(false);
        std::vector<int> record = FitRecord(badgesCache);
        const bool legacy = GemsHelper::IsLegacyMode();
        bool changed = false;
        int& gold = record[Cell(BadgeId::GoldLegacy)];
        int& transmutation = record[Cell(BadgeId::Transmutation)];
        // Above the gem maximum, 60 coins are enough in either mode, while a smaller balance needs
        // legacy mode. With a maximum below 45, a balance of 45 qualifies in legacy mode only.
        const bool goldRule = coins > GemsHelper::GetMaxGems() && (coins >= kGoldFromCoins || legacy);
        if (goldRule) {
            // Keeps the highest balance seen, so a repeated call with fewer coins does not lower
            // it.
            if (coins > gold) {
                gold = coins;
                changed = true;
            }
            if (transmutation != 0) {
                transmutation = 0;
                changed = true;
            }
        }
        // Outside legacy mode, 20 coins with both cells at 0 give transmutation; 60 or more never
        // reach it, and neither does a player holding golden legacy.
        if (!changed && !legacy && coins > 0 && coins < kGoldFromCoins && gold == 0 && transmutation == 0) {
            transmutation = 1;
            changed = true;
        }
        if (changed)
            SaveBadgesCache(record, true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Badges.GrantLegacyBadgesFromCoins");
    }
    // Has to come last: the load above may build a record from the coin mode, and the legacy flag
    // is read from it too.
    GemsHelper::ClearCoinMode();
}

// Writes the badge once. Later calls find the cell set and return without saving, so the upload
// flag is not raised again.
void BadgeMgr::GrantBetaBadgeIfNeeded() {
    if (!Tavrin::IsBetaBuild())
        return;
    try {
        EnsureBadgesLoaded(false);
        std::vector<int> record = FitRecord(badgesCache);
        if (record[Cell(BadgeId::Beta)] != 0)
            return;
        record[Cell(BadgeId::Beta)] = 1;
        SaveBadgesCache(record, true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Badges.GrantBetaBadgeIfNeeded");
    }
}

// Brings the stored cell in line with the live trophy data before an upload. It can also lower the
// cell from 1 to 0, and it saves only on a difference.
void BadgeMgr::RefreshDailyFirstBadgeForSync() {
    try {
        EnsureBadgesLoaded(false);
        std::vector<int> record = FitRecord(badgesCache);
        const int held = EvaluateBadge(BadgeId::DailyFirst) ? 1 : 0;
        if (record[Cell(BadgeId::DailyFirst)] == held)
            return;
        record[Cell(BadgeId::DailyFirst)] = held;
        SaveBadgesCache(record, true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Badges.RefreshDailyFirstBadgeForSync");
    }
}

// Reading erases the stored number, so each rise is reported once; a second call gives 0 and
// false.
bool BadgeMgr::TryConsumeYearsBadgeAdvance(int& years) {
    years = TavrinPrefs::GetInt(SP_YEARS_ADVANCE, 0);
    TavrinPrefs::DeleteKey(SP_YEARS_ADVANCE);
    return years > 0;
}

// Dates.

bool BadgeMgr::TryParseCreationDate(int creationDateRaw, platform::CivilTime& creationDate) {
    // The number of digits decides the layout: eight for year, month and day, six for year and
    // month.
    const std::string digits = platform::Culture::Invariant().FormatInteger(creationDateRaw);
    platform::CivilTime date;
    if (creationDateRaw < 0)
        return false;
    // 20240315 splits into year 2024, month 3 and day 15.
    if (digits.size() == 8) {
        date.year = creationDateRaw / 10000;
        date.month = creationDateRaw / 100 % 100;
        date.day = creationDateRaw % 100;
    } else if (digits.size() == 6) {
        // 202403 gives year 2024 and month 3; the missing day becomes the first of the month.
        date.year = creationDateRaw / 100;
        date.month = creationDateRaw % 100;
        date.day = 1;
    } else {
        return false;
    }
    // A month 13 or a day 32 is no date to count years from.
    if (!platform::CivilTime::IsValidDate(date.year, date.month, date.day))
        return false;
    // The output is written only on success, so a refused number leaves the caller's value as it
    // was.
    creationDate = date;
    return true;
}

int BadgeMgr::GetYearsPlayed() {
    try {
        platform::CivilTime created;
        if (!TryParseCreationDate(UserMgr::GetCreationDate(), created))
            return 0;
        const platform::CivilTime today = Today();
        int years = today.year - created.year;
        // The year is not complete before the anniversary. Created on 2021-06-15, a player has 2
        // years on 2024-06-14 and 3 a day later.
        if (today.month < created.month || (today.month == created.month && today.day < created.day))
            --years;
        // A creation date later than today would come out negative and counts as 0.
        return std::max(0, years);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Badges.GetYearsPlayed");
        return 0;
    }
}

// Takes the month from the translations and uses the culture's own abbreviation as fallback. A
// month outside 1 to 12 adds no name.
std::string BadgeMgr::GetLocalizedMonthYear(int year, int month) {
    std::string monthText;
    if (month >= 1 && month <= 12) {
        const platform::Culture* culture = platform::Culture::TryGet(
            platform::AsciiText::ToLower(platform::Localization::CurrentLanguage()));
        // A language with no matching culture borrows the current culture's month names.
        const platform::Culture& used = culture != nullptr ? *culture : platform::Culture::Current();
        monthText = platform::Localization::Translate("Common/Month/month" + std::to_string(month),
                                                      used.MonthAbbreviation(month));
    }
    return monthText + " " + platform::Culture::Current().FormatInteger(year);
}

// An unreadable creation date gives an empty text, and GetBadgeData then leaves out the "Since"
// line.
std::string BadgeMgr::GetCreationMonthText() {
    platform::CivilTime created;
    if (!TryParseCreationDate(UserMgr::GetCreationDate(), created))
        return "";
    return GetLocalizedMonthYear(created.year, created.month);
}

// Display.

engine::Sprite BadgeMgr::GetBadgeSprite(BadgeId id, int extraValue) {
    std::string path;
    if (id == BadgeId::Years) {
        // Years have one picture per year up to the fifth: 3 picks badge_01_3 and 8 picks
        // badge_01_5. Zero years leave the path empty and so give an empty sprite.
        if (extraValue > 0)
            path = "Sprites/badges/badge_01_" + std::to_string(std::min(extraValue, kFiveYears));
    } else if (IsKnown(id)) {
        // File numbers start at one and have two digits, so id 3 loads badge_04.
        path = platform::Format("Sprites/badges/badge_{0:02}", static_cast<int>(id) + 1);
    }
    if (path.empty())
        return {};
    return engine::Resources::LoadSprite(path);
}

std::string BadgeMgr::GetTitle(BadgeId id) {
    if (!IsKnown(id))
        return "";
    const BadgeTexts& texts = kTexts[static_cast<std::size_t>(id)];
    return platform::Localization::Translate(texts.titleKey, texts.titleFallback);
}

std::string BadgeMgr::GetDescription(BadgeId id) {
    if (!IsKnown(id))
        return "";
    const BadgeTexts& texts = kTexts[static_cast<std::size_t>(id)];
    return platform::Localization::Translate(texts.descriptionKey, texts.descriptionFallback);
}

// Returns a default record for a badge that is unknown or not held, so callers check HasBadge
// before using the rest.
BadgeMgr::BadgeData BadgeMgr::GetBadgeData(BadgeId id) {
    BadgeData badge;
    try {
        EnsureBadgesLoaded(false);
        if (!IsKnown(id) || !HasBadge(id))
            return badge;
        badge.HasBadge = true;
        const platform::Culture& culture = platform::Culture::Current();
        std::string data;
        bool showYearValue = false;
        std::string yearValueText;
        bool showCoinImage = false;
        switch (id) {
            case BadgeId::Years: {
                const int years = GetYearsPlayed();
                badge.BadgeSprite = GetBadgeSprite(id, years);
                badge.BadgeText = culture.FormatInteger(years);
                const std::string since = GetCreationMonthText();
                if (!since.empty()) {
                    const std::string pattern =
                        platform::Localization::Translate("Badges/Years/Data", "Since {0}");
                    // A translated pattern that cannot be formatted falls back to the English
                    // wording.
                    data = platform::TryFormat(pattern, since).value_or("Since " + since);
                }
                showYearValue = true;
                yearValueText = *badge.BadgeText;
                break;
            }
            case BadgeId::GoldLegacy: {
                // The size is checked because a failed load can leave the cache empty. With no
                // stored amount, the current coin balance is shown instead.
                const int cell = badgesCache.size() > Cell(id) ? badgesCache[Cell(id)] : 0;
                badge.BadgeSprite = GetBadgeSprite(id, 0);
                badge.BadgeText =
                    culture.FormatN0(static_cast<std::int64_t>(cell > 0 ? cell : UserMgr::GetCoins()));
                data = *badge.BadgeText;
                showCoinImage = true;
                break;
            }
            case BadgeId::DailyFirst:
                badge.BadgeSprite = GetBadgeSprite(id, 0);
                data = GetLocalizedMonthYear(DailyChallengeMgr::YEAR_ZERO, DailyChallengeMgr::MONTH_ZERO);
                break;
            case BadgeId::EventFirst:
                badge.BadgeSprite = GetBadgeSprite(id, 0);
                data = GetLocalizedMonthYear(2023, 10);
                break;
            case BadgeId::Transmutation:
                badge.BadgeSprite = GetBadgeSprite(id, 0);
                data = GetLocalizedMonthYear(2026, 3);
                break;
            case BadgeId::Beta:
                badge.BadgeSprite = GetBadgeSprite(id, 0);
                break;
        }
        // Built after the switch because it gathers what each case left in the locals; beta leaves
        // the data text empty.
        badge.DetailData = BadgeDetailData(GetTitle(id), GetDescription(id), data, badge.BadgeSprite,
                                           showYearValue, yearValueText, showCoinImage);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Badges.GetBadgeData");
    }
    return badge;
}

void BadgeMgr::ResetForTest() {
    // Clears memory only; the stored record stays and is read again on the next load.
    badgesCache.clear();
    badgesLoaded = false;
}

namespace {
// The initializer runs the registration during static initialization, so no other code has to call
// it.
const bool kRunStateRegistered = RunState::Register(&BadgeMgr::ResetForTest);
}  // namespace
