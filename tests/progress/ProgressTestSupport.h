// Test support for the player record and statistics: the device clock at a local moment, the stored
// state as it is on disk, and an account in place.
#pragma once

#include <cstdint>
#include <string>

#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/PreferenceBackend.h"
#include "progress/UserMgr.h"

namespace pexla_test {

// The device clock at a UTC moment.
inline void SetNowUtc(int year, int month, int day, int hour = 12, int minute = 0) {
    platform::DeviceClock::SetFixedUtcMs(platform::CivilTime{year, month, day, hour, minute}.ToUnixMs());
}

// Drops the store's memory so the next read shows what reached the disk.
inline void ReloadPrefsFromDisk() {
    platform::PreferenceBackend::ResetForTest();
}

// A signed-in player with this account id.
inline void StoreAccount(int id) {
    TavrinPrefs::SetInt(UserMgr::SP_USER_GAME_ID, id, true);
}

inline std::string RangeStored() {
    return TavrinPrefs::GetString(UserMgr::SP_USER_GAME_PROGRESS_R2S, "<none>");
}

}  // namespace pexla_test
