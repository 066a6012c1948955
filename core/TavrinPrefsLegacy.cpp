// The import of the previous app's shared preferences into the preference store.
#include <array>
#include <exception>

#include "core/CryptoMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/Culture.h"
#include "platform/Format.h"
#include "platform/PreferenceBackend.h"

namespace {

// Brings values from two older Android shared-preferences files into TavrinPrefs, and offers
// single-key reads of the same files. MigrateAllLegacyPrefs passes the default file and then the
// package file to MigrateAllLegacyFromPrefs, which filters the entries by the known-key set,
// deciphers each text with CryptoMgr and stores it through SetString without saving, so that one
// Save can end the run. The single-key readers build on each other, from TryGetLegacyInt down to
// TryReadLegacyFromPrefs, and write nothing to the store. A failing entry is reported and passed
// over, while a failure to open or list a file ends the bulk run.
constexpr const char* kLogTag = "LegacyMigration";

// The keys this version still uses, by owner. Neither "kvx.m_EM_001" nor the two difficulty keys
// "sp_dg001" and "sp_dg002" are here: the migration chain converts their old values itself.
constexpr std::array kKnownKeys = {
    "kvx.m_AcM_050",  // AchievementMgr
    "spdcg_001",
    "spewg_001",  // AdsStatsMgr
    "sp17",
    "sp19",
    "sp_g002",
    "sp_g003",
    "sp_g005",          // BoardOptionsMgr
    "kvx.asa_CPM_001",  // ConsentPanelMgr
    "dc001",
    "dc001b",
    "dc001c",
    "dc002",
    "dc003",
    "kvx.asd_DCM_100",    // DailyChallengeMgr
    "kvx.asdcp_DCP_001",  // DailyChallengePanel
    "kvx.sDP_003",
    "kvx.sDP_004",
    "sp5",
    "sp6",                  // DailyPrizeMgr
    "kvx.e_egl_001",        // EventGrid_Layout
    "kvx.sus_ES_001",       // EventScene
    "kvxm_CM_001",          // GemsHelper
    "kvx.asac_GMACC_0001",  // GoogleMobileAdsConsentController
    "sp_gss_01",            // Grid_Layout
    "spim_001",
    "spim_002",  // InputModeMgr
    "sp21b",     // KeypadMgr
    "kvx.zore_MS_0001",
    "kvx.zore_MS_0002",  // MainScene
    "kvx.flm_MAM_001",   // MapAnimationsMgr
    "kvx.m_MaM_001",     // MapMgr
    "kvx.g_NM_001",
    "kvx.g_NM_002",
    "kvx.g_NM_003",
    "kvx.g_NM_004",    // NotificationMgr
    "kvx.g_NMon_001",  // NotificationMonitor
    "kvx.a_ohst_001",
    "kvx.a_ohst_002",
    "kvx.a_ohst_003",
    "kvx.a_ohst_005",  // OfflineHeavySyncTracker
    "sppsrb_001",      // PooledScrollRectBase
    "kvx.rm_001",      // RankMonitor
    "spm001",
    "spm002",              // Sound_On_Off
    "kvx.zore_SS_mdr001",  // SplashScene
    "kvx.astsq_001",       // SquareFitter
    "sp4",
    "sp_dlst001",  // Tavrin
    "kvx.g_tvrL_001",
    "kvx.g_tvrL_002",
    "kvx.g_tvrL_003",
    "kvx.g_tvrL_006",  // TavrinLoginMgr
    "kvx.m_ThM_001",
    "kvx.m_ThM_002",
    "kvx.m_ThM_003",
    "kvx.m_ThM_004",
    "kvx.m_ThM_005",  // ThemeMgr
    "spus_0330",
    "spus_0331",
    "spus_0332",
    "spus_0332b",
    "spus_0332c",
    "spus_0332d",
    "spus_0332e",
    "spus_0333",  // UserDCMgr
    "kvx.u_UED_001",
    "kvx.u_UED_010",
    "kvx.u_UED_020",  // UserEventData
    "kvx.u_UEH_001",
    "kvx.u_UEH_002",
    "kvx.u_UEH_010",  // UserEventHistory
    "kvx.m_UM_100",
    "kvx.m_UM_101",
    "kvx.m_UM_200",
    "kvx.m_UM_400",
    "kvx.m_UM_aid001",
    "kvx.m_UM_aid003",
    "kvx.m_UM_ava001",
    "kvx.m_UM_us002b",
    "kvx.m_UM_us365",
    "sp8",
    "sp8b",
    "sp8c",
    "sp8d",
    "sp8ds",
    "sp8e",
    "sp8fg",
    "sp8fg_if",
    "sp8fg_ifo",
    "sp8fg_ift",
    "sp8g",
    "sp8h2",
    "sp_us001x",
    "sp_us002",
    "sp_us003",
    "sp_us033",
    "spus_0400",
    "spus_0401",
    "spus_1000",
    "spus_1001",  // UserMgr
    "kvx.m_usm_001",
    "kvx.m_usm_003",
    "kvx.m_usm_s02",  // UserStatsMgr
};
// Change the number together with the list. It does not notice a key listed twice: the array
// counts both, while the set built from it keeps one.
static_assert(kKnownKeys.size() == 104, "one entry per key this version imports");

// Opens one of the two files, after the test seam had its say.
TavrinPrefs::LegacyPrefs OpenLegacyFile(std::string_view which) {
    // Runs inside the caller's try block, so a throw for "package" still leaves the default file's
    // entries counted and saved.
    if (TavrinPrefs::legacyPrefsOpenHookForTest)
        TavrinPrefs::legacyPrefsOpenHookForTest(which);
    return which == "default" ? platform::AndroidBridge::DefaultSharedPreferences()
                              : platform::AndroidBridge::PackageSharedPreferences();
}

}  // namespace

