// The version-step migration chain: a full profile of the previous app through the splash, a chain that
// stops midway, fresh installs and profiles of this app, and the single conversions as tables of cases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "challenges/UserDCMgr.h"
#include "core/CryptoMgr.h"
#include "core/DCData.h"
#include "core/LevelData.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "platform/AndroidBridge.h"
#include "platform/Localization.h"
#include "platform/PreferenceBackend.h"
#include "progress/BadgeMgr.h"
#include "progress/UserMgr.h"
#include "shell/DeferredPopupTracker.h"
#include "shell/LegacySqliteInProgressMigration.h"
#include "shell/MainScene.h"
#include "shell/SplashScene.h"
#include "shell/TutorialProgress.h"
#include "tests/fixtures/LegacyAppSupport.h"
#include "tests/fixtures/ReportLog.h"

using pexla_test::LegacyGameRow;
using pexla_test::LegacyPrefsFile;
using pexla_test::ReportLog;
using Difficulty = DifficultyMgr::Difficulty;
using Mode = GameModeMgr::Mode;

namespace {

// Asks the backend directly, because a getter with a default can't tell a missing key from one
// that holds the default.
bool Has(const char* key) {
    return platform::PreferenceBackend::Instance().HasKey(key);
}

// The splash controller of the first scene, added when the scene does not carry one yet.
SplashScene* StartSplash(engine::Headless& app) {
    // The engine starts first, since only then can the first scene be searched for a controller of
    // its own; adding one blindly could leave two in the scene.
    app.Start();
    if (SplashScene* own = engine::FindObjectOfType<SplashScene>())
        return own;
    return engine::SceneManager::GetActiveScene().CreateObject("Splash")->AddComponent<SplashScene>();
}

// Indexes of the lines holding the part, in order.
std::vector<std::size_t> LinesWith(const std::vector<std::string>& lines, std::string_view part) {
    // A line counts once however often it holds the part, and the indexes rise, so front() is the
    // first match and back() the last. No match gives an empty list.
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(part) != std::string::npos)
            found.push_back(i);
    }
    return found;
}

// Runs the chain on stored data alone: a test writes the old or the current profile, starts the
// splash or calls a single step, then reads preferences, files and log lines back.
class MigrationChainTest : public ::testing::Test {
  protected:
    void TearDown() override {
        // The hook is static and outlives the test. Left in place, the one that throws at step 269
        // would also stop chains run by later tests in the same process.
        SplashScene::migrationStepHookForTest = {};
        DeferredPopupTracker::ResetForTest();
    }

    // A full profile of the previous app at version 120: both preference files, its database and its
    // image cache; and two entries this app already holds.
    static void WriteLegacyProfile() {
        // "sp5" is 2 here, 3 in the second file and 9 in this app's own store, so the value left
        // after the import shows which source won. "sp6" is the one entry written natively instead
        // of through Cipher, which is the form the import is expected to report and skip.
        LegacyPrefsFile()
            .Cipher("sp1", "120")
            .Cipher("sp9", "es")
            .Cipher("sp4", "1798372800000")
            .Cipher("sp_dg001", "0")
            .Cipher("sp8", "75")  // Coins: the golden-legacy badge.
            .Cipher("sp8g", "x0123")
            .Cipher("sp8b", "150")
            .Cipher("sp_us002", "77")
            .Cipher("sp8fg", "5")
            .Cipher("sp5", "2")
            .Cipher("kvx.g_tvrL_002", "player@example.com")
            .Cipher("kvx.u_UED_020", "{}")
            .NativeInt("sp6", 4)
            .WriteAs(true);
        LegacyPrefsFile().Cipher("kvx.m_UM_100", "11").Cipher("sp5", "3").WriteAs(false);
        LegacyGameRow classic;
        classic.table = "tbl1";
        classic.id = 0;
        classic.levelId = 321;
        classic.difficulty = 3;
        classic.board = pexla_test::VersionOneBoard(pexla_test::kPuzzleDigits, pexla_test::kPuzzleDigits);
        classic.solved = pexla_test::kSolutionDigits;
        classic.state = "0";
        classic.timeMs = "60000";
        classic.mistakes = "1";
        // The copy keeps levelId 321 and changes only id and state. The test expects level 150 for
        // the map game, so for a map row the level comes from id, while the classic row with id 0
        // takes it from levelId.
        LegacyGameRow map = classic;
        map.id = 150;
        map.state = "3";
        pexla_test::WriteLegacyDatabase({classic, map});
        // The folder holds a file, so its removal is checked on a cache that is not empty.
        const std::filesystem::path glide =
            platform::AndroidBridge::InternalCacheFolder() / "image_manager_disk_cache";
        std::filesystem::create_directories(glide);
        std::ofstream(glide / "a.bin") << "x";
        TavrinPrefs::SetInt("sp5", 9, true);  // This app's own value wins over the old ones.
        TavrinPrefs::SetLong(SplashScene::LEGACY_EVENT_NOTIF_TIME, 1798300000000, true);
    }

