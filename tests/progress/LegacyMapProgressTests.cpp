// The import of the previous version's map progress text and the coin badges decided from its balance.
#include <gtest/gtest.h>

#include <string>

#include "core/PageMgr.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "progress/BadgeMgr.h"
#include "progress/GemsHelper.h"
#include "progress/UserMgr.h"
#include "tests/fixtures/ReportLog.h"

namespace {

TEST(LegacyMapProgress, NormalisesOnlyTextsOfTheOldForm) {
    const std::size_t length = static_cast<std::size_t>(PageMgr::GetTotalLevels()) + 1;
    const std::pair<const char*, const char*> cases[] = {
        {"x0123", "30123"}, {"31", "31"},       {"3", nullptr}, {"20123", nullptr},
        {"x01a3", nullptr}, {"x0143", nullptr}, {"", nullptr}};
    for (const auto& [raw, expected] : cases) {
        SCOPED_TRACE(raw);
        std::string normalized = "left";
        ASSERT_EQ(UserMgr::TryNormalizeLegacyMapProgress(raw, normalized), expected != nullptr);
        if (expected) {
            EXPECT_EQ(normalized.size(), length);
            EXPECT_EQ(normalized.substr(0, std::string(expected).size()), expected);
            EXPECT_EQ(normalized.find_first_not_of('0', std::string(expected).size()), std::string::npos);
        }
    }
    std::string longer(length + 40, '1');
    longer[0] = '3';
    std::string normalized;
    ASSERT_TRUE(UserMgr::TryNormalizeLegacyMapProgress(longer, normalized));
    EXPECT_EQ(normalized.size(), length);
}

TEST(LegacyMapProgress, MovesTheTextOutOfTheGemKeyOnce) {
    pexla_test::ReportLog log;
    TavrinPrefs::SetString(UserMgr::SP_USER_GEMS, "x0123", true);
    EXPECT_TRUE(UserMgr::MigrateLegacyMapProgressIfNeeded());
    EXPECT_EQ(UserData::ReadData(UserData::RowData::GAME_PROGRESS, true)->substr(0, 5), "30123");
    EXPECT_EQ(TavrinPrefs::GetInt(UserMgr::SP_STARS_MAP, 0), 6);
    EXPECT_EQ(UserMgr::GetMaxLevelUnlocked(), 5);
    EXPECT_EQ(UserMgr::GetGems(), 3);  // The key is free for the wallet again.
    TavrinPrefs::SetString(UserMgr::SP_USER_GEMS, "x3333", true);
    EXPECT_FALSE(UserMgr::MigrateLegacyMapProgressIfNeeded());  // The row is no longer empty.
}

TEST(LegacyCoinBadges, DecidedOnceFromTheOldBalance) {
    struct Case {
        int coins;
        bool legacyMode;
        bool gold;
        bool transmutation;
    };
    // A small balance in the legacy coin mode earns no badge in the grant itself, but the grant clears
    // the mode, and from then on the balance reads as a transmutation.
    for (const Case& c :
         {Case{75, false, true, false}, Case{40, true, true, false}, Case{40, false, false, true},
          Case{59, false, false, true}, Case{0, false, false, false}, Case{20, true, false, true}}) {
        SCOPED_TRACE(c.coins);
        BadgeMgr::ClearLocalState();
        TavrinPrefs::SetInt(UserMgr::SP_USER_COINS, c.coins, true);
        if (c.legacyMode)
            TavrinPrefs::SetInt(GemsHelper::SP_COINS_MODE, GemsHelper::COIN_MODE_LEGACY, true);
        BadgeMgr::GrantLegacyBadgesFromCoins(c.coins);
        EXPECT_EQ(BadgeMgr::HasBadge(BadgeMgr::BadgeId::GoldLegacy), c.gold);
        EXPECT_EQ(BadgeMgr::HasBadge(BadgeMgr::BadgeId::Transmutation), c.transmutation);
        EXPECT_FALSE(GemsHelper::IsLegacyMode());
    }
}

}  // namespace