// Only a failure to decipher is caught and reported here. Anything thrown while reading the entry
// goes on to the caller.
bool TavrinPrefs::TryReadLegacyFromPrefs(const LegacyPrefs& prefs, const std::string& key,
                                         std::optional<std::string>& value) {
    value.reset();
    if (!prefs || !prefs->Contains(key))
        return false;
    const std::optional<std::string> text = prefs->GetString(key);  // Throws for a value of another type.
    if (!text || text->empty())
        return false;
    try {
        value = CryptoMgr::Instance().Decrypt(*text);
    } catch (...) {
        value.reset();
        Tavrin::HandleException(std::current_exception(), "Legacy pref decrypt failed for key: " + key);
        return false;
    }
    // For an empty result, value holds an empty string rather than nothing, so callers must go by
    // the returned bool.
    return !value->empty();
}

bool TavrinPrefs::TryReadLegacyAndroidSharedPref(const std::string& key, std::optional<std::string>& value) {
    value.reset();
    try {
        // A default-file text that does not decipher also gives false, so the package file still
        // gets its turn. An exception from the read itself skips the package file and ends in the
        // catch below.
        if (TryReadLegacyFromPrefs(platform::AndroidBridge::DefaultSharedPreferences(), key, value))
            return true;
        return TryReadLegacyFromPrefs(platform::AndroidBridge::PackageSharedPreferences(), key, value);
    } catch (...) {
        value.reset();
        Tavrin::HandleException(std::current_exception(), "Legacy pref read failed for key: " + key);
        return false;
    }
}

bool TavrinPrefs::TryGetLegacyString(const std::string& key, std::optional<std::string>& value) {
    value.reset();
    // Reading into a local keeps value absent on every false return, even when the reader below
    // leaves an empty string behind.
    std::optional<std::string> text;
    if (!TryReadLegacyAndroidSharedPref(key, text) || !text || text->empty())
        return false;
    value = std::move(text);
    return true;
}