    ReportLog log;
};

TEST_F(MigrationChainTest, ALegacyProfileIsImportedOnceThroughTheSplash) {
    // The profile has to be on disk before the engine starts, because the chain runs inside the
    // splash flow.
    WriteLegacyProfile();
    engine::Headless app;
    SplashScene* splash = StartSplash(app);
    ASSERT_TRUE(app.StepUntil([&] { return splash->IsFlowDone(); }, 10));

    // Each step once, in order.
    const char* markers[] = {"Upgrade 249:", "Upgrade 250", "Upgrade 270", "Upgrade 275"};
    // Each marker's first line must not come before the last line of the marker checked before it,
    // so this catches steps that overlap as well as steps in the wrong order.
    std::size_t previous = 0;
    for (const char* marker : markers) {
        SCOPED_TRACE(marker);
        const std::vector<std::size_t> at = LinesWith(log.lines, marker);
        // Has to be fatal: front() and back() below need at least one match.
        ASSERT_FALSE(at.empty());
        EXPECT_GE(at.front(), previous);
        previous = at.back();
    }
    EXPECT_EQ(LinesWith(log.lines, "Upgrade 250").size(), 2u);  // The step's line and the reward line.
    EXPECT_EQ(LinesWith(log.lines, "Upgrade 270").size(), 1u);
    // The profile stores 14 different keys, so this count is not one line per stored key. It is
    // tied to the import's known keys rather than to this profile.
    EXPECT_EQ(LinesWith(log.lines, "LegacyMigration: Known key=").size(), 104u);
    EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_VERSION_CODE, 0), 284);

    // Known keys copied without overwriting; the natively stored one reported and skipped.
    EXPECT_EQ(TavrinPrefs::GetInt("sp5", 0), 9);
    // This key stands only in the second preference file, so the value shows that both files are
    // read.
    EXPECT_EQ(TavrinPrefs::GetInt("kvx.m_UM_100", 0), 11);
    EXPECT_FALSE(Has("sp6"));
    EXPECT_TRUE(log.Contains("LegacyMigration: failed key=sp6"));

    // Single values: language, server time, map difficulty by level 150.
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "ES");
    EXPECT_EQ(Tavrin::GetServerTime(), 1798372800000);
    // "sp_dg001" is "0", which means the difficulty follows the map level; 150 lies between 101
    // and 200, hence NORMAL.
    EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_MAP_DIFFICULTY, -1), static_cast<int>(Difficulty::NORMAL));
    // The map progress moved out of the gem key before the wallet was settled.
    EXPECT_EQ(UserData::ReadData(UserData::RowData::GAME_PROGRESS, true)->substr(0, 6), "301230");
    EXPECT_EQ(TavrinPrefs::GetInt(UserMgr::SP_STARS_MAP, 0), 6);

    // The unfinished classic game and the map game at the highest unlocked level became board files.
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::CLASSIC), 321);
    EXPECT_EQ(LevelData::ReadData_Level_ID(Mode::MAP), 150);
    EXPECT_TRUE(TavrinPrefs::GetBool(LegacySqliteInProgressMigration::SP_MIGRATED, false));
    EXPECT_TRUE(TavrinPrefs::GetBool(SplashScene::SP_DC_LEGACY_IMPORT_DONE, false));

    // Step 249: an account holder's wallet waits for the server; the coin badge's dialog is due.
    EXPECT_EQ(UserMgr::GetGems(), 0);
    // The 5 under "sp8fg" is not queued for this profile. Without an account the same key does end
    // up here, as WithoutAnAccountTheWalletIsKept checks with 4.
    EXPECT_FALSE(Has(UserMgr::SP_USER_GEMS_TO_SYNC));
    EXPECT_EQ(TavrinPrefs::GetInt(MainScene::SP_STARTUP_ACTION, 0),
              static_cast<int>(MainScene::StartupAction::ShowGoldenLegacyDialog));
    EXPECT_TRUE(TavrinPrefs::GetBool(UserMgr::SP_FULL_SYNC, false));
    EXPECT_FALSE(
        std::filesystem::exists(platform::AndroidBridge::InternalCacheFolder() / "image_manager_disk_cache"));

    // Step 269: the old stamp moved; a sign-up prompt for a later launch; the login state cleared.
    EXPECT_EQ(TavrinPrefs::GetLong("kvx.g_NM_003", 0), 1798300000000);
    // The stamp is moved, not copied: its value is read from the new key above and the old key
    // must be gone.
    EXPECT_FALSE(Has(SplashScene::LEGACY_EVENT_NOTIF_TIME));
    EXPECT_TRUE(TavrinPrefs::GetBool(DeferredPopupTracker::SP_SIGNUP_REQUESTED, false));
    // The old profile did hold this login key, so its absence shows that the chain ends without it
    // although known keys are imported.
    EXPECT_FALSE(Has("kvx.g_tvrL_002"));

    // Step 274 and the repair.
    EXPECT_TRUE(TutorialProgress::IsOnboardingSkipped());
    EXPECT_TRUE(TavrinPrefs::GetBool(SplashScene::SP_MAP_DIFFICULTY_REPAIR_V1, false));

    // The next launch runs nothing.
    log.lines.clear();
    // The stored version is now 284, so the check has no step left to run and must not log any.
    SplashScene::CheckVersionChange();
    EXPECT_TRUE(LinesWith(log.lines, "Upgrade").empty());
}

