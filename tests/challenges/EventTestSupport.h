// Test support for the seasonal events: a calendar on LOVE 2026 and clean shared state for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "challenges/EventCompetitiveAuditLog.h"
#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "challenges/EventMgr.h"
#include "challenges/UserEventData.h"
#include "core/GameData.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/UserData.h"
#include "platform/CivilTime.h"
#include "tests/fixtures/ReportLog.h"

namespace pexla_test {

inline std::int64_t EventUtc(int year, int month, int day, int hour = 0) {
    platform::CivilTime civil;
    civil.year = year;
    civil.month = month;
    civil.day = day;
    civil.hour = hour;
    return civil.ToUnixMs();
}

// Level n of LOVE 2026 (5 levels, 14 to 16 February).
inline int LoveLevel(int n) {
    return 2026 * 10000 + 4 * 100 + n;
}

inline std::string Row(UserData::RowData row) {
    return UserData::ReadData(row, true).value_or("");
}

struct EventFixture : ::testing::Test {
    ReportLog reports;

    void SetUp() override {
        // Shared state of earlier tests in the same process goes first.
        UserEventData::Reset();
        EventCompetitiveAuditLog::ForgetCachedStore();
        EventCompetitiveIntegrityMgr::CancelCurrentLevelTracking();
        EventCompetitiveIntegrityMgr::ClearLastValidationResult();
        Tavrin::SetServerTimeZoneOffsetMinutes(0);
        SetServerDay(2026, 2, 15);
    }
    void TearDown() override {
        // Later tests of the same process start without this test's calendar and record.
        ForgetServerTime();
        UserEventData::Reset();
        EventCompetitiveAuditLog::ForgetCachedStore();
        EventCompetitiveIntegrityMgr::CancelCurrentLevelTracking();
        GameData::Instance().mode = GameModeMgr::Mode::ALL;
    }
    // The server clock at noon of that day; the calendar follows it.
    static void SetServerDay(int year, int month, int day) {
        Tavrin::SetServerTime(EventUtc(year, month, day, 12));
    }
    // No server time yet: no calendar.
    static void ForgetServerTime() {
        TavrinPrefs::DeleteKey(Tavrin::SP_SERVER_TIME);
        Tavrin::serverTime = 0;
        EventMgr::_instance.reset();
    }
    static void PlayEventLevel(int levelId, DifficultyMgr::Difficulty difficulty) {
        GameData& game = GameData::Instance();
        game.mode = GameModeMgr::Mode::EVENT;
        game.levelID = levelId;
        game.difficulty = difficulty;
    }
};

}  // namespace pexla_test
