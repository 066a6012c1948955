// The picture component against the tests' own image server: shown from the cache at once, downloaded
// when missing, the fallback root and the fallback file in their order, refused contents, cut transfers,
// one transfer for two components, a broken cached file replaced, and the cache download's own tests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "online/WebImage.h"
#include "online/WebImageHelper.h"
#include "tests/online/WebImageSupport.h"

namespace {

using Folders = WebImageHelper::Folders;
using Status = WebImageHelper::Status;
using pexla_test::WebImageFixture;
using namespace std::chrono_literals;

// The two messages tell the causes apart: this one follows a failed download or a missing
// connection, the other an unsafe name or a cached file that does not decode with no way to fetch
// it again.
const std::string kNetworkToast = "Please check your network connection.";
const std::string kImageToast = "Error loading image.";

// Serves both as the body the server sends and as the bytes expected in the cache afterwards. The
// picture is 4 units wide, which the sprite checks rely on.
std::string Png() {
    return pexla_test::PictureBytes(pexla_test::kPng);
}

TEST_F(WebImageFixture, ACachedPictureShowsInTheFrameItsNameIsSet) {
    PutInCache("map03.png", Png());
    GoOnline();
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    // The checks follow without a frame in between, so the file must be read and decoded inside
    // this call.
    page->SetFileName("map03.png");
    EXPECT_EQ(page->GetStatus(), Status::LOADED);
    const engine::Sprite& sprite = ImageOf(page)->GetSprite();
    // Ends the test when there is no sprite, as the size and pivot are read from it next.
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite.Width(), 4.0f);
    EXPECT_EQ(sprite.Pivot().x, 0.0f);
    EXPECT_EQ(sprite.Pivot().y, 0.0f);
    EXPECT_EQ(ImageOf(page)->GetColor(), engine::Color::White());
    app.Step(3);
    EXPECT_TRUE(PictureRequests().empty());
}

TEST_F(WebImageFixture, AMissingPictureIsDownloadedIntoTheCacheAndShown) {
    Serve(MapPath("map04.png"), Png());
    GoOnline();
    engine::Object* spinner = engine::Object::Create("Spinner");
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    // Set before the name, because naming a missing picture starts the download, and the spinner
    // must already be on when that call returns.
    page->loadingAnimation = spinner;
    page->SetFileName("map04.png");
    EXPECT_EQ(page->GetStatus(), Status::DOWNLOADING);
    EXPECT_TRUE(spinner->ActiveSelf());
    ASSERT_TRUE(StepUntil([&] { return page->GetStatus() == Status::LOADED; }));
    EXPECT_FALSE(spinner->ActiveSelf());
    EXPECT_EQ(PictureRequests(), std::vector<std::string>{MapPath("map04.png")});
    EXPECT_EQ(platform::Files::ReadAll(CacheFile("map04.png")), Png());
    // The partial file has a name of its own beside the final one. It must be gone once the
    // picture is in place.
    EXPECT_FALSE(std::filesystem::exists(CacheFile("map04.png.part")));
    std::int64_t code = 0;
    std::string error;
    // Answers are looked up by full address, so the path is joined to the server's address first.
    ASSERT_TRUE(WebImage::TryGetLastResponse(server.Url(MapPath("map04.png")), code, error));
    EXPECT_EQ(code, 200);
}

// Sub-folders of a name stay, their folders made; two kinds with one name share one cache file.
TEST_F(WebImageFixture, NamesWithSubFoldersAreCachedInSubFolders) {
    Serve("/G12/events/2026/ev_22.png", Png());
    GoOnline();
    WebImageHelper* event = MakeHelper(Folders::EVENTS);
    event->SetFileName("2026/ev_22.png");
    ASSERT_TRUE(StepUntil([&] { return event->GetStatus() == Status::LOADED; }));
    EXPECT_TRUE(std::filesystem::exists(CacheFile("2026/ev_22.png")));
    // The cache goes by name without the folder kind. No ads path is served here, so LOADED at
    // once and a request count still at 1 show that the event's file was used.
    WebImageHelper* ad = MakeHelper(Folders::ADS);
    ad->SetFileName("2026/ev_22.png");
    EXPECT_EQ(ad->GetStatus(), Status::LOADED);
    EXPECT_EQ(PictureRequests().size(), 1u);
}

