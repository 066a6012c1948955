// The background preloader against the tests' own picture server: its list of 27 pictures with the
// current month's first, the downloads of the missing ones one after another, none when all are cached, a
// failure that does not stop the rest, and a second copy that destroys itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "challenges/DailyChallengeMgr.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "online/ImagePreloadManager.h"
#include "platform/Clock.h"
#include "tests/online/WebImageSupport.h"

namespace {

using Folders = WebImageHelper::Folders;
using Entry = ImagePreloadManager::Entry;
using pexla_test::WebImageFixture;

// Both instants fall at noon in UTC and in months other than December, the month the fixed test
// clock stands for. A list that opens with dcmap03 or dcmap07 can therefore only come from the
// clock set by the test.
constexpr std::int64_t kMarch15 = 1773576000000;  // 2026-03-15 12:00:00 UTC.
constexpr std::int64_t kJuly10 = 1783684800000;   // 2026-07-10 12:00:00 UTC.

// The number is padded to two digits, so 4 gives "map04.png" and 12 gives "map12.png". The names
// must match the preloader's own exactly, because the lists are compared entry by entry.
std::string MapName(int n) {
    return fmt::format("map{0:02d}.png", n);
}
std::string MonthName(int n) {
    return fmt::format("dcmap{0:02d}.png", n);
}
// The folder picks the server directory: map04.png in MAPS becomes "/G12/maps/v2/map04.png". The
// same function builds both the routes that are served and the requests that are expected, so the
// two cannot drift apart.
std::string PathOf(const Entry& e) {
    return (e.folder == Folders::MAPS ? "/G12/maps/v2/" : "/G12/dc_maps/v2/") + e.fileName;
}

// The list as it must be: the month first, the fifteen maps, the other eleven months.
std::vector<Entry> ExpectedList(int month) {
    // Built independently of the preloader. For month 3 it gives dcmap03, then map01 to map15,
    // then dcmap01, dcmap02 and dcmap04 to dcmap12: 1 + 15 + 11 = 27 entries.
    std::vector<Entry> list{{MonthName(month), Folders::DC_MAPS}};
    for (int n = 1; n <= 15; ++n)
        list.push_back({MapName(n), Folders::MAPS});
    for (int n = 1; n <= 12; ++n) {
        if (n != month)
            list.push_back({MonthName(n), Folders::DC_MAPS});
    }
    return list;
}

// Adds to the web picture fixture a server that measures overlap. A test registers routes with
// ServeAll, fills the cache as it needs, creates the preloader and steps frames through RunToEnd,
// then compares the requests and the cache files with the expected list. The two counters are
// atomic because request handlers may run on threads other than the test's.
struct ImagePreload : WebImageFixture {
    std::atomic<int> inFlight{0};
    std::atomic<int> mostInFlight{0};

    // The device clock is global to the process. Without this reset, the March date set by one
    // test would reach later ones, which expect December to come first.
    void TearDown() override {
        WebImageFixture::TearDown();
        platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs);
    }
    // Serves every picture of the list, slowly enough that two at once would overlap.
    void ServeAll(const std::vector<Entry>& list, const std::set<std::string>& missing = {}) {
        const std::string png = pexla_test::PictureBytes(pexla_test::kPng);
        for (const Entry& e : list) {
            const bool absent = missing.count(e.fileName) > 0;
            // The picture bytes and the absent flag are captured by value because the handler runs
            // after ServeAll has returned. The fixture is captured by pointer, so it must outlive
            // every request.
            server.Get(PathOf(e), [this, png, absent](const httplib::Request&, httplib::Response& res) {
                const int now = ++inFlight;
                int seen = mostInFlight.load();
                // Raises the maximum without a lock. A failed exchange reloads seen, so the loop
                // ends either when this handler stores its count or when another has already
                // stored one at least as high.
                while (now > seen && !mostInFlight.compare_exchange_weak(seen, now)) {
                }
                // Holds the request open while it is still counted in inFlight. With instant
                // answers, two parallel downloads could miss each other and the maximum would stay
                // at 1.
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
                if (absent)
                    res.status = 404;
                else
                    res.set_content(png, "image/png");
                --inFlight;
            });
        }
    }
    static ImagePreloadManager* MakePreloader(const std::string& name = "ImagePreloadManager") {
        return engine::Object::Create(name)->AddComponent<ImagePreloadManager>();
    }
    bool RunToEnd(const ImagePreloadManager* preloader) {
        // The handle yields null once its component is destroyed, so a preloader that disappears
        // while frames are stepped makes the wait fail instead of leaving a dangling pointer to
        // read.
        const engine::Handle<ImagePreloadManager> handle(const_cast<ImagePreloadManager*>(preloader));
        return StepUntil([handle] { return handle.Get() != nullptr && handle->IsFinished(); });
    }
};