TEST_F(MigrationChainTest, AChainStoppedInAStepResumesThereAtTheNextLaunch) {
    WriteLegacyProfile();
    // The hook is given the step's version and throws for 269 only, so steps 248 and 249 complete
    // first.
    SplashScene::migrationStepHookForTest = [](int version) {
        if (version == 269)
            throw std::runtime_error("stopped in step 269");
    };
    {
        // The splash reports what escaped the chain and goes on with its flow.
        engine::Headless app;
        // This engine lives in an inner scope and is gone before the second launch is played; only
        // what was stored carries over.
        SplashScene* splash = StartSplash(app);
        ASSERT_TRUE(app.StepUntil([&] { return splash->IsFlowDone(); }, 10));
        EXPECT_TRUE(log.Contains("stopped in step 269"));
    }
    // The version code is written only when the chain gets to its end, so it is still absent here.
    // The done flags of the single steps are what the next launch resumes from.
    EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_VERSION_CODE, 0), 0);
    EXPECT_TRUE(TavrinPrefs::GetBool(SplashScene::SP_STEP_248_DONE, false));
    EXPECT_TRUE(TavrinPrefs::GetBool(SplashScene::SP_STEP_249_DONE, false));
    EXPECT_FALSE(TavrinPrefs::GetBool(SplashScene::SP_STEP_269_DONE, false));

    // Between the launches the server replied with the balance and the menu showed its dialog.
    UserMgr::SetGems(12);
    // A balance of 12 and a queue of 2 differ from what the full import leaves (0 gems and no
    // queue), so a second run of step 249 would show in the checks below.
    TavrinPrefs::SetInt(UserMgr::SP_USER_GEMS_TO_SYNC, 2, true);
    MainScene::CleanStartupAction();

    SplashScene::migrationStepHookForTest = {};
    log.lines.clear();
    SplashScene::CheckVersionChange();
    EXPECT_TRUE(LinesWith(log.lines, "Upgrade 249:").empty());
    EXPECT_TRUE(LinesWith(log.lines, "Upgrade 250").empty());
    // The step that was stopped runs now, and its line appears once because the log was cleared
    // after the first launch.
    EXPECT_EQ(LinesWith(log.lines, "Upgrade 270").size(), 1u);
    EXPECT_EQ(LinesWith(log.lines, "Upgrade 275").size(), 2u);
    EXPECT_EQ(UserMgr::GetGems(), 12);
    EXPECT_EQ(TavrinPrefs::GetInt(UserMgr::SP_USER_GEMS_TO_SYNC, 0), 2);
    // The menu had already cleaned up its startup action; step 249 must not put the dialog back.
    EXPECT_FALSE(Has(MainScene::SP_STARTUP_ACTION));
    EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_VERSION_CODE, 0), 284);
}