TEST_F(WebImageFixture, AnUnsafeNameGivesNoFileAndNoRequest) {
    GoOnline();
    WebImageHelper* page = MakeHelper(Folders::ROOT);
    // Refused before anything is sent: the status is FAILED on return, no path is kept, and the
    // toast is the image one, since the connection is not to blame.
    page->SetFileName("../settings.json");
    EXPECT_EQ(page->GetStatus(), Status::FAILED);
    EXPECT_TRUE(page->fullPathName.empty());
    EXPECT_TRUE(ToastWanted(kImageToast));
    app.Step(3);
    EXPECT_TRUE(PictureRequests().empty());
}

TEST_F(WebImageFixture, OfflineAMissingPictureFailsAndLoadsWhenTheConnectionReturns) {
    Serve(MapPath("map05.png"), Png());
    // Set before the checker is brought up, so that its probe is answered with an error and the
    // component counts as offline.
    probeStatus = 500;
    InternetChecker::Instance();
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    page->SetFileName("map05.png");
    EXPECT_EQ(page->GetStatus(), Status::FAILED);
    EXPECT_TRUE(ToastWanted(kNetworkToast));
    probeStatus = 200;
    // The name is not set again. The component remembers its failed picture and tries by itself
    // when the probe succeeds. The single request below shows that the offline attempt sent none.
    ASSERT_TRUE(StepUntil([&] { return page->GetStatus() == Status::LOADED; }));
    EXPECT_EQ(PictureRequests(), std::vector<std::string>{MapPath("map05.png")});
}

// A primary root that answers 503: one try on the fallback root, then FAILED and the toast; no third try.
TEST_F(WebImageFixture, A503GetsOneTryOnTheFallbackRootThenFails) {
    Serve(MapPath("map06.png"), "busy", "text/plain", 503);
    Serve(FallbackMapPath("map06.png"), "busy", "text/plain", 503);
    GoOnline();
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    page->SetFileName("map06.png");
    ASSERT_TRUE(StepUntil([&] { return page->GetStatus() == Status::FAILED; }));
    EXPECT_TRUE(ToastWanted(kNetworkToast));
    // Ten more frames after the failure, so that a third try would show in the list.
    app.Step(10);
    EXPECT_EQ(PictureRequests(),
              (std::vector<std::string>{MapPath("map06.png"), FallbackMapPath("map06.png")}));
    // The body "busy" that came with the 503 must not end up as the picture's file.
    EXPECT_FALSE(std::filesystem::exists(CacheFile("map06.png")));
}

// A 502 leads to the fallback root just as a 503 does. The two requests are the failed one on the
// primary root and the good one on the fallback root.
TEST_F(WebImageFixture, TheFallbackRootServesWhatThePrimaryCannot) {
    Serve(MapPath("map07.png"), "down", "text/plain", 502);
    Serve(FallbackMapPath("map07.png"), Png());
    GoOnline();
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    page->SetFileName("map07.png");
    ASSERT_TRUE(StepUntil([&] { return page->GetStatus() == Status::LOADED; }));
    EXPECT_EQ(PictureRequests().size(), 2u);
}

// Nothing is served under this path, so the server answers 404. That ends the attempt after one
// request, where a 502 or 503 would have led to the fallback root.
TEST_F(WebImageFixture, A404EndsWithTheNetworkToastAndNoRootSwitch) {
    GoOnline();
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    page->SetFileName("map08.png");
    ASSERT_TRUE(StepUntil([&] { return page->GetStatus() == Status::FAILED; }));
    EXPECT_TRUE(ToastWanted(kNetworkToast));
    EXPECT_EQ(PictureRequests(), std::vector<std::string>{MapPath("map08.png")});
}

// With a fallback file: it is tried on the primary root before any root switch, and the primary file
// never goes to the fallback root.
TEST_F(WebImageFixture, TheFallbackFileIsTriedOnThePrimaryRootBeforeAnyRootSwitch) {
    // Four addresses answer 503, but three are asked: a.png on the primary root, b.png on the
    // primary root, then b.png on the fallback root. The fourth, a.png on the fallback root, is
    // served just so that a wrong try would be seen and counted.
    for (const char* name : {"a.png", "b.png"}) {
        Serve(MapPath(name), "busy", "text/plain", 503);
        Serve(FallbackMapPath(name), "busy", "text/plain", 503);
    }
    GoOnline();
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    page->SetFileNameWithFallback("a.png", "b.png");
    ASSERT_TRUE(StepUntil([&] { return page->GetStatus() == Status::FAILED; }));
    app.Step(10);
    EXPECT_EQ(PictureRequests(),
              (std::vector<std::string>{MapPath("a.png"), MapPath("b.png"), FallbackMapPath("b.png")}));
    // The component takes over the fallback's name when it moves on to that file.
    EXPECT_EQ(page->fileName, "b.png");
}

