// The version-step migration of the start-up scene: the previous app's import (step 248), the wallet and
// coin badges (249), the notification keys and the sign-up prompt (269), the tutorial for upgraded players
// (274), and the one-time map-difficulty repair.
#include <exception>
#include <filesystem>
#include <vector>

#include "ads/RevenueTracker.h"
#include "challenges/DailyChallengeMgr.h"
#include "challenges/UserDCMgr.h"
#include "challenges/UserEventData.h"
#include "challenges/UserEventHistory.h"
#include "core/LevelMgr.h"
#include "core/PageMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "map/MapAnimationsMgr.h"
#include "platform/AndroidBridge.h"
#include "platform/AsciiText.h"
#include "platform/Culture.h"
#include "platform/Format.h"
#include "platform/Localization.h"
#include "progress/BadgeMgr.h"
#include "progress/UserMgr.h"
#include "shell/DeferredPopupTracker.h"
#include "shell/LegacySqliteInProgressMigration.h"
#include "shell/MainScene.h"
#include "shell/NotificationMgr.h"
#include "shell/SplashScene.h"
#include "shell/TutorialProgress.h"

namespace {

using Difficulty = DifficultyMgr::Difficulty;

// Brings an older profile's stored data up to the build's version. CheckVersionChange finds the
// starting version in "sp1" or in the previous app's value, then walks kSteps and marks each
// finished step with its own key before "sp1" moves at the very end, so a stopped chain resumes
// where it broke off. Step 248 calls the legacy import methods below through Guarded, so one
// failed import does not hold up the others; steps 249, 269 and 274 have no such guard around
// them. The revenue, daily-challenge and difficulty follow-ups come after the chain.
constexpr int kStoredVersionIsBuildCode = 1000000;      // "sp1" at or above it holds a build code.
constexpr const char* kLegacyPrefix = "Upgrade 249: ";  // Step 248's progress lines.

void LogStep(const std::string& text) {
    Tavrin::LogD(SplashScene::TAG, text);
}

// One numbered part of step 248: a failure is reported and the next part still runs.
template <class Work>
void Guarded(const char* contextName, Work work) {
    try {
        work();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::string("LegacyMigration: ") + contextName);
    }
}

// The import proper. Only the parts inside Guarded may fail without consequence; a throw from the
// lines between them leaves the step unmarked and repeats all of it at the next launch.
void RunStep248() {
    for (const std::string& key : TavrinPrefs::GetKnownPrefsKeysForMigration())
        LogStep(kLegacyPrefix + std::string("LegacyMigration: Known key=") + key);

    Guarded("MigrateAllLegacyPrefs", [] {
        const int count = TavrinPrefs::MigrateAllLegacyPrefs(false);
        LogStep(platform::Format("{0}legacy prefs migrated: {1}", kLegacyPrefix, count));
    });
    Guarded("MigrateLegacyLanguageIfNeeded", [] { SplashScene::MigrateLegacyLanguageIfNeeded(); });
    Guarded("MigrateLegacyServerTimeIfNeeded", [] {
        SplashScene::MigrateLegacyServerTimeIfNeeded();
        // The calendar is touched only when a server time is known, whether it was imported just
        // now or was there before.
        if (Tavrin::GetServerTime() > 0) {
            DailyChallengeMgr& calendar = DailyChallengeMgr::Instance();
            calendar.UpdateServerSyncTime();
            LogStep(platform::Format("{0}daily challenge ready={1} yearMonth={2} day={3}", kLegacyPrefix,
                                     calendar.Ready ? "True" : "False", calendar.GetYearMonth112(),
                                     calendar.GetDay()));
        }
    });
    Guarded("MigrateLegacyMapDifficultyIfNeeded", [] { SplashScene::MigrateLegacyMapDifficultyIfNeeded(); });
    Guarded("MigrateLegacyCurrentEventDataFormatIfNeeded",
            [] { UserEventData::MigrateLegacyCurrentEventDataFormatIfNeeded(); });
    Guarded("LogLegacyEventCompletedHistoryRaw", [] { SplashScene::LogLegacyEventCompletedHistoryRaw(); });
    Guarded("MigrateLegacyMapProgressIfNeeded", [] { UserMgr::MigrateLegacyMapProgressIfNeeded(); });
    Guarded("MigrateLegacyCurrentMonthProgressIfNeeded",
            [] { UserDCMgr::MigrateLegacyCurrentMonthProgressIfNeeded(); });
    Guarded("LegacySqliteInProgressMigration", [] { LegacySqliteInProgressMigration::TryMigrateIfNeeded(); });
    // Comes after the month progress and the SQLite import, so the recount sees what those two
    // brought in.
    Guarded("RebuildLegacyTrophyCountersAfterMigration", [] {
        const bool rebuilt = UserDCMgr::RebuildLegacyTrophyCountersAfterMigration();
        LogStep(
            platform::Format("{0}DC trophy counters rebuilt={1}", kLegacyPrefix, rebuilt ? "True" : "False"));
    });
    TavrinPrefs::SetBool(SplashScene::SP_DC_LEGACY_IMPORT_DONE, true, false);  // Both ran just now.
    Guarded("MigrateLegacyHistoryPrefsIfNeeded",
            [] { UserEventHistory::MigrateLegacyHistoryPrefsIfNeeded(); });
    Guarded("MigrateLegacyStatsFormatIfNeeded", [] { UserEventHistory::MigrateLegacyStatsFormatIfNeeded(); });
    // The event history's migrations and the event game's import ran here with everything they need.
    TavrinPrefs::SetBool(SplashScene::SP_EVENT_MIGRATION_FOLLOW_UP_DONE, true, false);
    Guarded("MigrateLegacyRevenueScoreIfNeeded", [] { RevenueTracker::MigrateLegacyRevenueScoreIfNeeded(); });

    // Comes after the map progress import, so an imported level counts too. A player already at
    // the master levels is marked as having seen the sequence.
    if (UserMgr::GetMaxLevelUnlocked() >= LevelMgr::FIRST_LEVEL_MASTER &&
        !MapAnimationsMgr::HasPlayedMasterSequence()) {
        MapAnimationsMgr::SetPlayedMasterSequence();
        LogStep(std::string(kLegacyPrefix) + "master sequence marked as played for a legacy profile.");
    }
}