// Tells apart the profiles without anything to migrate from the one at 270, which still needs the
// tutorial step. Each ends at version 284 with the repair marked as done.
TEST_F(MigrationChainTest, FreshInstallsAndThisAppsProfilesRunOnlyWhatIsDue) {
    struct Case {
        const char* name;
        int storedVersion;  // 0: none stored.
        const char* expectedLines;
    };
    // The large build code counts as a profile of this app, not as an old version: no step runs
    // and 284 replaces it.
    for (const Case& c : {Case{"fresh install", 0, ""}, Case{"build code stored", 1002840, ""},
                          Case{"this app at 270", 270, "Upgrade 275"}, Case{"this app at 284", 284, ""}}) {
        SCOPED_TRACE(c.name);
        // Also removes the done flags that the previous case stored, which would otherwise keep a
        // due step from running.
        platform::PreferenceBackend::Instance().DeleteAll();
        if (c.storedVersion > 0)
            TavrinPrefs::SetInt(SplashScene::SP_VERSION_CODE, c.storedVersion, true);
        log.lines.clear();
        SplashScene::CheckVersionChange();
        // Called directly because no splash runs in this test.
        SplashScene::RepairMapDifficultyIfNeeded();
        EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_VERSION_CODE, 0), 284);
        EXPECT_TRUE(TavrinPrefs::GetBool(SplashScene::SP_MAP_DIFFICULTY_REPAIR_V1, false));
        EXPECT_TRUE(LinesWith(log.lines, "Upgrade 249:").empty());
        EXPECT_TRUE(LinesWith(log.lines, "Upgrade 250").empty());
        EXPECT_TRUE(LinesWith(log.lines, "Upgrade 270").empty());
        // The text of expectedLines is not compared. Being non-empty means that the tutorial step
        // is due, and the same answer decides whether onboarding counts as skipped.
        const bool tutorialStep = *c.expectedLines != '\0';
        EXPECT_EQ(!LinesWith(log.lines, "Upgrade 275").empty(), tutorialStep);
        EXPECT_EQ(TutorialProgress::IsOnboardingSkipped(), tutorialStep);
        EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_MAP_DIFFICULTY, -1),
                  static_cast<int>(Difficulty::EASY));
        // The repair ran, as its flag shows, but found nothing to raise.
        EXPECT_TRUE(LinesWith(log.lines, "Map difficulty repaired").empty());
        // No old preference files were written, so the board import must not have been marked as
        // done either.
        EXPECT_FALSE(Has(LegacySqliteInProgressMigration::SP_MIGRATED));
    }
}