TEST_F(WebImageFixture, ACachedFallbackFileIsShownWhenThePictureCannotBeHad) {
    PutInCache("b.png", Png());
    GoOnline();
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    page->SetFileNameWithFallback("a.png", "b.png");  // a.png answers 404.
    // After the 404 for a.png the cache is looked at before the network, so b.png is shown without
    // a request of its own.
    ASSERT_TRUE(StepUntil([&] { return page->GetStatus() == Status::LOADED; }));
    EXPECT_EQ(page->fileName, "b.png");
    EXPECT_EQ(PictureRequests(), std::vector<std::string>{MapPath("a.png")});
}

TEST_F(WebImageFixture, ANameEqualToItsFallbackHasNoFallback) {
    PutInCache("a.png", "not a picture");
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    // A fallback of the same name would only repeat the failure, so it is dropped. The cached text
    // does not decode and there is no connection, so the status is FAILED on return.
    page->SetFileNameWithFallback("a.png", "a.png");
    EXPECT_TRUE(page->fallbackFileName.empty());
    EXPECT_EQ(page->GetStatus(), Status::FAILED);
}

// An error page served as image/png is no picture: refused, nothing kept, no root switch.
TEST_F(WebImageFixture, AnHtmlPageServedAsAPictureIsRefused) {
    Serve(MapPath("map09.png"), "<html><body>Maintenance</body></html>", "image/png");
    GoOnline();
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    page->SetFileName("map09.png");
    ASSERT_TRUE(StepUntil([&] { return page->GetStatus() == Status::FAILED; }));
    app.Step(5);
    EXPECT_FALSE(std::filesystem::exists(CacheFile("map09.png")));
    EXPECT_FALSE(std::filesystem::exists(CacheFile("map09.png.part")));
    // The server did answer, with 200, so the refusal of the contents does not count as an outage
    // and the fallback root is left alone.
    EXPECT_EQ(PictureRequests().size(), 1u);
    std::int64_t code = 0;
    std::string error;
    ASSERT_TRUE(WebImage::TryGetLastResponse(server.Url(MapPath("map09.png")), code, error));
    EXPECT_EQ(code, 200);
    // The answer's code and the reason for the refusal are kept side by side: code 200 with an
    // error text. The text names the type received, even though here the bytes were at fault.
    EXPECT_EQ(error, "Invalid content type: image/png");

    // Picture bytes under a wrong type are refused by the component as well.
    Serve(MapPath("map10.png"), Png(), "text/html");
    // The reverse case: the bytes are a real PNG, but a component also wants a fitting type. The
    // plain cache download is less strict and keeps such a file.
    WebImageHelper* other = MakeHelper(Folders::MAPS);
    other->SetFileName("map10.png");
    ASSERT_TRUE(StepUntil([&] { return other->GetStatus() == Status::FAILED; }));
    EXPECT_FALSE(std::filesystem::exists(CacheFile("map10.png")));
}

TEST_F(WebImageFixture, ABodyCutByTheServerLeavesNoFile) {
    const std::string png = Png();
    server.Get(MapPath("map11.png"), [png](const httplib::Request&, httplib::Response& res) {
        // Announces ten times the bytes that will come. With a PNG of 100 bytes the client is
        // promised 1000 and gets 100. Those 100 form a complete picture, so the content test alone
        // would accept them; the missing length has to be what fails the transfer.
        res.set_content_provider(png.size() * 10, "image/png",
                                 [png](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     // The first call comes with offset 0 and sends the picture
                                     // once. The next call has a larger offset and ends here.
                                     if (offset > 0)
                                         return false;  // Closes the connection half-way.
                                     sink.write(png.data(), png.size());
                                     return true;
                                 });
    });
    GoOnline();
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    page->SetFileName("map11.png");
    ASSERT_TRUE(StepUntil([&] { return page->GetStatus() == Status::FAILED; }));
    EXPECT_FALSE(std::filesystem::exists(CacheFile("map11.png")));
    EXPECT_FALSE(std::filesystem::exists(CacheFile("map11.png.part")));
    // The partial file may have temporary files of its own, and these must not be left behind
    // either.
    EXPECT_TRUE(platform::Files::TempFilesFor(CacheFile("map11.png.part")).empty());
}