bool TavrinPrefs::TryGetLegacyInt(const std::string& key, int& value) {
    value = 0;
    std::optional<std::string> text;
    if (!TryGetLegacyString(key, text))
        return false;
    // Text that does not parse gives false with value still 0 and is not reported here. A stored
    // "0" also leaves 0 but returns true, so only the result tells them apart.
    const std::optional<int> parsed = platform::Culture::Current().ParseInt(*text);
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

int TavrinPrefs::MigrateAllLegacyPrefs(bool overwriteExisting) {
    const std::set<std::string>& known = GetKnownPrefsKeysForMigrationSet();
    Tavrin::LogD(kLogTag, platform::Format("Known keys in current version: {0}", known.size()));
    int count = 0;
    try {
        count = MigrateAllLegacyFromPrefs(OpenLegacyFile("default"), overwriteExisting);
        // When overwriting, a key held by both files is written twice, and the package file's
        // value stays. With three usable entries in the default file, two in the package file and
        // one key shared, the count is 5; without overwriting, on an empty store, it is 4.
        count += MigrateAllLegacyFromPrefs(OpenLegacyFile("package"), overwriteExisting);
        // The entries were set without saving, so this single write covers both files. If it
        // throws, the save is tried once more after the catch.
        if (count > 0)
            Save();
        return count;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Legacy prefs migration failed");
    }
    // The chain moves on past this import once it ends, so what was copied must reach the disk now:
    // nothing would copy it again at a later launch.
    if (count > 0) {
        // Guarded separately so that a second failure is reported and the caller still gets the
        // count.
        try {
            Save();
        } catch (...) {
            Tavrin::HandleException(std::current_exception(), "Legacy prefs migration failed");
        }
        Tavrin::LogW(kLogTag,
                     platform::Format("Legacy prefs migration stopped early; saved {0} entries.", count));
    }
    return count;
}

int TavrinPrefs::MigrateAllLegacyFromPrefs(const LegacyPrefs& prefs, bool overwriteExisting) {
    if (!prefs)
        return 0;
    const std::set<std::string>& known = GetKnownPrefsKeysForMigrationSet();
    const platform::PreferenceBackend& store = platform::PreferenceBackend::Instance();
    int count = 0;
    for (const platform::AndroidBridge::SharedPreferences::Entry& entry : prefs->GetAll()) {
        const std::string& key = entry.key;
        // The try block sits inside the loop so that one bad entry is reported under its key and
        // the rest are still copied.
        try {
            const std::optional<std::string> text =
                platform::AndroidBridge::SharedPreferences::ToText(entry.value);
            if (key.empty() || !text || text->empty())
                continue;
            // Checked before deciphering, so an entry under an unknown key costs no decryption and
            // cannot cause a decryption error.
            if (!known.contains(key)) {
                Tavrin::LogD(kLogTag, "Skipped key=" + key + " (not used in current version)");
                continue;
            }
            // Presence alone decides here, not whether the stored entry can be read. This check
            // also makes the default file win, because its entries are already in the store when
            // the package file is read.
            if (!overwriteExisting && store.HasKey(key)) {
                Tavrin::LogD(kLogTag, "Skipped key=" + key + " (already exists in TavrinPrefs)");
                continue;
            }
            const std::string value = CryptoMgr::Instance().Decrypt(*text);
            if (value.empty()) {
                Tavrin::LogD(kLogTag, "Skipped key=" + key + " (empty decrypted value)");
                continue;
            }
            // The value is enciphered anew in the store's own form. A refused write, as when the
            // passphrase is not accepted, is not counted and the loop goes on.
            if (SetString(key, value, false)) {
                ++count;
                Tavrin::LogD(kLogTag, "Migrated key=" + key);
            }
        } catch (...) {
            Tavrin::HandleException(std::current_exception(), "LegacyMigration: failed key=" + key);
        }
    }
    return count;
}

const std::set<std::string>& TavrinPrefs::GetKnownPrefsKeysForMigrationSet() {
    // A function-local static is initialised once, even with concurrent first calls, and the
    // returned reference stays valid until the process ends.
    static const std::set<std::string> keys(kKnownKeys.begin(), kKnownKeys.end());
    return keys;
}

std::vector<std::string> TavrinPrefs::GetKnownPrefsKeysForMigration() {
    const std::set<std::string>& keys = GetKnownPrefsKeysForMigrationSet();  // Ordered by character code.
    return {keys.begin(), keys.end()};
}