TEST_F(MigrationChainTest, WithoutAnAccountTheWalletIsKept) {
    struct Case {
        const char* coins;
        const char* coinMode;  // nullptr: absent.
        MainScene::StartupAction action;
    };
    // The coin count under "sp8" decides which dialog is due: 40 leads to the golden-legacy one,
    // 10 to the transmutation one and 0 to none. The coin mode is left out in two cases, so a
    // missing key is covered too.
    for (const Case& c : {Case{"40", "0", MainScene::StartupAction::ShowGoldenLegacyDialog},
                          Case{"10", nullptr, MainScene::StartupAction::ShowTransmutationDialog},
                          Case{"0", nullptr, MainScene::StartupAction::None}}) {
        SCOPED_TRACE(c.coins);
        platform::PreferenceBackend::Instance().DeleteAll();
        // Badges are cleared separately from the preferences, so that one earned in an earlier
        // case can't change the dialog of the next.
        BadgeMgr::ClearLocalState();
        LegacyPrefsFile file;
        file.Cipher("sp1", "120").Cipher("sp8", c.coins).Cipher("sp8fg", "4");
        if (c.coinMode)
            file.Cipher("kvxm_CM_001", c.coinMode);
        file.WriteAs(true);
        TavrinPrefs::SetInt(UserMgr::SP_USER_GEMS, 7, true);
        SplashScene::CheckVersionChange();
        // No login key is in the file, so the 7 gems already held stay as they are. The 4 from
        // "sp8fg" go into the sync entry and are not added to the balance.
        EXPECT_EQ(UserMgr::GetGems(), 7);
        EXPECT_EQ(TavrinPrefs::GetInt(UserMgr::SP_USER_GEMS_TO_SYNC, 0), 4);
        EXPECT_EQ(TavrinPrefs::GetInt(MainScene::SP_STARTUP_ACTION, 0), static_cast<int>(c.action));
        // The profile with an account gets a sign-up prompt in the full import; here none may be
        // requested.
        EXPECT_FALSE(TavrinPrefs::GetBool(DeferredPopupTracker::SP_SIGNUP_REQUESTED, false));
    }
}

TEST_F(MigrationChainTest, AProfileMigratedBeforeTheDailyChallengeImportGetsItOnce) {
    // Puts back the two entries that the import consumes, so that the test can offer the same data
    // before, during and after the one run that may use it.
    const auto stage = [] {
        TavrinPrefs::SetString(UserDCMgr::SP_DC_PROGRESS, "202612|x123", true);
        // Of the 66 slots only the first and the last are filled. The totals checked below, one
        // gold and one bronze, therefore also show that the 64 zero slots count as no trophy.
        std::u16string trophies(66, u'\0');
        trophies[0] = 190;
        trophies[65] = 131;  // January 2026 with one star a day: bronze.
        TavrinPrefs::SetString(UserDCMgr::SP_DC_TROPHIES, UserDCMgr::EncodeTrophyText(trophies), true);
    };
    // A fresh install never ran step 248: nothing to catch up.
    stage();
    SplashScene::RunDCLegacyImportOnce();
    EXPECT_TRUE(Has(UserDCMgr::SP_DC_PROGRESS));
    // Not marked as done, so the import can still run once the flag of step 248 is there, which is
    // what the next part relies on.
    EXPECT_FALSE(Has(SplashScene::SP_DC_LEGACY_IMPORT_DONE));

    // Step 248 ran in an earlier version, when both operations still did nothing.
    TavrinPrefs::SetBool(SplashScene::SP_STEP_248_DONE, true, true);
    SplashScene::RunDCLegacyImportOnce();
    // The text entry is deleted once its content has been moved into the month data.
    EXPECT_FALSE(Has(UserDCMgr::SP_DC_PROGRESS));
    // The 4 stored characters are filled up with 28 zeros to a length of 32.
    EXPECT_EQ(DCData::ReadData(2026, 12)[0], "x123" + std::string(28, '0'));
    EXPECT_EQ(UserDCMgr::GetTotalTrophyCount(), 2);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(UserDCMgr::TrophyType::GOLD), 1);
    EXPECT_EQ(UserDCMgr::GetTrophyCount(UserDCMgr::TrophyType::BRONZE), 1);
    EXPECT_TRUE(TavrinPrefs::GetBool(SplashScene::SP_DC_LEGACY_IMPORT_DONE, false));

    // Once only.
    DCData::DeleteFile();
    // The data is staged again on purpose: if the entry is still there after the call, the done
    // flag stopped the import and not a lack of data.
    stage();
    SplashScene::RunDCLegacyImportOnce();
    EXPECT_TRUE(Has(UserDCMgr::SP_DC_PROGRESS));
}