// No frame is stepped between creating the preloader and reading its list, so the list must
// already be complete when AddComponent returns, with the index still at 0. The clock has to be
// set before that, since the month is chosen while the list is built.
TEST_F(ImagePreload, WithTheCalendarNotReadyTheMonthComesFromTheDeviceUtcDate) {
    platform::DeviceClock::SetFixedUtcMs(kMarch15);
    ASSERT_FALSE(DailyChallengeMgr::Instance().Ready);
    const ImagePreloadManager* preloader = MakePreloader();
    EXPECT_EQ(preloader->PreloadList().size(), 27u);
    EXPECT_EQ(preloader->PreloadList(), ExpectedList(3));
    EXPECT_EQ(preloader->CurrentIndex(), 0);
}

TEST_F(ImagePreload, WithTheCalendarReadyItsMonthComesFirst) {
    // Setting the server time makes the calendar ready. A zero offset keeps noon on 10 July in
    // July, and the device clock is left in December, so month 7 can only have come from the
    // calendar.
    Tavrin::SetServerTimeZoneOffsetMinutes(0);
    Tavrin::SetServerTime(kJuly10);
    ASSERT_TRUE(DailyChallengeMgr::Instance().Ready);
    ASSERT_EQ(DailyChallengeMgr::Instance().GetMonth112(), 7);
    EXPECT_EQ(MakePreloader()->PreloadList(), ExpectedList(7));  // The device says December.
}

bool IsPackaged(const std::string& name) {
    return std::find(WebImageHelper::BundledFiles.begin(), WebImageHelper::BundledFiles.end(), name) !=
           WebImageHelper::BundledFiles.end();
}

// An entry's identity is its name together with its folder. map04.png in MAPS and dcmap01.png in
// DC_MAPS are already among the 27, so adding them changes nothing, while map04.png in DC_MAPS
// makes 28.
TEST_F(ImagePreload, AnEntryIsListedOncePerKind) {
    ImagePreloadManager* preloader = MakePreloader();
    const std::size_t before = preloader->PreloadList().size();
    preloader->AddToPreload(MapName(4), Folders::MAPS);
    preloader->AddToPreload(MonthName(1), Folders::DC_MAPS);
    EXPECT_EQ(preloader->PreloadList().size(), before);
    preloader->AddToPreload(MapName(4), Folders::DC_MAPS);  // Another kind: another picture.
    EXPECT_EQ(preloader->PreloadList().size(), before + 1);
}

