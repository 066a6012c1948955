// The request runner: the pure tables (trimming, classification, context, sanitising, endpoints) and the
// transport against the fake game server, a broken one and one whose certificate nobody trusts.
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "online/RestClient.h"
#include "platform/HttpResponse.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/online/OnlineTestSupport.h"

namespace {

using pexla_test::FakeGameServer;
using platform::HttpResponse;
using platform::HttpResult;
using platform::LogLevel;

// Runs the request runner's static helpers over tables of inputs and expected results, then sends
// real posts over the loopback interface. The Caller fixture starts a request routine and steps
// frames until the callback has stored a reply or the awaited events have come in. Failures show
// up twice: as a null reply, and as the number closing the finished event, which is 1 for success,
// 2 for a connection error and 3 for an error status. Tavrin::TEST_MODE is global and chooses both
// the endpoint and how much is logged, so tests that switch it on also switch it off.
HttpResponse Response(HttpResult result, long status, std::string error, std::string body = "") {
    HttpResponse response;
    response.result = result;
    response.status = status;
    response.error = std::move(error);
    response.body = std::move(body);
    return response;
}

TEST(RestClientTables, NormalizeJsonResponseStripsOnlyWhatPrecedesTheJson) {
    struct Case {
        std::optional<std::string> in;
        std::optional<std::string> out;
        std::string debugLine;    // Expected fragment of the white-space line, "" for none.
        std::string warningLine;  // Expected fragment of the non-JSON line, "" for none.
    };
    // The prefix is counted in characters, not bytes: the three-byte mark EF BB BF counts as 1,
    // and the no-break space C2 A0 plus a tab counts as 2. One character that is not white space
    // turns the whole prefix into a non-JSON one, so two NULs and a blank give a warning for 3.
    // That row passes its length, 5, because a plain literal would end at the first NUL. White
    // space after the JSON stays.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "", ""},
        {"", "", "", ""},
        {"{\"ec\":0}", "{\"ec\":0}", "", ""},
        {"\xEF\xBB\xBF{\"ec\":0}", "{\"ec\":0}", "",
         "WS uu: stripped 1 leading non-JSON char(s) before JSON payload."},
        {"  \n {\"ec\":0} ", "{\"ec\":0} ",
         "WS uu: stripped 4 leading whitespace char(s) before JSON payload.", ""},
        {"   ", "", "WS uu: stripped 3 leading whitespace char(s)", ""},
        {std::string("\0\0 {}", 5), "{}", "", "WS uu: stripped 3 leading non-JSON char(s)"},
        {"\xC2\xA0\t{\"a\": \" \"}", "{\"a\": \" \"}", "stripped 2 leading whitespace", ""},
    };
    Tavrin::TEST_MODE = true;  // Debug lines are written.
    for (const Case& c : cases) {
        // A fresh capture for each row keeps the lines of earlier rows from satisfying or spoiling
        // the checks below.
        pexla_test::LogCapture log;
        EXPECT_EQ(RestClient::NormalizeJsonResponse(c.in, "uu"), c.out);
        // An empty fragment means that no line of this kind may appear, whatever its count.
        if (c.debugLine.empty())
            EXPECT_FALSE(log.Has(LogLevel::Debug, "leading whitespace"));
        else
            EXPECT_TRUE(log.Has(LogLevel::Debug, c.debugLine)) << c.debugLine;
        if (c.warningLine.empty())
            EXPECT_FALSE(log.Has(LogLevel::Warning, "non-JSON"));
        else
            EXPECT_TRUE(log.Has(LogLevel::Warning, c.warningLine)) << c.warningLine;
    }
    Tavrin::TEST_MODE = false;
}

