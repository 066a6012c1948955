// The daily-challenge month map drawn headless: the status bar, the month's own map with the days won and
// their stars, the day to play next, the locked days and the countdown at tomorrow; then the wheel opened
// from the next day.
#include <gtest/gtest.h>

#include "challenges/UserDCMgr.h"
#include "core/MyScenes.h"
#include "core/Tavrin.h"
#include "engine/Headless.h"
#include "engine/SceneManager.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/UiDriver.h"
#include "platform/CivilTime.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::UiDriver;

TEST(MapDCScreen, TheMonthShowsItsDaysStarsLocksAndCountdown) {
    engine::Headless app{0.05};
    pexla_test::Shot shot;
    engine::ArtCatalog::Load(PEXLA_ART_DIR);
    Tavrin::SetServerTimeZoneOffsetMinutes(0);
    Tavrin::SetServerTime(platform::CivilTime{2026, 12, 9, 15, 0}.ToUnixMs());
    for (int day = 1; day <= 6; ++day)
        UserDCMgr::UpdateDCProgress(2026, 12, day, day % 3 + 1);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::MAP_LEVELS_DC));
    app.StepSeconds(1.5);
    shot.Paint();
    shot.Save("map_dc_month");
    ASSERT_TRUE(UiDriver::Press("Canvas/Map/MapDC01/Viewport/Content/Days/Day7/Face"))
        << UiDriver::LastFailure();
    app.Step(3);
    shot.Paint();
    shot.Save("map_dc_wheel");
}

}  // namespace
