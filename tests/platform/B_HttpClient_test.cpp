// HttpClient against the loopback server with real libcurl: form posts, error statuses, time-outs,
// refused connections, HEAD, downloads to a file, polling and cancelling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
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
using platform::HttpResponse;
using platform::HttpResult;

// For transfers that are expected to finish. It is well below the 20 s limit of PollUntilDone, so
// a stuck transfer ends with the client's own error before the helper gives up.
constexpr auto kTimeout = 5s;

// Polls until the request has ended; the limit only keeps a broken client from hanging the test.
void PollUntilDone(HttpClient& client, const HttpRequest& request) {
    // A steady clock is not moved by changes to the system time, which could otherwise shorten or
    // stretch the limit.
    const auto limit = std::chrono::steady_clock::now() + 20s;
    while (!request.IsDone() && std::chrono::steady_clock::now() < limit) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    // This ends the helper only. The calling test goes on and reads the response of a request that
    // is still running, so its later failures may just follow from this one.
    ASSERT_TRUE(request.IsDone()) << "the transfer never ended";
}

std::string Lower(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold for bytes above 0x7F.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST(HttpClientTest, FormPostSendsEscapedFieldsInOrderAndReadsTheReply) {
    LoopbackServer server;
    server.Post("/services/ss30.php", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Reply-Id", "42");
        response.set_content("{\"ec\":0}", "application/json");
    });
    // The values contain the characters that separate form fields, text outside ASCII, and a line
    // break. "i06" appears twice, the second time empty; a container with unique keys would lose
    // one of them, so the form has to be an ordered list.
    const HttpClient::Form fields = {
        {"wsn", "uu"}, {"p01", "a b&c=d+e%"}, {"p02", "ñandú / ¿?"},
        {"i06", "x"},  {"i06", ""},           {"p03", "line\nbreak"},
    };
    HttpClient client;
    int calls = 0;
    HttpResponse seen;
    // The callback stores a copy of the response, so the checks below examine what the callback
    // was given, not what the request object holds later.
    const HttpRequest request = client.PostForm(server.Url("/services/ss30.php"), fields, kTimeout,
                                                [&](const HttpResponse& response) {
                                                    ++calls;
                                                    seen = response;
                                                });
    PollUntilDone(client, request);

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.result, HttpResult::Success);
    EXPECT_EQ(seen.status, 200);
    EXPECT_EQ(seen.body, "{\"ec\":0}");
    EXPECT_TRUE(seen.error.empty());
    // Header names are matched without regard to case: the server sent "X-Reply-Id" and the lookup
    // uses lower case.
    EXPECT_EQ(seen.headers.Get("x-reply-id"), "42");
    EXPECT_EQ(seen.headers.Get("CONTENT-TYPE"), "application/json");
    EXPECT_FALSE(seen.headers.Has("X-Missing"));

    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, HttpClient::EncodeForm(fields));
    // A raw space or line break in the body would mean that a value was sent unescaped.
    EXPECT_EQ(received[0].body.find(' '), std::string::npos);
    EXPECT_EQ(received[0].body.find('\n'), std::string::npos);
    const auto contentType = received[0].headers.find("Content-Type");
    // The iterator is dereferenced on the next line, so a missing header has to stop the test
    // here.
    ASSERT_NE(contentType, received[0].headers.end());
    EXPECT_EQ(contentType->second, "application/x-www-form-urlencoded");
    // The server decodes every value back to what was sent, the repeated name included.
    EXPECT_EQ(received[0].params.find("p01")->second, "a b&c=d+e%");
    EXPECT_EQ(received[0].params.find("p02")->second, "ñandú / ¿?");
    EXPECT_EQ(received[0].params.find("p03")->second, "line\nbreak");
    EXPECT_EQ(received[0].params.count("i06"), 2u);
}

TEST(HttpClientTest, EncodeFormEscapesBothSidesAndJoinsInOrder) {
    EXPECT_EQ(HttpClient::EncodeForm({}), "");
    // A space becomes %20, not a plus sign, and a real plus becomes %2B, so the two cannot be
    // confused when decoded. Names are escaped like values, "a b" giving a%20b, while the
    // characters ~ . _ - pass through unchanged.
    EXPECT_EQ(HttpClient::EncodeForm({{"a b", "c&d=e"}, {"k", "+/~._-"}}), "a%20b=c%26d%3De&k=%2B%2F~._-");
}