TEST_F(ImagePreload, DownloadsTheMissingPicturesOneAfterAnotherInTheListsOrder) {
    const std::vector<Entry> list = ExpectedList(12);
    ServeAll(list);
    // The cached names are spread over the list: its first entry, neighbours, single maps and a
    // later month. Skipping has to work at each of these places without disturbing the order of
    // the others.
    const std::set<std::string> cached = {MonthName(12), MapName(1), MapName(2), MapName(9), MonthName(5)};
    for (const std::string& name : cached)
        PutInCache(name, pexla_test::PictureBytes(pexla_test::kPng));

    const ImagePreloadManager* preloader = MakePreloader();
    ASSERT_EQ(preloader->PreloadList(), list);
    ASSERT_TRUE(RunToEnd(preloader));
    std::vector<std::string> expected;
    for (const Entry& e : list) {
        // Five of the 27 are cached, which leaves 22, and the packaged ones among those cause no
        // request either. The comparison covers order as well as content.
        if (cached.count(e.fileName) == 0 && !IsPackaged(e.fileName))
            expected.push_back(PathOf(e));
    }
    EXPECT_EQ(PictureRequests(), expected);  // A packaged picture missing from the cache is copied.
    // Exactly 1 also proves that a download took place, as the counter would still be 0 if no
    // request had arrived.
    EXPECT_EQ(mostInFlight.load(), 1);
    // A finished run leaves the index one past the last entry, 26 + 1.
    EXPECT_EQ(preloader->CurrentIndex(), 27);
    for (const Entry& e : list)
        EXPECT_TRUE(std::filesystem::exists(CacheFile(e.fileName))) << e.fileName;
}

TEST_F(ImagePreload, WithEveryPictureCachedNothingIsTransferred) {
    const std::vector<Entry> list = ExpectedList(12);
    // The routes are served even though none should be used, so a needless download would succeed
    // and show up among the requests.
    ServeAll(list);
    for (const Entry& e : list)
        PutInCache(e.fileName, pexla_test::PictureBytes(pexla_test::kPng));
    const ImagePreloadManager* preloader = MakePreloader();
    ASSERT_TRUE(RunToEnd(preloader));
    EXPECT_TRUE(PictureRequests().empty());
}

TEST_F(ImagePreload, AFailedPictureIsNotRetriedAndTheRestStillCome) {
    const std::vector<Entry> list = ExpectedList(12);
    // map03.png answers 404 while every other route works. The checks below look at the entry
    // right after it, map04.png, and at the last of the list, dcmap11.png, to show that the run
    // went on to its end.
    ServeAll(list, {MapName(3)});
    const ImagePreloadManager* preloader = MakePreloader();
    ASSERT_TRUE(RunToEnd(preloader));
    const std::vector<std::string> asked = PictureRequests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), PathOf({MapName(3), Folders::MAPS})), 1);
    EXPECT_FALSE(std::filesystem::exists(CacheFile(MapName(3))));
    EXPECT_TRUE(std::filesystem::exists(CacheFile(MapName(4))));
    EXPECT_TRUE(std::filesystem::exists(CacheFile(MonthName(11))));
}

TEST_F(ImagePreload, ALaterCopyFromAnotherLoadOfItsSceneDestroysItself) {
    const std::vector<Entry> list = ExpectedList(12);
    ServeAll(list);
    const engine::Handle<ImagePreloadManager> first(MakePreloader());
    app.Step(2);
    engine::SceneManager::LoadScene(pexla_test::kWebImageScene);  // The scene comes back with its copy.
    app.Step(1);
    ASSERT_NE(first.Get(), nullptr);  // Kept across the load.
    // The second copy has another object name, so it is not recognised by name. One frame later
    // its handle must be null and Instance must still return the first.
    const engine::Handle<ImagePreloadManager> second(MakePreloader("ImagePreloadManager (2)"));
    app.Step(1);
    EXPECT_EQ(second.Get(), nullptr);
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(ImagePreloadManager::Instance(), first.Get());
    ASSERT_TRUE(RunToEnd(first.Get()));
    // Extra frames after the end give a request started by the discarded copy time to appear
    // before the requests are counted.
    app.Step(5);
    std::vector<std::string> asked = PictureRequests();
    const auto fetched = static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [](const Entry& e) { return !IsPackaged(e.fileName); }));
    EXPECT_EQ(asked.size(), fetched);  // One preload's worth: each picture once.
    // Sorting puts equal paths side by side, so adjacent_find reports any picture asked for twice.
    // The count alone would miss one duplicate that hides one omission.
    std::sort(asked.begin(), asked.end());
    EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end());
}

}  // namespace