void RunStep249() {
    LogStep("Upgrade 250");
    UserMgr::SetFullSyncFlag();
    PageMgr::RecalculateTotalLevelsForMigration();
    // Read before SyncGems(0) below; the badges and the later log line both use this one value.
    const int coins = UserMgr::GetCoins();
    BadgeMgr::GrantLegacyBadgesFromCoins(coins);
    // The server's balance replaces the local one only for a player with an account: without one no
    // reply ever comes, and zeroing would simply take the player's gems and unsent changes away.
    if (UserMgr::GetUserGameID() >= 1) {
        UserMgr::SyncGems(0);
        UserMgr::ClearGemsToSyncState();
    } else {
        LogStep("Upgrade 250: no account id; the gem balance and its unsent changes are kept.");
    }
    // The golden badge goes first: a profile with both badges gets only the golden dialog, because
    // a single start-up action is chosen.
    if (BadgeMgr::HasBadge(BadgeMgr::BadgeId::GoldLegacy)) {
        MainScene::SetStartupAction(MainScene::StartupAction::ShowGoldenLegacyDialog);
        LogStep(platform::Format("Upgrade 250: legacy gems reward delegated to backend (coins={0}).", coins));
    } else if (BadgeMgr::HasBadge(BadgeMgr::BadgeId::Transmutation)) {
        MainScene::SetStartupAction(MainScene::StartupAction::ShowTransmutationDialog);
    }
    // Catches its own failures, so a cache folder that cannot be deleted does not keep step 249
    // from being marked done.
    SplashScene::TryCleanupLegacyGlideCache();
}

// Moves the two notification times to their new keys and may ask for the sign-up prompt. Run a
// second time, it finds the old keys gone and moves nothing.
void RunStep269() {
    LogStep("Upgrade 270");
    const std::pair<const char*, const char*> moves[] = {
        {NotificationMgr::SP_EVENT_START_STAMP, SplashScene::LEGACY_EVENT_NOTIF_TIME},
        {NotificationMgr::SP_DAILY_CHALLENGE_STAMP, SplashScene::LEGACY_DC_NOTIF_TIME}};
    for (const auto& [newKey, oldKey] : moves) {
        // A value already under the new key wins over the old one, which is then dropped by the
        // deletion below.
        if (TavrinPrefs::GetString(newKey, std::nullopt))
            continue;
        // -1 stands for a missing time, so a stored 0 is still carried over.
        const std::int64_t old = TavrinPrefs::GetLong(oldKey, -1);
        if (old >= 0)
            TavrinPrefs::SetLong(newKey, old, false);
    }
    // Deleted whether or not they were moved, and only after the loop has read both.
    TavrinPrefs::DeleteKeys({SplashScene::LEGACY_EVENT_NOTIF_TIME, SplashScene::LEGACY_DC_NOTIF_TIME});
    TavrinPrefs::Save();
    // An id of 1 or more means the player has an account, the same test as in step 249; the prompt
    // is for accounts without an alternative ID.
    if (UserMgr::GetUserGameID() >= 1 && !UserMgr::HasAlternativeID())
        DeferredPopupTracker::RequestSignUpPopup();
}