TEST(HttpClientTest, ErrorStatusIsAProtocolErrorThatKeepsStatusAndBody) {
    LoopbackServer server;
    server.Get("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("server trouble", "text/plain");
    });
    struct Case {
        std::string path;
        long status;
        std::string statusLine;
        std::string body;
    };
    // The second path has no route, so the server itself answers 404 with the body "No route". In
    // both rows the error text is the status line as received, and the body is kept, so a caller
    // can still read what the server said.
    const Case cases[] = {
        {"/broken", 500, "HTTP/1.1 500 Internal Server Error", "server trouble"},
        {"/unrouted", 404, "HTTP/1.1 404 Not Found", "No route"},
    };
    HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpRequest request = client.Get(server.Url(c.path), kTimeout);
        PollUntilDone(client, request);
        EXPECT_EQ(request.Response().result, HttpResult::ProtocolError);
        EXPECT_EQ(request.Response().status, c.status);
        EXPECT_EQ(request.Response().error, c.statusLine);
        EXPECT_EQ(request.Response().body, c.body);
    }
}

TEST(HttpClientTest, SlowAnswerTimesOutAsAConnectionError) {
    LoopbackServer server;
    // The server waits 10 s while the client allows 300 ms, a gap wide enough that a slow machine
    // does not change the outcome.
    server.RouteDelayed("POST", "/slow", 10s, [](const httplib::Request&, httplib::Response& response) {
        response.set_content("late", "text/plain");
    });
    HttpClient client;
    const HttpRequest request = client.PostForm(server.Url("/slow"), {{"a", "1"}}, 300ms);
    PollUntilDone(client, request);
    EXPECT_EQ(request.Response().result, HttpResult::ConnectionError);
    // No status line arrived, so the status stays 0. That separates a time-out from an answer with
    // an error status.
    EXPECT_EQ(request.Response().status, 0);
    // The error text is compared in lower case, so only its words matter and not their capitals.
    EXPECT_NE(Lower(request.Response().error).find("timed out"), std::string::npos)
        << request.Response().error;
    EXPECT_TRUE(request.Response().body.empty());
}

TEST(HttpClientTest, ClosedPortIsAConnectionErrorWithoutStatus) {
    int closedPort = 0;
    {
        // A server is started just to obtain a port number. It is destroyed at the end of this
        // block, so nothing listens on that port when the client tries it.
        LoopbackServer server;
        closedPort = server.Port();
    }
    HttpClient client;
    const HttpRequest request = client.Get("http://127.0.0.1:" + std::to_string(closedPort) + "/", kTimeout);
    PollUntilDone(client, request);
    EXPECT_EQ(request.Response().result, HttpResult::ConnectionError);
    EXPECT_EQ(request.Response().status, 0);
    EXPECT_FALSE(request.Response().error.empty());
}

TEST(HttpClientTest, HeadAsksWithoutABody) {
    LoopbackServer server;
    // The route is registered for GET; the HTTP library also answers HEAD requests from GET
    // routes, which is why this handler can set a body that must not reach the client.
    server.Get("/generate_204", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("a body HEAD must not carry", "text/plain");
    });
    HttpClient client;
    // Both requests are started before any polling. Poll drives all the transfers of a client, so
    // waiting for the first moves the second along too.
    const HttpRequest ok = client.Head(server.Url("/generate_204"), kTimeout);
    const HttpRequest missing = client.Head(server.Url("/nothing"), kTimeout);
    PollUntilDone(client, ok);
    PollUntilDone(client, missing);

    EXPECT_EQ(ok.Response().result, HttpResult::Success);
    EXPECT_EQ(ok.Response().status, 200);
    EXPECT_TRUE(ok.Response().body.empty());
    EXPECT_EQ(missing.Response().result, HttpResult::ProtocolError);
    EXPECT_EQ(missing.Response().status, 404);
    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "HEAD");
}