TEST_F(WebImageFixture, TwoComponentsOnOneFileMakeOneRequest) {
    // Atomic because the test writes it while the server's handler reads it on another thread.
    std::atomic<bool> release{false};
    const std::string png = Png();
    server.Get(MapPath("map12.png"), [&, png](const httplib::Request&, httplib::Response& res) {
        // Holds the answer back until both components have asked, so the second one surely meets a
        // transfer still under way. The limit of 10 seconds keeps a failed test from hanging.
        server.WaitFor([&] { return release.load(); }, 10s);
        res.set_content(png, "image/png");
    });
    GoOnline();
    WebImageHelper* first = MakeHelper(Folders::MAPS, "First");
    WebImageHelper* second = MakeHelper(Folders::MAPS, "Second");
    first->SetFileName("map12.png");
    second->SetFileName("map12.png");
    EXPECT_EQ(first->GetStatus(), Status::DOWNLOADING);
    EXPECT_EQ(second->GetStatus(), Status::DOWNLOADING);
    app.Step(3);
    // The flag is changed inside the call, so that the waiting handler is woken with the new value
    // in place.
    server.Notify([&] { release = true; });
    ASSERT_TRUE(StepUntil(
        [&] { return first->GetStatus() == Status::LOADED && second->GetStatus() == Status::LOADED; }));
    EXPECT_EQ(PictureRequests().size(), 1u);
    // One decoded picture for both.
    EXPECT_EQ(ImageOf(first)->GetSprite().Texture(), ImageOf(second)->GetSprite().Texture());
}

// A cached file that does not decode goes, is fetched once more, and the new one is shown.
TEST_F(WebImageFixture, AnUndecodableCachedFileIsReplaced) {
    // The eight signature bytes are right, so the file passes the content test, and the fault
    // comes out only in decoding. That happens within the naming call, which is why the status is
    // already DOWNLOADING when it returns.
    PutInCache("map13.png", std::string("\x89PNG\r\n\x1a\n", 8) + "truncated");
    Serve(MapPath("map13.png"), Png());
    GoOnline();
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    page->SetFileName("map13.png");
    EXPECT_EQ(page->GetStatus(), Status::DOWNLOADING);
    ASSERT_TRUE(StepUntil([&] { return page->GetStatus() == Status::LOADED; }));
    EXPECT_EQ(platform::Files::ReadAll(CacheFile("map13.png")), Png());
    EXPECT_EQ(PictureRequests().size(), 1u);
}

// The broken file is removed even though nothing can replace it now. Left in place, it would fail
// again at the next use. The toast is the image one, although the test is offline.
TEST_F(WebImageFixture, AnUndecodableCachedFileOfflineFailsAndIsGone) {
    PutInCache("map14.png", "garbage!");
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    page->SetFileName("map14.png");
    EXPECT_EQ(page->GetStatus(), Status::FAILED);
    EXPECT_TRUE(ToastWanted(kImageToast));
    EXPECT_FALSE(std::filesystem::exists(CacheFile("map14.png")));
}