TEST(MigrationConversions, LanguageCodes) {
    // Case and outer blanks don't matter, but the region has to be joined by an underscore and be
    // a supported one. "zh_CN" and "en_US" are refused, not shortened to "ZH" or "EN". Blank and
    // absent codes give no language.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {"zh_TW", "ZH_TW"},
        {"ZH_tw", "ZH_TW"},
        {" es ", "ES"},
        {"pt", "PT"},
        {"Ro", "RO"},
        {"zh", "ZH"},
        {"zh_CN", std::nullopt},
        {"zh-TW", std::nullopt},
        {"en_US", std::nullopt},
        {"xx", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {std::nullopt, std::nullopt}};
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(SplashScene::MapLegacyLanguageCode(code), expected) << code.value_or("<none>");
    EXPECT_EQ(SplashScene::SupportedLanguages().size(), 21u);
}

TEST_F(MigrationChainTest, UnsupportedLanguageIsLoggedAndKept) {
    LegacyPrefsFile().Cipher("sp9", "en_US").WriteAs(true);
    EXPECT_FALSE(SplashScene::MigrateLegacyLanguageIfNeeded());
    EXPECT_TRUE(ReportLog::Has(log.lines, "Legacy language not supported: 'en_US'"));
    // "EN" is the language that was already current. The code "en_US" itself maps to nothing, so
    // the return value above is false.
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "EN");
}

TEST(MigrationConversions, MapDifficultyByLevel) {
    // The bands are 100 levels wide and include their upper end: 100 is still EASY, 101 is NORMAL.
    // MASTER begins at 401 and has no upper end.
    const std::pair<int, Difficulty> cases[] = {
        {1, Difficulty::EASY},     {15, Difficulty::EASY},       {100, Difficulty::EASY},
        {101, Difficulty::NORMAL}, {200, Difficulty::NORMAL},    {201, Difficulty::HARD},
        {300, Difficulty::HARD},   {301, Difficulty::VERY_HARD}, {400, Difficulty::VERY_HARD},
        {401, Difficulty::MASTER}, {9999, Difficulty::MASTER}};
    for (const auto& [level, expected] : cases)
        EXPECT_EQ(SplashScene::GetLegacyMapDifficultyByLevel(level), expected) << level;
}