TEST(HttpClientTest, DownloadSavesOnlyASuccessfulTransfer) {
    // The length is given explicitly because the data contains zero bytes. Without it the string
    // would end at the first of them, after 8 of the 16 bytes, and the comparison would no longer
    // cover binary content.
    const std::string picture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    LoopbackServer server;
    server.Get("/G12/maps/v2/map03.png", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(picture, "image/png");
    });
    server.RouteDelayed("GET", "/slow.png", 10s, [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(picture, "image/png");
    });
    // The test does not create this folder itself, so saving the download has to.
    const auto folder = pexla_test::DataDir() / "cache" / "nested";
    HttpClient client;

    const HttpRequest good =
        client.Download(server.Url("/G12/maps/v2/map03.png"), folder / "map03.png", kTimeout);
    PollUntilDone(client, good);
    EXPECT_EQ(good.Response().result, HttpResult::Success);
    EXPECT_EQ(good.Response().headers.Get("content-type"), "image/png");
    // The body is empty on success as well, since the content has gone to the file and is read
    // back from there.
    EXPECT_TRUE(good.Response().body.empty());
    EXPECT_EQ(platform::Files::ReadAll(folder / "map03.png"), picture);

    // Three different failures aim at the same folder: an error status with a body, a time-out,
    // and a plain HTTP address outside the loopback, which is refused. The 404 matters most,
    // because its body does arrive and must not be saved as if it were the picture.
    const HttpRequest notFound =
        client.Download(server.Url("/missing.png"), folder / "missing.png", kTimeout);
    const HttpRequest timedOut = client.Download(server.Url("/slow.png"), folder / "slow.png", 300ms);
    const HttpRequest refused = client.Download("http://example.com/x.png", folder / "x.png", kTimeout);
    PollUntilDone(client, notFound);
    PollUntilDone(client, timedOut);
    PollUntilDone(client, refused);
    EXPECT_EQ(notFound.Response().result, HttpResult::ProtocolError);
    EXPECT_EQ(timedOut.Response().result, HttpResult::ConnectionError);
    EXPECT_EQ(refused.Response().result, HttpResult::ConnectionError);

    // Only the good file is there: no failed target, no temp file left behind.
    std::vector<std::string> names;
    // The folder is listed in full instead of checking single names, so a leftover temp file of
    // any name would make the comparison fail.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"map03.png"});
}

TEST(HttpClientTest, DownloadThatCannotBeSavedIsADataProcessingError) {
    LoopbackServer server;
    server.Get("/a.png", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("bytes", "image/png");
    });
    // The target is a folder: the rename over it fails.
    const auto target = pexla_test::DataDir() / "cache" / "a.png";
    // A folder now stands where the file should go, so the transfer succeeds and only the last
    // step, moving the finished file into place, can fail.
    std::filesystem::create_directories(target);
    HttpClient client;
    const HttpRequest request = client.Download(server.Url("/a.png"), target, kTimeout);
    PollUntilDone(client, request);
    EXPECT_EQ(request.Response().result, HttpResult::DataProcessingError);
    // The status remains 200 because the server did its part; the result alone says that saving
    // failed.
    EXPECT_EQ(request.Response().status, 200);
    EXPECT_NE(request.Response().error.find("Could not save the download"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(target));
}