// The cache download: picture bytes are needed whatever the type says; a file already there costs nothing.
TEST_F(WebImageFixture, TheCacheDownloadKeepsOnlyPictureBytes) {
    Serve("/p/good_wrong_type.png", Png(), "text/html");
    Serve("/p/html_as_png.png", "<html>oops</html>", "image/png");
    GoOnline();
    // The type and the bytes disagree in the first two cases, and the bytes decide. The third path
    // is not served, so it covers a plain 404.
    const struct {
        const char* name;
        bool kept;
    } cases[] = {{"good_wrong_type.png", true}, {"html_as_png.png", false}, {"missing.png", false}};
    for (const auto& c : cases) {
        // Three states in one number: -1 until the callback runs, then 0 or 1 from its bool. The
        // wait can thus end on failure as well as on success.
        int result = -1;
        WebImage::DownloadToCache(server.Url(std::string("/p/") + c.name), c.name,
                                  [&](bool ok) { result = ok; });
        ASSERT_TRUE(StepUntil([&] { return result != -1; })) << c.name;
        EXPECT_EQ(result == 1, c.kept) << c.name;
        EXPECT_EQ(std::filesystem::exists(CacheFile(c.name)), c.kept) << c.name;
    }
    std::int64_t code = 0;
    std::string error;
    ASSERT_TRUE(WebImage::TryGetLastResponse(server.Url("/p/html_as_png.png"), code, error));
    EXPECT_EQ(code, 200);
    // This refusal has a text of its own, unlike the component's, which names the content type.
    EXPECT_EQ(error, "Invalid image content");

    // Taken before the two calls below, so that the final comparison shows that neither sent a
    // request.
    const std::size_t asked = PictureRequests().size();
    int again = -1;
    WebImage::DownloadToCache(server.Url("/p/good_wrong_type.png"), "good_wrong_type.png",
                              [&](bool ok) { again = ok; });
    // Checked without a frame in between: for a file already cached, the callback runs before the
    // call returns. The same holds for the empty address below, with false.
    EXPECT_EQ(again, 1);
    int none = -1;
    WebImage::DownloadToCache("", "x.png", [&](bool ok) { none = ok; });
    EXPECT_EQ(none, 0);
    EXPECT_EQ(PictureRequests().size(), asked);
}

// A cache download and a component on the same file share one transfer; the component hears its end.
TEST_F(WebImageFixture, ACacheDownloadAndAComponentShareOneTransfer) {
    std::atomic<bool> release{false};
    const std::string png = Png();
    server.Get(MapPath("map15.png"), [&, png](const httplib::Request&, httplib::Response& res) {
        server.WaitFor([&] { return release.load(); }, 10s);
        res.set_content(png, "image/png");
    });
    GoOnline();
    int preloaded = -1;
    // The download starts first and the component joins it. Both use the cache name map15.png,
    // which is what makes them share.
    WebImage::DownloadToCache(WebImageHelper::GetURL("map15.png", Folders::MAPS), "map15.png",
                              [&](bool ok) { preloaded = ok; });
    WebImageHelper* page = MakeHelper(Folders::MAPS);
    page->SetFileName("map15.png");
    app.Step(2);
    server.Notify([&] { release = true; });
    // Waits for both ends, since the test does not rely on which of the two is told first.
    ASSERT_TRUE(StepUntil([&] { return page->GetStatus() == Status::LOADED && preloaded != -1; }));
    EXPECT_EQ(preloaded, 1);
    EXPECT_EQ(PictureRequests().size(), 1u);
}

}  // namespace

namespace {

// The in-memory download has no callback per call. Each end goes to a shared list of listeners,
// with the address to tell the downloads apart.
TEST_F(WebImageFixture, APictureDownloadedIntoMemoryBecomesASprite) {
    Serve("/m/pic.webp", pexla_test::PictureBytes(pexla_test::kWebp), "image/webp");
    Serve("/m/page.html", "<html></html>", "text/html");
    std::vector<std::pair<std::string, engine::Sprite>> seen;
    // The fixture is given as owner, which is the handle for taking the listener off again.
    WebImage::OnDownloadImageFinished_Callback.Add(
        [&](const std::string& url, const engine::Sprite& sprite, platform::HttpResult) {
            seen.emplace_back(url, sprite);
        },
        this);
    WebImage::DownloadImageFromURL(server.Url("/m/pic.webp"));
    WebImage::DownloadImageFromURL(server.Url("/m/page.html"));
    // A failed download reports too, with an empty sprite, so two entries are expected although
    // just one is a picture.
    ASSERT_TRUE(StepUntil([&] { return seen.size() == 2; }));
    // The listener refers to the local list, so it has to be gone before that list is.
    WebImage::OnDownloadImageFinished_Callback.RemoveOwner(this);
    // The downloads may end in either order, so each entry is judged by its address and not by its
    // position.
    for (const auto& [url, sprite] : seen) {
        if (url == server.Url("/m/pic.webp")) {
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite.Width(), 4.0f);
            EXPECT_EQ(sprite.Pivot().x, 0.0f);
        } else {
            EXPECT_FALSE(sprite);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(WebImageHelper::FilePath()));  // Nothing written.
}

}  // namespace
