// The coin badges decided from the previous version's coin balance.
#include <gtest/gtest.h>

#include "core/TavrinPrefs.h"
#include "progress/BadgeMgr.h"
#include "progress/GemsHelper.h"
#include "progress/UserMgr.h"

namespace {

TEST(LegacyCoinBadges, DecidedOnceFromTheOldBalance) {
    struct Case {
        int coins;
        bool legacyMode;
        bool gold;
        bool transmutation;
    };
    // A small balance in the legacy coin mode earns no badge in the grant; the grant clears the mode, and
    // the record it leaves stays the answer afterwards.
    for (const Case& c :
         {Case{75, false, true, false}, Case{40, true, true, false}, Case{40, false, false, true},
          Case{59, false, false, true}, Case{0, false, false, false}, Case{20, true, false, false}}) {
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