TEST(HttpClientTest, PollReturnsWhileTheServerHoldsItsAnswer) {
    LoopbackServer server;
    bool release = false;
    server.Get("/held", [&](const httplib::Request&, httplib::Response& response) {
        // The handler waits until the test sets release, so the checks below do not depend on how
        // fast the machine is.
        server.WaitFor([&] { return release; }, 20s);
        response.set_content("finally", "text/plain");
    });
    HttpClient client;
    int calls = 0;
    std::thread::id callbackThread;
    const HttpRequest request = client.Get(server.Url("/held"), 30s, [&](const HttpResponse&) {
        ++calls;
        callbackThread = std::this_thread::get_id();
    });
    // Right after the start the request counts as active but is not done.
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(client.ActiveCount(), 1u);

    // The server has the request and holds it; every Poll comes back with the transfer still running.
    const auto limit = std::chrono::steady_clock::now() + 20s;
    // The request only goes out while the client is polled, so the loop keeps polling until the
    // server has seen it. Without this wait, the five polls below might run before the server
    // holds anything.
    while (server.RequestCount() == 0 && std::chrono::steady_clock::now() < limit) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(server.RequestCount(), 1u);
    for (int frame = 0; frame < 5; ++frame)
        client.Poll();
    EXPECT_FALSE(request.IsDone());
    EXPECT_EQ(calls, 0);

    server.Notify([&] { release = true; });
    PollUntilDone(client, request);
    EXPECT_EQ(calls, 1);
    // Callbacks run on the thread that calls Poll, so they can use the caller's data without
    // locking.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(request.Response().body, "finally");
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST(HttpClientTest, CancelStopsTheTransferAndDropsItsCallback) {
    LoopbackServer server;
    server.RouteDelayed("GET", "/slow.png", 10s, [](const httplib::Request&, httplib::Response& response) {
        response.set_content("bytes", "image/png");
    });
    const auto target = pexla_test::DataDir() / "cache" / "slow.png";
    HttpClient client;
    int calls = 0;
    HttpRequest request =
        client.Download(server.Url("/slow.png"), target, kTimeout, [&](const HttpResponse&) { ++calls; });
    // One Poll comes before the cancel, so that Cancel has to stop a transfer the client has
    // already worked on and not one it has yet to look at.
    client.Poll();
    request.Cancel();
    // Cancel takes effect at once: the request is done and no longer counted without a further
    // Poll.
    EXPECT_TRUE(request.IsDone());
    EXPECT_TRUE(request.IsCancelled());
    EXPECT_EQ(request.Response().result, HttpResult::ConnectionError);
    EXPECT_EQ(request.Response().error, "Request aborted");
    EXPECT_EQ(client.ActiveCount(), 0u);
    // Callbacks are delivered from Poll, so these calls give a pending one the chance to run
    // before the count is checked.
    for (int frame = 0; frame < 5; ++frame)
        client.Poll();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(std::filesystem::exists(target));
    request.Cancel();  // A second cancel changes nothing.
    EXPECT_EQ(request.Response().error, "Request aborted");
}

TEST(HttpClientTest, InsecureOrMalformedAddressesAreRefusedWithoutTouchingTheNetwork) {
    HttpClient client;
    for (const std::string url :
         {"http://example.com/probe", "ftp://127.0.0.1/file", "file:///etc/passwd", "not an address", ""}) {
        SCOPED_TRACE(url);
        int calls = 0;
        const HttpRequest request = client.Head(url, kTimeout, [&](const HttpResponse&) { ++calls; });
        EXPECT_FALSE(request.IsDone());  // Even a refusal is answered from Poll, never inside the start call.
        EXPECT_EQ(calls, 0);
        // A single Poll is enough, because a refusal waits for no connection.
        client.Poll();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(request.Response().result, HttpResult::ConnectionError);
        EXPECT_EQ(request.Response().status, 0);
        EXPECT_FALSE(request.Response().error.empty());
    }
}

TEST(HttpClientTest, AThrowingCallbackGoesToTheFailureHandlerAndOthersStillRun) {
    LoopbackServer server;
    server.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    HttpClient client;
    std::string reported;
    // An exception_ptr can only be inspected by throwing it again, so the handler does that and
    // keeps the message for the check at the end.
    client.SetCallbackFailureHandler([&](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            reported = e.what();
        }
    });
    bool secondRan = false;
    // Both requests are started before the first Poll and may end in the same one. The exception
    // from this callback must neither leave Poll nor keep the second callback from running.
    const HttpRequest first = client.Get(server.Url("/ok"), kTimeout,
                                         [](const HttpResponse&) { throw std::runtime_error("boom"); });
    const HttpRequest second =
        client.Get(server.Url("/ok"), kTimeout, [&](const HttpResponse&) { secondRan = true; });
    PollUntilDone(client, first);
    PollUntilDone(client, second);
    client.Poll();
    EXPECT_EQ(reported, "boom");
    EXPECT_TRUE(secondRan);
}

}  // namespace
