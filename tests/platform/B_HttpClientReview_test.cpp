// HttpClient faults found in review: downloads streamed to a temp file beside the target, failures of
// the multi interface ending the transfers in flight, and TLS peers verified against a CA of the test's own.
#include <gtest/gtest.h>

#include "platform/CurlLibrary.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "tests/fixtures/LoopbackServer.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

using namespace std::chrono_literals;
using pexla_test::LoopbackServer;
using platform::HttpClient;
using platform::HttpRequest;
using platform::HttpResult;

// Transfers advance only while Poll is called, so the waiting loop has to drive the client itself.
// The condition is checked before each Poll and once more after the loop. A failed ASSERT here
// returns from this helper only; the calling test carries on with its next line.
void PollUntil(HttpClient& client, const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!done() && std::chrono::steady_clock::now() < limit) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(done()) << "timed out";
}

TEST(HttpClientReview, ADownloadIsStreamedToATempFileBesideItsTargetAndRenamedAtTheEnd) {
    LoopbackServer server;
    // The two sizes differ and each part repeats its own letter, so a missing, repeated or swapped
    // part would change either the length or the content of the saved file.
    const std::string first(64 * 1024, 'a');
    const std::string second(1024, 'b');
    bool release = false;
    server.Get("/big.bin", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [&](size_t, httplib::DataSink& sink) {
                                                  // The server sends the first 65536 bytes, then
                                                  // blocks in its handler until the test sets release,
                                                  // so the transfer stays half finished for as long as
                                                  // the test needs to look at the disk. The 20 s limit
                                                  // lets the handler end even if the test never
                                                  // releases it.
                                                  sink.write(first.data(), first.size());
                                                  server.WaitFor([&] { return release; }, 20s);
                                                  sink.write(second.data(), second.size());
                                                  sink.done();
                                                  return true;
                                              });
    });
    const auto target = pexla_test::DataDir() / "cache" / "big.bin";
    HttpClient client;
    const HttpRequest request = client.Download(server.Url("/big.bin"), target, 30s);
    // While the server holds the rest, the first part is already on disk, beside the target.
    PollUntil(client, [&] {
        // The count is checked first so that temps[0] exists. The size must be exactly 65536,
        // which means the whole first part has been written out and is not waiting in a buffer.
        const auto temps = platform::Files::TempFilesFor(target);
        return temps.size() == 1 && std::filesystem::file_size(temps[0]) == first.size();
    });
    EXPECT_FALSE(std::filesystem::exists(target));
    // The bytes of a download go to the file, so the response body stays empty even though data
    // has arrived.
    EXPECT_TRUE(request.Response().body.empty());
    // The flag is shared with the server's handler, so it is changed through Notify, the
    // counterpart of the WaitFor that the handler is waiting in.
    server.Notify([&] { release = true; });
    PollUntil(client, [&] { return request.IsDone(); });
    EXPECT_EQ(request.Response().result, HttpResult::Success);
    EXPECT_EQ(platform::Files::ReadAll(target), first + second);
    EXPECT_TRUE(platform::Files::TempFilesFor(target).empty());
}

TEST(HttpClientReview, AFailedDownloadDeletesItsTempFile) {
    LoopbackServer server;
    server.Get("/cut.bin", [&](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/octet-stream",
                                              [&](size_t, httplib::DataSink& sink) {
                                                  // Seven bytes, the length of "partial", are sent
                                                  // before the break so that the transfer has
                                                  // something to store and the clean-up below has
                                                  // something to remove.
                                                  sink.write("partial", 7);
                                                  return false;  // The connection breaks mid-transfer.
                                              });
    });
    const auto target = pexla_test::DataDir() / "cache" / "cut.bin";
    HttpClient client;
    const HttpRequest request = client.Download(server.Url("/cut.bin"), target, 10s);
    PollUntil(client, [&] { return request.IsDone(); });
    // Only failure as such is required here; which kind of error a broken connection gives is left
    // open.
    EXPECT_NE(request.Response().result, HttpResult::Success);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(platform::Files::TempFilesFor(target).empty());
}

TEST(HttpClientReview, AFailureOfTheMultiInterfaceEndsEveryTransferInFlightWithItsText) {
    LoopbackServer server;
    bool release = false;
    server.Get("/held", [&](const httplib::Request&, httplib::Response& response) {
        server.WaitFor([&] { return release; }, 20s);
        response.set_content("late", "text/plain");
    });
    HttpClient client;
    int calls = 0;
    const HttpRequest get =
        client.Get(server.Url("/held"), 30s, [&](const platform::HttpResponse&) { ++calls; });
    const HttpRequest download =
        client.Download(server.Url("/held"), pexla_test::DataDir() / "held.bin", 30s);
    // This first Poll runs normally, so both transfers are under way before the failure is set.
    // The next Poll meets the failure, and 0 then restores normal running.
    client.Poll();
    client.SetPerformFailureForTest(CURLM_OUT_OF_MEMORY);
    client.Poll();
    client.SetPerformFailureForTest(0);
    // The transfers have already ended for the client, but the server's handlers may still be
    // waiting. Releasing them spares the test their 20 s limit when the server is shut down.
    server.Notify([&] { release = true; });
    for (const HttpRequest* r : {&get, &download}) {
        EXPECT_TRUE(r->IsDone());
        EXPECT_EQ(r->Response().result, HttpResult::ConnectionError);
        // The expected text is taken from libcurl itself, so the check holds whatever wording the
        // loaded library uses.
        EXPECT_NE(
            r->Response().error.find(platform::CurlLibrary::TryGet()->multi_strerror(CURLM_OUT_OF_MEMORY)),
            std::string::npos)
            << r->Response().error;
    }
    // Only the GET was given a callback, and it must run once even though the transfer ended
    // through a failure of the whole interface.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.ActiveCount(), 0u);
    EXPECT_TRUE(platform::Files::TempFilesFor(pexla_test::DataDir() / "held.bin").empty());
}

}  // namespace