// A new profile does not come through here, since CheckVersionChange stores the current version
// for it and returns before the loop. Onboarding that is already resolved stays as it is.
void RunStep274() {
    LogStep("Upgrade 275");
    if (!TutorialProgress::IsOnboardingResolved()) {
        TutorialProgress::SetOnboardingSkipped(true);
        LogStep("Upgrade 275: tutorial onboarding marked as resolved for upgraded profile.");
    }
}

// One step of the chain. version is the last stored version that still needs the step, so a
// profile at 249 gets step 249 while one at 250 does not; the "Upgrade" log lines of the last
// three steps name the number after it.
struct Step {
    int version;
    const char* doneKey;
    void (*run)();
};
// The loop runs these in array order, so they must stay in ascending order of version, and each
// needs a done key of its own.
constexpr Step kSteps[] = {{248, SplashScene::SP_STEP_248_DONE, &RunStep248},
                           {249, SplashScene::SP_STEP_249_DONE, &RunStep249},
                           {269, SplashScene::SP_STEP_269_DONE, &RunStep269},
                           {274, SplashScene::SP_STEP_274_DONE, &RunStep274}};

}  // namespace

// The previous app used the same key name in its own store. A missing, zero or negative value
// comes back as 0, so callers need only test for a positive number.
int SplashScene::ReadLegacyVersionCode() {
    int legacy = 0;
    return TavrinPrefs::TryGetLegacyInt(SP_VERSION_CODE, legacy) && legacy > 0 ? legacy : 0;
}

// Writes no mark of its own: a launch that leaves SP_ADS_REV_USD_MIGRATED unset simply tries again
// next time. It has no guard either, so a throw goes up to RunMigrationGuarded and skips the two
// follow-ups after it.
void SplashScene::RunRevenueImportFollowUpIfNeeded() {
    if (!TavrinPrefs::GetBool(SP_STEP_248_DONE, false) ||
        TavrinPrefs::GetBool(RevenueTracker::SP_ADS_REV_USD_MIGRATED, false)) {
        return;
    }
    const bool imported = RevenueTracker::MigrateLegacyRevenueScoreIfNeeded();
    LogStep(platform::Format("{0}revenue score imported after the chain={1}", kLegacyPrefix,
                             imported ? "True" : "False"));
}