TEST(RestClientTables, FailureClassification) {
    struct Case {
        std::optional<HttpResponse> response;
        bool expected;
    };
    // Two things make a failure expected: the result must be ConnectionError, and then either the
    // status is 0 or the text holds one of the known phrases in any letter case. The rows with
    // status 7 leave the decision to the text alone. "Connection refused" matches no phrase, so it
    // passes with status 0 and fails with 404, while "timed out" under ProtocolError does not
    // count at all.
    const std::vector<Case> cases = {
        {std::nullopt, false},
        {Response(HttpResult::Success, 200, ""), false},
        {Response(HttpResult::ConnectionError, 0, "Operation timed out after 20001 milliseconds"), true},
        {Response(HttpResult::ConnectionError, 7, "Connection TIMEOUT"), true},
        {Response(HttpResult::ConnectionError, 7, "Cannot resolve host"), true},
        {Response(HttpResult::ConnectionError, 7, "unable to resolve proxy"), true},
        {Response(HttpResult::ConnectionError, 7, "No Internet"), true},
        {Response(HttpResult::ConnectionError, 7, "Network is unreachable"), true},
        {Response(HttpResult::ConnectionError, 0, "Connection refused"), true},  // No status at all.
        {Response(HttpResult::ConnectionError, 404, "Connection refused"), false},
        {Response(HttpResult::ProtocolError, 404, "Connection refused"), false},
        {Response(HttpResult::ProtocolError, 0, "timed out"), false},
        {Response(HttpResult::DataProcessingError, 0, "network"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RestClient::IsExpectedNetworkFailure(c.response ? &*c.response : nullptr), c.expected)
            << (c.response ? c.response->error : "null");
    }
}

TEST(RestClientTables, Sanitize) {
    // The limit applies to the text before the dots, so seven letters with a limit of 6 become
    // nine characters. CR and LF each turn into a blank, which is why "a\r\nb" comes out with two
    // blanks, and the ends are trimmed. Null and empty both become "-", so a log field is not left
    // blank.
    const std::vector<std::tuple<std::optional<std::string>, std::size_t, std::string>> cases = {
        {std::nullopt, 10, "-"},
        {"", 10, "-"},
        {"  a\r\nb\tc  ", 10, "a  b c"},
        {"abcdef", 6, "abcdef"},
        {"abcdefg", 6, "abcdef..."},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9..."},  // Cut by characters, never inside one.
    };
    for (const auto& [in, max, out] : cases)
        EXPECT_EQ(RestClient::Sanitize(in, max), out);
}

TEST(RestClientTables, RequestContextAndFailureException) {
    // Longer than both limits under test: the context cuts the error at 120 characters and the
    // exception text at 160.
    const std::string longError(200, 'e');
    // The body is 21 bytes long, and the context must show it as len:21 without any of its
    // content, since a reply can carry an account's `ai`.
    const HttpResponse failed =
        Response(HttpResult::ProtocolError, 500, longError, "{\"B\":{\"ai\":\"secret\"}}");
    struct Case {
        const HttpResponse* response;
        std::string stage;
        std::string context;
    };
    const std::vector<Case> cases = {
        {nullptr, "send_failed", "WS:uu Stage:send_failed Url:prod Result:NULL Code:0 Error:- Response:-"},
        {&failed, "request_failed",
         "WS:uu Stage:request_failed Url:prod Result:ProtocolError Code:500 Error:" + std::string(120, 'e') +
             "... Response:len:21"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestClient::BuildRequestContext("uu", "prod", c.response, c.stage), c.context);

    EXPECT_STREQ(
        RestClient::BuildRequestFailedException("up", &failed).what(),
        ("WS request failed. Name:up Result:ProtocolError Code:500 Error:" + std::string(160, 'e') + "...")
            .c_str());
    EXPECT_STREQ(RestClient::BuildRequestFailedException("up", nullptr).what(),
                 "WS request failed. Name:up Result:NULL Code:0 Error:-");
    EXPECT_EQ(RestClient::GetResponsePreview(nullptr), "-");
}

TEST(RestClientTables, EndpointsAndLabels) {
    // The host ends in a slash on purpose: the expected endpoints have a single slash before
    // "services", so joining must not double it.
    platform::Settings::SetForTest("serverHost", "https://games.example/");
    struct Case {
        bool testMode;
        bool noProfile;
        std::string endpoint;
        std::string label;
    };
    const std::vector<Case> cases = {
        {false, false, "https://games.example/services/ss30.php", "prod"},
        {false, true, "https://games.example/services/ss30np.php", "prod_np"},
        {true, false, "https://games.example/services/test/ss30.php", "test"},
        {true, true, "https://games.example/services/test/ss30np.php", "test_np"},
    };
    // The two flags work independently: test mode adds the "test/" directory, and a call without a
    // profile adds "np" to the script's name. The label follows the same split, so true and true
    // give "test_np".
    for (const Case& c : cases) {
        Tavrin::TEST_MODE = c.testMode;
        EXPECT_EQ(RestClient::GetEndpoint(c.noProfile), c.endpoint);
        EXPECT_EQ(RestClient::GetServiceLabel(c.noProfile), c.label);
    }
    Tavrin::TEST_MODE = false;
}

// A component that runs request steps and keeps every answer its callbacks got.
struct Caller : pexla_test::OnlineFixture {
    // An empty list means that no callback has run yet, while a null entry means that one ran and
    // the request failed. The tests wait for the first entry and then look at its value.
    std::vector<std::optional<std::string>> replies;

    void Post(const std::string& ws, platform::HttpClient::Form form, bool noProfile,
              RestClient::Callback callback = {}) {
        // The default callback writes into this fixture, so a test has to step until the reply is
        // in before it ends.
        if (!callback)
            callback = [this](const std::optional<std::string>& reply) { replies.push_back(reply); };
        RestClient& runner = RestClient::Instance();
        // The routine runs up to its first wait inside this call, which is why the started event
        // is already there when Post returns.
        runner.StartRoutine(RestClient::DoPostCall(ws, std::move(form), std::move(callback), noProfile));
    }
};

TEST_F(Caller, StartedIsRaisedInsideTheCallAndTheTrimmedReplyArrives) {
    // The values are given by position: two unset overrides, no delay, and then the kind of
    // damage, here a byte-order mark before the JSON.
    server.SetScript("hs",
                     {std::nullopt, std::nullopt, std::chrono::milliseconds(0), FakeGameServer::Broken::Bom});
    Post("hs", {{"i01", "7"}, {"i02", "hs"}}, true);
    EXPECT_EQ(events, std::vector<std::string>{"started:hs"});  // Before any frame ran.
    ASSERT_TRUE(StepUntil([&] { return !replies.empty(); }));
    ASSERT_TRUE(replies[0].has_value());
    // The first character is enough here: had the mark stayed, the reply would begin with the byte
    // EF instead of a brace.
    EXPECT_EQ(replies[0]->substr(0, 1), "{");
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "WS hs: stripped 1 leading non-JSON char(s) before JSON payload."));
    EXPECT_EQ(events, (std::vector<std::string>{"started:hs", "finished:hs:1"}));
    ASSERT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(server.Requests()[0].path, "/services/ss30np.php");
}