TEST_F(MigrationChainTest, MapDifficultyFromThePreviousApp) {
    struct Case {
        const char* name;
        const char* legacyGameDifficulty;  // nullptr: absent.
        int maxLevel;
        const char* stored;  // This app's "sp_dg002" before, nullptr: absent.
        bool changed;
        Difficulty expected;
    };
    // "0", an absent value and one out of range all fall back to the level: "7" at level 250 gives
    // HARD. Any other value is used as it is, so "1" gives EASY even at level 150. A stored value
    // wins only if it is a valid difficulty; "4" is kept, while the payload and "9" are
    // overwritten.
    const Case cases[] = {
        {"follow the map, level 150", "0", 150, nullptr, true, Difficulty::NORMAL},
        {"follow the map, level 10", "0", 10, nullptr, true, Difficulty::EASY},
        {"a difficulty", "3", 150, nullptr, true, Difficulty::HARD},
        {"out of range", "7", 250, nullptr, true, Difficulty::HARD},
        {"absent", nullptr, 320, nullptr, true, Difficulty::VERY_HARD},
        {"valid one kept", "1", 150, "4", false, Difficulty::VERY_HARD},
        {"payload replaced", "2", 150, "random|level|payload", true, Difficulty::NORMAL},
        {"out-of-range number replaced", "1", 150, "9", true, Difficulty::EASY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::PreferenceBackend::Instance().DeleteAll();
        // DeleteAll clears this app's store only, so the old app's folder is removed as well; the
        // absent case must not find a difficulty from an earlier row.
        std::filesystem::remove_all(platform::AndroidBridge::SharedPreferencesFolder());
        LegacyPrefsFile file;
        if (c.legacyGameDifficulty)
            file.Cipher("sp_dg001", c.legacyGameDifficulty);
        file.WriteAs(true);
        // This is the level that the fallback uses.
        TavrinPrefs::SetInt(UserMgr::SP_MAX_LEVEL_UNLOCKED, c.maxLevel, true);
        if (c.stored)
            TavrinPrefs::SetString(SplashScene::SP_MAP_DIFFICULTY, c.stored, true);
        EXPECT_EQ(SplashScene::MigrateLegacyMapDifficultyIfNeeded(), c.changed);
        int value = -1;
        // Reading it as a number has to succeed: in the payload case this shows that the text was
        // really replaced.
        EXPECT_TRUE(TavrinPrefs::TryGetIntSilent(SplashScene::SP_MAP_DIFFICULTY, value));
        EXPECT_EQ(value, static_cast<int>(c.expected));
    }
}

TEST_F(MigrationChainTest, NotificationStampsMoveOnlyIntoEmptyKeys) {
    // 260 lies below 269, the step that moves the stamps, so that step is still due.
    TavrinPrefs::SetInt(SplashScene::SP_VERSION_CODE, 260, true);
    TavrinPrefs::SetLong("kvx.g_NM_003", 5, true);
    TavrinPrefs::SetLong(SplashScene::LEGACY_EVENT_NOTIF_TIME, 9, true);
    TavrinPrefs::SetLong(SplashScene::LEGACY_DC_NOTIF_TIME, 0, true);
    SplashScene::CheckVersionChange();
    // The new key already held 5, so the old 9 is dropped.
    EXPECT_EQ(TavrinPrefs::GetLong("kvx.g_NM_003", 0), 5);
    // The default is -1 because the moved stamp is itself 0; a missing key would read as -1 and
    // fail.
    EXPECT_EQ(TavrinPrefs::GetLong("kvx.g_NM_004", -1), 0);
    // Both old keys go, whether their value was moved or dropped.
    EXPECT_FALSE(Has(SplashScene::LEGACY_EVENT_NOTIF_TIME));
    EXPECT_FALSE(Has(SplashScene::LEGACY_DC_NOTIF_TIME));
}

TEST_F(MigrationChainTest, RepairRaisesALeftOverEasyMapDifficultyOnce) {
    // Level 250 belongs to the HARD band, so an EASY setting is too low for it.
    TavrinPrefs::SetInt(UserMgr::SP_MAX_LEVEL_UNLOCKED, 250, true);
    DifficultyMgr::SetDifficulty(Mode::MAP, Difficulty::EASY);
    SplashScene::RepairMapDifficultyIfNeeded();
    EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_MAP_DIFFICULTY, -1), static_cast<int>(Difficulty::HARD));
    EXPECT_TRUE(ReportLog::Has(log.lines,
                               "Map difficulty repaired after migration. level=250 current=EASY "
                               "repaired=HARD lastChange=1"));
    // EASY set after the repair is taken as a choice: the repair's flag is stored, so the second
    // call leaves it alone although the level is still 250.
    DifficultyMgr::SetDifficulty(Mode::MAP, Difficulty::EASY);
    SplashScene::RepairMapDifficultyIfNeeded();
    EXPECT_EQ(TavrinPrefs::GetInt(SplashScene::SP_MAP_DIFFICULTY, -1), static_cast<int>(Difficulty::EASY));
}

}  // namespace