// Ends in one of three ways: nothing to do, a new profile stamped with the current version, or the
// steps run and "sp1" advanced. Exceptions are let through on purpose of the resume rule: whoever
// calls this must catch them, and "sp1" then still holds the old value.
void SplashScene::CheckVersionChange() {
    const int current = Tavrin::TVR_VERSION_CODE;
    int version = TavrinPrefs::GetInt(SP_VERSION_CODE, 0);
    // Such a value cannot be compared with step numbers. It is replaced by the current version,
    // and the check below then returns without running a step.
    if (version >= kStoredVersionIsBuildCode) {
        LogStep(platform::Format(
            "Stored version appears to be schema/buildCode ({0}). Normalizing to migration version {1}.",
            version, current));
        TavrinPrefs::SetInt(SP_VERSION_CODE, current, true);
        version = current;
    }
    bool fromLegacy = false;
    // The previous app's value is consulted only while "sp1" is 0; once this app has stored a
    // version, the old one no longer counts.
    if (version == 0) {
        const int legacy = ReadLegacyVersionCode();
        if (legacy >= 1) {
            version = legacy;
            fromLegacy = true;
            LogStep(platform::Format("Legacy version detected ({0}). Migration scheduled from v{1}.", legacy,
                                     LEGACY_MIGRATION_VERSION));
        }
    }
    // Also covers a profile last used with a newer build: "sp1" is not lowered.
    if (version >= current)
        return;
    // No version from either app means a new profile with nothing to migrate, so it is stamped and
    // skips every step.
    if (version <= 0 && !fromLegacy) {
        TavrinPrefs::SetInt(SP_VERSION_CODE, current, true);
        return;
    }
    LogStep("Upgrading game version from " + std::to_string(version));
    for (const Step& step : kSteps) {
        // The lower bound is inclusive and the upper one exclusive. From 249 to a build 280, step
        // 248 is skipped and 249, 269 and 274 run. A build 274 leaves step 274 out but stores 274,
        // so the next higher build still picks it up.
        if (step.version < version || step.version >= current)
            continue;
        // True when an earlier launch finished this step and a later one failed before "sp1" could
        // move.
        if (TavrinPrefs::GetBool(step.doneKey, false)) {
            LogStep(platform::Format("Step {0} already ran; skipped.", step.version));
            continue;
        }
        // Placed after the skips, so the hook is called only for steps that are about to run.
        if (migrationStepHookForTest)
            migrationStepHookForTest(step.version);
        step.run();
        // Written only once the step has returned. A step that throws midway runs again from its
        // first line, so each step has to cope with its own half-finished work.
        TavrinPrefs::SetBool(step.doneKey, true, true);
    }
    // Must stay last: moved any earlier, a failure in the loop would leave the remaining steps
    // below the stored version and they would not run again.
    TavrinPrefs::SetInt(SP_VERSION_CODE, current, true);
}

void SplashScene::RunDCLegacyImportOnce() {
    try {
        // When step 248 ran in this same launch it has already set the import mark, so this
        // returns at once.
        if (!TavrinPrefs::GetBool(SP_STEP_248_DONE, false) ||
            TavrinPrefs::GetBool(SP_DC_LEGACY_IMPORT_DONE, false))
            return;
        // The progress is moved before the recount, in the same order as in step 248.
        const bool moved = UserDCMgr::MigrateLegacyCurrentMonthProgressIfNeeded();
        const bool rebuilt = UserDCMgr::RebuildLegacyTrophyCountersAfterMigration();
        LogStep(platform::Format("DC legacy import after step 248: progress moved={0} counters rebuilt={1}",
                                 moved ? "True" : "False", rebuilt ? "True" : "False"));
        // Reached only when both calls returned; after a throw the mark stays unset and the next
        // launch tries again.
        TavrinPrefs::SetBool(SP_DC_LEGACY_IMPORT_DONE, true, true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "LegacyMigration: RunDCLegacyImportOnce");
    }
}

// Upper-case names, with an underscore in "ZH_TW". MapLegacyLanguageCode compares exactly, so a
// new entry must be written in the same form.
const std::set<std::string>& SplashScene::SupportedLanguages() {
    static const std::set<std::string> languages = {"CS", "DA", "DE", "EN", "ES", "FR", "HI",
                                                    "HU", "IT", "JA", "KO", "NL", "PL", "PT",
                                                    "TR", "RO", "RU", "SK", "UK", "ZH", "ZH_TW"};
    return languages;
}