TEST_F(Caller, TestModeGoesToTheTestTwinAndSaysSoInTheBreadcrumb) {
    // Must come before the post, because the crash reporter takes breadcrumbs only once the
    // services are ready and ws_start is written as the request begins.
    pexla_test::BringServicesUp();
    Tavrin::TEST_MODE = true;
    Post("hs", {{"i01", "7"}, {"i02", "hs"}}, true);
    ASSERT_TRUE(StepUntil([&] { return !replies.empty(); }));
    EXPECT_EQ(server.Requests().at(0).path, "/services/test/ss30np.php");
    const auto crumbs = platform::CrashReporter::Instance().Logs();
    EXPECT_NE(std::find(crumbs.begin(), crumbs.end(), "ws_start name:hs url:test_np test:True"),
              crumbs.end());
    Tavrin::TEST_MODE = false;
}

TEST_F(Caller, AnErrorStatusIsReportedAndTheCallbackGetsNull) {
    // Besides the error lines, this moves the request to the test endpoint, hence "Url:test" in
    // the context expected below.
    Tavrin::TEST_MODE = true;  // Reports are written as error lines.
    server.SetScript(
        "uu", {std::nullopt, std::nullopt, std::chrono::milliseconds(0), FakeGameServer::Broken::Status500});
    Post("uu", {{"i01", "7"}, {"i02", "uu"}}, false);
    ASSERT_TRUE(StepUntil([&] { return !replies.empty(); }));
    // The server did answer, but with status 500, so the callback gets null and no part of the
    // body.
    EXPECT_FALSE(replies[0].has_value());
    EXPECT_EQ(events, (std::vector<std::string>{"started:uu", "finished:uu:3"}));
    // The report goes to the error log in the tests' build, with its context.
    EXPECT_TRUE(log.Has(LogLevel::Error, "WS request failed. Name:uu Result:ProtocolError Code:500"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "WS:uu Stage:request_failed Url:test"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "WS uu request failed. Result:ProtocolError Code:500"));
    // A ProtocolError is not an expected failure in the classification table, so it is reported as
    // an error and must not get the milder line.
    EXPECT_FALSE(log.Has(LogLevel::Warning, "expected network failure"));
    Tavrin::TEST_MODE = false;
}

