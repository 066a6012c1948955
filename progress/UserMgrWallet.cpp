// The player's record, its gem wallet: the balance within its cap and the delta still to upload.
#include "progress/UserMgr.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "board/Game_Events.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "progress/AchievementMgr.h"
#include "progress/GemsHelper.h"

// Gem wallet.

int UserMgr::GetGems() {
    return TavrinPrefs::GetInt(SP_USER_GEMS, GemsHelper::DEFAULT_GEMS);
}

void UserMgr::StoreGems(int value, bool save) {
    TavrinPrefs::SetInt(SP_USER_GEMS, value, save);
}

void UserMgr::AnnounceGems(int value) {
    Game_Events::On_Gems_Change_Method(value);
    AchievementMgr::CheckAll(AchievementMgr::AchievementType::CURRENCY);
}

void UserMgr::SetGems(int value) {
    StoreGems(value, true);
    AnnounceGems(value);
}

void UserMgr::AddGems(int addedGems) {
    if (addedGems <= 0)
        return;
    const int balance = GetGems();
    if (balance >= GemsHelper::GetMaxGems())
        return;
    const int newBalance =
        static_cast<int>(std::min<std::int64_t>(std::int64_t{balance} + addedGems, GemsHelper::GetMaxGems()));
    // Balance and delta go to disk in one save, so a crash cannot keep one without the other.
    StoreGems(newBalance, false);
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC, GetGemsToSyncPending() + (newBalance - balance), false);
    TavrinPrefs::Save();
    AnnounceGems(newBalance);
}

bool UserMgr::UseGems(int usedGems) {
    if (usedGems <= 0)
        return false;
    const int balance = GetGems();
    if (balance < usedGems)
        return false;
    StoreGems(balance - usedGems, false);
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC, GetGemsToSyncPending() - usedGems, false);
    TavrinPrefs::Save();
    AnnounceGems(balance - usedGems);
    return true;
}

void UserMgr::UpdateGemsToSync(int gemsToSync) {
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC, GetGemsToSyncPending() + gemsToSync, true);
}

int UserMgr::GetGemsToSyncPending() {
    return TavrinPrefs::GetInt(SP_USER_GEMS_TO_SYNC, 0);
}

int UserMgr::GetGemsToSyncInFlight() {
    return TavrinPrefs::GetInt(SP_USER_GEMS_TO_SYNC_INFLIGHT, 0);
}

int UserMgr::GetGemsToSync(const std::string& wsOwner) {
    RepairGemsToSyncState();
    if (GetGemsToSyncInFlight() != 0)
        return 0;
    const int pending = GetGemsToSyncPending();
    if (pending == 0)
        return 0;
    // The check-out is one save: the delta is either pending or in flight on disk, never both.
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC_INFLIGHT, pending, false);
    if (wsOwner.empty())
        TavrinPrefs::DeleteKey(SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER);
    else
        TavrinPrefs::SetString(SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER, wsOwner, false);
    TavrinPrefs::SetLong(SP_USER_GEMS_TO_SYNC_INFLIGHT_TS, TavrinTools::GetNowMillis(), false);
    TavrinPrefs::DeleteKey(SP_USER_GEMS_TO_SYNC);
    TavrinPrefs::Save();
    Tavrin::LogD(TAG, "GemsSync checkout owner=" + wsOwner + " delta=" + std::to_string(pending));
    return pending;
}

namespace {

// The delta in flight belongs to the caller when it was checked out without an owner or by that post.
bool OwnsInFlight(const std::string& wsOwner) {
    const std::string owner = TavrinPrefs::GetString(UserMgr::SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER, "");
    return owner.empty() || owner == wsOwner;
}

void DeleteInFlightKeys() {
    TavrinPrefs::DeleteKeys({UserMgr::SP_USER_GEMS_TO_SYNC_INFLIGHT,
                             UserMgr::SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER,
                             UserMgr::SP_USER_GEMS_TO_SYNC_INFLIGHT_TS});
}

}  // namespace

void UserMgr::ConfirmGemsToSync(const std::string& wsOwner) {
    const int inFlight = GetGemsToSyncInFlight();
    if (inFlight == 0 || !OwnsInFlight(wsOwner))
        return;
    Tavrin::LogD(TAG, "GemsSync confirm owner=" + wsOwner + " delta=" + std::to_string(inFlight));
    DeleteInFlightKeys();
    TavrinPrefs::Save();
}

void UserMgr::RollbackGemsToSync(const std::string& wsOwner) {
    // A post whose reply was lost hands its delta back: the server protocol has the next post carry it
    // again, and the server does not count a delta whose post it did not answer.
    const int inFlight = GetGemsToSyncInFlight();
    if (inFlight == 0 || !OwnsInFlight(wsOwner))
        return;
    const int merged = GetGemsToSyncPending() + inFlight;
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC, merged, false);
    DeleteInFlightKeys();
    TavrinPrefs::Save();
    Tavrin::LogD(TAG, "GemsSync rollback owner=" + wsOwner + " inflight=" + std::to_string(inFlight) +
                          " mergedPending=" + std::to_string(merged));
}

void UserMgr::RepairGemsToSyncState() {
    const int inFlight = GetGemsToSyncInFlight();
    if (inFlight == 0)
        return;
    const std::int64_t stamp = TavrinPrefs::GetLong(SP_USER_GEMS_TO_SYNC_INFLIGHT_TS, 0);
    const std::int64_t now = TavrinTools::GetNowMillis();
    // A stamp far ahead means the clock moved back; waiting for it would block every gem upload.
    const bool stale =
        stamp <= 0 || now - stamp >= GEMS_INFLIGHT_STALE_MS || stamp - now > GEMS_INFLIGHT_STALE_MS;
    if (!stale)
        return;
    const std::string owner = TavrinPrefs::GetString(SP_USER_GEMS_TO_SYNC_INFLIGHT_OWNER, "");
    const int merged = GetGemsToSyncPending() + inFlight;
    TavrinPrefs::SetInt(SP_USER_GEMS_TO_SYNC, merged, false);
    DeleteInFlightKeys();
    TavrinPrefs::Save();
    Tavrin::LogW(TAG, "GemsSync repair stale inflight owner=" + owner + " inflight=" +
                          std::to_string(inFlight) + " mergedPending=" + std::to_string(merged));
}

void UserMgr::ClearGemsToSync() {
    TavrinPrefs::DeleteKey(SP_USER_GEMS_TO_SYNC);
    TavrinPrefs::Save();
}

void UserMgr::ClearGemsToSyncInFlight() {
    DeleteInFlightKeys();
    TavrinPrefs::Save();
}

void UserMgr::ClearGemsToSyncState() {
    TavrinPrefs::DeleteKey(SP_USER_GEMS_TO_SYNC);
    DeleteInFlightKeys();
    TavrinPrefs::Save();
}

int UserMgr::GetCoins() {
    return TavrinPrefs::GetInt(SP_USER_COINS, 0);
}