// Turns the previous app's code into a name from SupportedLanguages, or nothing. " pt " becomes
// "PT" and "zh_tw" becomes "ZH_TW", while "pt-BR" becomes "PT-BR", which is not in the set and
// gives nothing.
std::optional<std::string> SplashScene::MapLegacyLanguageCode(const std::optional<std::string>& code) {
    if (!code)
        return std::nullopt;
    const std::string trimmed(platform::AsciiText::TrimBlanks(*code));
    if (trimmed.empty())
        return std::nullopt;
    std::string mapped;
    if (platform::AsciiText::EqualsIgnoringCase(trimmed, "zh_TW")) {
        mapped = "ZH_TW";
    } else {
        // Only a to z are changed, without the device's locale, so "it" becomes "IT" under Turkish
        // settings as well.
        for (char c : trimmed)
            mapped += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (!SupportedLanguages().contains(mapped))
        return std::nullopt;
    return mapped;
}

bool SplashScene::MigrateLegacyLanguageIfNeeded() {
    std::optional<std::string> old;
    if (!TavrinPrefs::TryGetLegacyString(LEGACY_LANG_SELECTED, old) || !old || old->empty())
        return false;
    const std::optional<std::string> mapped = MapLegacyLanguageCode(old);
    // Both a code without a match and a language ChooseLanguage turns down end here, with a
    // warning and the current language left alone.
    if (!mapped || !platform::Localization::ChooseLanguage(*mapped)) {
        Tavrin::LogW(TAG, "Legacy language not supported: '" + *old + "'");
        return false;
    }
    LogStep(std::string(kLegacyPrefix) + "Legacy language migrated: " + *old + " -> " + *mapped);
    return true;
}

bool SplashScene::MigrateLegacyServerTimeIfNeeded() {
    // A server time this app already holds is not overwritten by the older one.
    if (Tavrin::GetServerTime() > 0)
        return false;
    std::optional<std::string> text;
    if (!TavrinPrefs::TryGetLegacyString(Tavrin::SP_SERVER_TIME, text) || !text)
        return false;
    // A view into text, which therefore has to stay unchanged until the parse is done.
    const std::string_view trimmed = platform::AsciiText::TrimBlanks(*text);
    const std::optional<std::int64_t> millis =
        trimmed.empty() ? std::nullopt : platform::Culture::Invariant().ParseLong(trimmed);
    // Blank text, text that is no number, and zero or negative values all count as nothing to
    // import.
    if (!millis || *millis <= 0)
        return false;
    Tavrin::SetServerTime(*millis);
    LogStep(platform::Format("{0}legacy server time migrated: {1}", kLegacyPrefix, *millis));
    return true;
}

// Tests from the top down, so the first threshold reached decides; this relies on the FIRST_LEVEL
// constants rising with difficulty. Levels from FIRST_LEVEL_NORMAL to just below FIRST_LEVEL_HARD
// pass every test and end as NORMAL.
DifficultyMgr::Difficulty SplashScene::GetLegacyMapDifficultyByLevel(int levelId) {
    if (levelId >= LevelMgr::FIRST_LEVEL_MASTER)
        return Difficulty::MASTER;
    if (levelId >= LevelMgr::FIRST_LEVEL_VERY_HARD)
        return Difficulty::VERY_HARD;
    if (levelId >= LevelMgr::FIRST_LEVEL_HARD)
        return Difficulty::HARD;
    if (levelId < LevelMgr::FIRST_LEVEL_NORMAL)
        return Difficulty::EASY;
    return Difficulty::NORMAL;
}

// Keeps a valid difficulty already stored under the new key and returns false. Otherwise it picks
// one from the previous app's setting, by level, by direct value or by highest unlocked, stores it
// and returns true.
bool SplashScene::MigrateLegacyMapDifficultyIfNeeded() {
    if (const std::optional<std::string> stored = TavrinPrefs::GetString(SP_MAP_DIFFICULTY, std::nullopt)) {
        int value = 0;
        if (TavrinPrefs::TryGetIntSilent(SP_MAP_DIFFICULTY, value)) {
            // A number outside the valid range is not deleted; the code goes on and chooses a
            // difficulty afresh.
            if (DifficultyMgr::IsValidDifficulty(value)) {
                LogStep(
                    platform::Format("{0}Legacy map difficulty already present: {1}", kLegacyPrefix, value));
                return false;
            }
        } else {
            // The previous app kept a random-level payload under this name.
            LogStep(std::string(kLegacyPrefix) + "map difficulty key held no number (" +
                    std::to_string(stored->size()) + " characters); deleted.");
            // The payload is removed before a difficulty is set, so no text is left under a key
            // that is read as a number.
            TavrinPrefs::DeleteKey(SP_MAP_DIFFICULTY);
            TavrinPrefs::Save();
        }
    }
    int legacy = -1;
    // A failed read is put back to -1, which matches neither of the first two cases below and so
    // selects the highest unlocked difficulty.
    if (!TavrinPrefs::TryGetLegacyInt(LEGACY_SP_GAME_DIFFICULTY, legacy))
        legacy = -1;
    Difficulty difficulty;
    if (legacy == LEGACY_GAME_DIFFICULTY_MAP) {
        // The old value 0 meant that the difficulty followed the map, so it is worked out from the
        // highest unlocked level.
        const int level = UserMgr::GetMaxLevelUnlocked();
        difficulty = GetLegacyMapDifficultyByLevel(level);
        LogStep(platform::Format("{0}map difficulty by level: legacy={1} level={2} -> {3}", kLegacyPrefix,
                                 legacy, level, DifficultyMgr::GetDifficultyName(difficulty)));
    } else if (legacy >= 1 && legacy <= 4) {
        // The cast relies on Difficulty giving 1 to 4 the same meaning as the previous app did.
        difficulty = static_cast<Difficulty>(legacy);
        LogStep(platform::Format("{0}map difficulty kept: legacy={1} -> {2}", kLegacyPrefix, legacy,
                                 DifficultyMgr::GetDifficultyName(difficulty)));
    } else {
        // Reached for a missing setting, held as -1, and for values such as 7.
        difficulty = UserMgr::GetMaxDifficultyUnlocked();
        LogStep(platform::Format("{0}map difficulty by highest unlocked: legacy={1} -> {2}", kLegacyPrefix,
                                 legacy, DifficultyMgr::GetDifficultyName(difficulty)));
    }
    DifficultyMgr::SetDifficulty(GameModeMgr::Mode::MAP, difficulty);
    return true;
}

// Changes no stored data; it only puts the old history text and its length in the log, or NULL
// when there is none.
void SplashScene::LogLegacyEventCompletedHistoryRaw() {
    std::optional<std::string> raw;
    if (TavrinPrefs::TryGetLegacyString(LEGACY_EVENT_DATA_COMPLETED_JSON, raw) && raw) {
        LogStep(platform::Format("{0}Legacy event completed history raw (len={1}): {2}", kLegacyPrefix,
                                 raw->size(), *raw));
    } else {
        LogStep(std::string(kLegacyPrefix) + "Legacy event completed history raw: NULL");
    }
}

void SplashScene::TryCleanupLegacyGlideCache() {
    try {
        std::vector<std::filesystem::path> folders = {platform::AndroidBridge::InternalCacheFolder()};
        // The external cache folder may be absent; then only the internal one is searched.
        if (std::optional<std::filesystem::path> external = platform::AndroidBridge::ExternalCacheFolder())
            folders.push_back(*external);
        for (const std::filesystem::path& folder : folders) {
            // Each folder has its own guard, so a failure in the internal cache does not keep the
            // external one from being tried. The outer guard covers the folder lookup.
            try {
                // Glide's default disk cache folder name; the rest of the app's cache folder is
                // left alone.
                const std::filesystem::path cache = folder / "image_manager_disk_cache";
                if (std::filesystem::exists(cache)) {
                    std::filesystem::remove_all(cache);
                    LogStep("Legacy glide cache deleted: " + cache.string());
                }
            } catch (...) {
                Tavrin::HandleException(std::current_exception(),
                                        "Legacy glide cache delete failed at " + folder.string());
            }
        }
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Legacy glide cache cleanup failed");
    }
}

// Step 248 chooses the map difficulty before it imports the map progress, so the level and highest
// difficulty read here can be above those it went by.
void SplashScene::RepairMapDifficultyIfNeeded() {
    try {
        if (TavrinPrefs::GetBool(SP_MAP_DIFFICULTY_REPAIR_V1, false))
            return;
        const int level = UserMgr::GetMaxLevelUnlocked();
        const Difficulty highest = UserMgr::GetMaxDifficultyUnlocked();
        const Difficulty current = DifficultyMgr::GetDifficulty(GameModeMgr::Mode::MAP);
        const int lastChange = UserMgr::GetMapDifficultyLastChangeLevel();
        // All four must hold: still EASY, something harder unlocked, a level past the easy range,
        // and no recorded change beyond level 1. With HARD unlocked and lastChange 0 the map goes
        // to HARD; with lastChange 5 EASY is taken as the player's choice and kept.
        if (current == Difficulty::EASY && highest > Difficulty::EASY &&
            level >= LevelMgr::FIRST_LEVEL_NORMAL && lastChange <= 1) {
            DifficultyMgr::SetDifficulty(GameModeMgr::Mode::MAP, highest);
            LogStep(platform::Format(
                "Map difficulty repaired after migration. level={0} current={1} repaired={2} lastChange={3}",
                level, DifficultyMgr::GetDifficultyName(current), DifficultyMgr::GetDifficultyName(highest),
                lastChange));
        }
        // Set even when nothing needed mending, so a player who picks EASY later is not moved off
        // it at the next launch.
        TavrinPrefs::SetBool(SP_MAP_DIFFICULTY_REPAIR_V1, true, true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "RepairMapDifficultyIfNeeded");
    }
}