TEST_F(Caller, AConnectionErrorWithoutAnswerIsAnExpectedFailure) {
    // Nobody listens on port 9: refused at once, no status.
    platform::Settings::SetForTest("serverHost", "http://127.0.0.1:9");
    Post("hs", {{"i01", "7"}}, true);
    ASSERT_TRUE(StepUntil([&] { return !replies.empty(); }));
    EXPECT_FALSE(replies[0].has_value());
    EXPECT_EQ(events, (std::vector<std::string>{"started:hs", "finished:hs:2"}));
    // Status 0 is what makes this failure expected, as "Connection refused" matches none of the
    // known phrases. The milder line replaces the error report, and the general "request failed"
    // warning is written in both cases.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "WS hs expected network failure. Result:ConnectionError Code:0"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "WS hs request failed. Result:ConnectionError Code:0"));
    // Being offline is ordinary for a player, so it must not add to the error reports.
    EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST_F(Caller, ACutReplyIsAFailedTransfer) {
    server.SetScript("hs",
                     {std::nullopt, std::nullopt, std::chrono::milliseconds(0), FakeGameServer::Broken::Cut});
    Post("hs", {{"i01", "7"}, {"i02", "hs"}}, true);
    ASSERT_TRUE(StepUntil([&] { return !replies.empty(); }));
    EXPECT_FALSE(replies[0].has_value());
    // Guards the index below: if the finished event were absent, events[1] would read past the
    // end.
    ASSERT_EQ(events.size(), 2u);
    // The exact failure number is left open; what matters is that a body shorter than announced
    // does not count as success.
    EXPECT_NE(events[1], "finished:hs:1");
}

TEST_F(Caller, AThrowingCallbackIsCalledOnceAndReportedAsPostprocessFailure) {
    Tavrin::TEST_MODE = true;  // Reports are written as error lines.
    int calls = 0;
    Post("hs", {{"i01", "7"}, {"i02", "hs"}}, true, [&](const std::optional<std::string>&) {
        // Counted before the throw, so a second call is noticed even though both would fail.
        ++calls;
        throw std::runtime_error("merge failed");
    });
    // This callback stores no reply, so the wait goes by the request seen by the server and the
    // two events, started and finished.
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 1 && events.size() == 2; }));
    // Three more frames give a runner that calls back again after the exception, for instance with
    // null, the chance to be caught doing it.
    app.Step(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Has(LogLevel::Error, "merge failed | WS:hs Stage:postprocess_failed"));
    Tavrin::TEST_MODE = false;
}

// A server on the loopback host whose certificate was made just now and is trusted by nobody.
struct UntrustedTlsServer {
    std::string certPath = (pexla_test::DataDir() / "cert.pem").string();
    std::string keyPath = (pexla_test::DataDir() / "key.pem").string();
    // Created in the constructor's body and not with the other members, because it reads both
    // files as it is built and they must have been written by then.
    std::unique_ptr<httplib::SSLServer> server;
    // Its function holds `this`, so the object has to stay where it was built until the thread has
    // been joined.
    std::thread thread;
    int port = -1;

    UntrustedTlsServer() {
        EVP_PKEY* key = EVP_RSA_gen(2048);
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from one hour ago to one hour ahead, so that the dates give the client no reason
        // to refuse and the lack of trust is what is tested.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, which makes the certificate self-signed: no
        // authority stands behind it.
        X509_set_issuer_name(cert, name);
        // The signature covers the fields set above, so it has to come after them.
        X509_sign(cert, key, EVP_sha256());
        FILE* c = std::fopen(certPath.c_str(), "w");
        PEM_write_X509(c, cert);
        std::fclose(c);
        FILE* k = std::fopen(keyPath.c_str(), "w");
        // Without a cipher the key is written unencrypted, and the server can load it without a
        // passphrase.
        PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(k);
        X509_free(cert);
        EVP_PKEY_free(key);
        server = std::make_unique<httplib::SSLServer>(certPath.c_str(), keyPath.c_str());
        server->Post(".*", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"H\":{},\"ec\":0}", "application/json");
        });
        // Binding before the thread starts makes the port known to the test; the socket then waits
        // for listen_after_bind.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        // The destructor relies on this wait: stop() has no effect on a server that is not running
        // yet, and join() would then wait for ever.
        while (!server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~UntrustedTlsServer() {
        server->stop();
        thread.join();
    }
};

TEST_F(Caller, AnHttpsServerWithAnUntrustedCertificateGivesNull) {
    UntrustedTlsServer tls;
    platform::Settings::SetForTest("serverHost", "https://127.0.0.1:" + std::to_string(tls.port));
    Post("hs", {{"i01", "7"}, {"i02", "hs"}}, true);
    ASSERT_TRUE(StepUntil([&] { return !replies.empty(); }));
    EXPECT_FALSE(replies[0].has_value());
    // The handshake breaks before any HTTP status exists, so this ends as a connection error, 2,
    // like a refused port. The handler would have answered with good JSON, so null comes from the
    // refused certificate.
    EXPECT_EQ(events, (std::vector<std::string>{"started:hs", "finished:hs:2"}));
}

}  // namespace
