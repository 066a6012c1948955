// The game server's request runner: endpoint, post, wait, trim, classify, call back once.
#include "online/RestClient.h"

#include <array>
#include <chrono>
#include <exception>
#include <utility>

#include "ads/FirebaseMgr.h"
#include "core/HttpPump.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "online/WSEvents.h"
#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "platform/HttpResponse.h"
#include "platform/Settings.h"
#include "platform/Utf8.h"

namespace {

// Posts a form to the game server and hands the outcome to a callback: the reply text on success,
// nullopt on failure. DoPostCall chooses the endpoint, raises the started event, sends, and polls
// the request frame by frame. It then raises the finished event and either strips leading junk
// from the body or sorts the failure into expected and unexpected. The component is reached
// through one shared handle, which Instance and Awake fill and OnDestroy and ResetForTest clear.
engine::Handle<RestClient>& Live() {
    static engine::Handle<RestClient> live;
    return live;
}

bool IsWhiteSpace(char32_t c) {
    // The white space of the Unicode space separators and the control characters that count as blanks.
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            // U+2000 to U+200A are the spaces of fixed widths. The zero-width space U+200B lies
            // just outside and does not count as blank.
            return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view ResultName(const platform::HttpResponse* request) {
    return request == nullptr ? std::string_view("NULL") : platform::HttpResultName(request->result);
}

long long StatusOf(const platform::HttpResponse* request) {
    return request == nullptr ? 0 : static_cast<long long>(request->status);
}

std::optional<std::string> ErrorOf(const platform::HttpResponse* request) {
    if (request == nullptr)
        return std::nullopt;
    return request->error;
}

// Runs the callback once more under its own guard, so a failure there is reported and goes no further.
void CallGuarded(const RestClient::Callback& callBack, const std::optional<std::string>& reply,
                 const std::string& context) {
    try {
        if (callBack)
            callBack(reply);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), context);
    }
}

}  // namespace

RestClient& RestClient::Instance() {
    // The handle is tried first, then a search for a component already in the scene, and only then
    // is a new object created. Whichever is found is kept across scene loads and remembered for
    // the next call.
    if (RestClient* live = Live().Get())
        return *live;
    RestClient* found = engine::FindObjectOfType<RestClient>();
    if (found == nullptr)
        found = engine::Object::Create("RestClient")->AddComponent<RestClient>();
    engine::DontDestroyOnLoad(found->GetObject());
    Live() = found;
    return *found;
}

void RestClient::Awake() {
    // The first component to wake takes the handle. A later copy leaves it alone, so Instance
    // keeps returning the first.
    if (Live().Get() == nullptr) {
        Live() = this;
        engine::DontDestroyOnLoad(GetObject());
    }
}

void RestClient::OnDestroy() {
    // Only the registered component clears the handle; the end of another copy must not cut off
    // the live one.
    if (Live().Get() == this)
        Live().Reset();
}

void RestClient::ResetForTest() {
    // Forgets the component without destroying it, so the next Instance call can find it again by
    // its search.
    Live().Reset();
}

// A short name for logs and reports, used there in place of the full address. It is chosen by the
// same two conditions as the path in GetEndpoint, so the two must change together.
std::string RestClient::GetServiceLabel(bool usesNoProfileURL) {
    if (Tavrin::TEST_MODE)
        return usesNoProfileURL ? "test_np" : "test";
    return usesNoProfileURL ? "prod_np" : "prod";
}

std::string RestClient::GetEndpoint(bool usesNoProfileURL) {
    std::string host = platform::Settings::GetString("serverHost");
    // Strips all trailing slashes, so the path is joined the same way however the setting was
    // typed.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    const char* path = Tavrin::TEST_MODE
                           ? (usesNoProfileURL ? URL_TAVRIN_TEST_SERVICE_NP : URL_TAVRIN_TEST_SERVICE)
                           : (usesNoProfileURL ? URL_TAVRIN_SERVICE_NP : URL_TAVRIN_SERVICE);
    return host + path;
}

// Drops blanks, NUL characters and byte order marks before the payload and leaves the rest
// untouched. For a byte order mark followed by "{}", at ends at 3 and count at 1, and "{}" is
// returned. A text made up of such characters alone becomes an empty string, not nullopt.
std::optional<std::string> RestClient::NormalizeJsonResponse(const std::optional<std::string>& json,
                                                             std::string_view wsName) {
    if (!json || json->empty())
        return json;
    const std::string& text = *json;
    std::size_t at = 0;
    int count = 0;
    bool onlyWhiteSpace = true;
    while (at < text.size()) {
        std::size_t length = 1;
        const char32_t c = platform::Utf8::DecodeAt(text, at, length);
        const bool ill =
            c == platform::Utf8::kReplacement && !platform::Utf8::IsWellFormedAt(text, at, length);
        // Bytes that are not valid UTF-8 end the scan and stay in the reply.
        if (ill)
            break;
        if (c == 0 || c == 0xFEFF) {
            // Decides only how the stripping is logged: blanks alone are a debug line, a NUL or
            // byte order mark a warning.
            onlyWhiteSpace = false;
        } else if (!IsWhiteSpace(c)) {
            break;
        }
        at += length;
        ++count;
    }
    if (count == 0)
        return json;
    if (onlyWhiteSpace) {
        Tavrin::LogD(platform::Format("WS {0}: stripped {1} leading whitespace char(s) before JSON payload.",
                                      wsName, count));
    } else {
        Tavrin::LogW(platform::Format("WS {0}: stripped {1} leading non-JSON char(s) before JSON payload.",
                                      wsName, count));
    }
    return text.substr(at);
}

// Tells an ordinary loss of connection, which is only logged as a warning, from a failure worth
// reporting as an exception. Only a ConnectionError can qualify, so an error of another kind is
// reported even if its text mentions a timeout.
bool RestClient::IsExpectedNetworkFailure(const platform::HttpResponse* request) {
    if (request == nullptr || request->result != platform::HttpResult::ConnectionError)
        return false;
    const std::string error = platform::AsciiText::ToLower(request->error);
    static constexpr std::array<std::string_view, 6> kWords = {
        "timed out", "timeout", "cannot resolve", "unable to resolve", "no internet", "network"};
    for (std::string_view word : kWords) {
        if (error.find(word) != std::string::npos)
            return true;
    }
    // With none of the words in the error text, status 0 still counts as expected: no HTTP status
    // was received.
    return request->status == 0;
}

// Makes a value fit on one log line: line breaks and tabs become spaces, and a long text is cut.
// Absent and empty values give "-".
std::string RestClient::Sanitize(const std::optional<std::string>& value, std::size_t maxLength) {
    if (!value || value->empty())
        return "-";
    std::string text = *value;
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t')
            c = ' ';
    }
    text = std::string(platform::AsciiText::TrimBlanks(text));
    // Counted in characters, so a cut never splits one.
    std::size_t at = 0;
    std::size_t characters = 0;
    while (at < text.size() && characters < maxLength) {
        std::size_t length = 1;
        platform::Utf8::DecodeAt(text, at, length);
        at += length;
        ++characters;
    }
    // The dots come on top of maxLength: with a limit of 120, a longer text gives 123 characters.
    if (at < text.size())
        return text.substr(0, at) + "...";
    return text;
}

std::string RestClient::GetResponsePreview(const platform::HttpResponse* request) {
    if (request == nullptr || request->body.empty())
        return "-";
    // The size in bytes only; the body's text stays out of the reports.
    return "len:" + std::to_string(request->body.size());
}

// A null request is allowed, for failures before there is a response. It shows as Result:NULL
// Code:0 Error:- Response:-.
std::string RestClient::BuildRequestContext(std::string_view wsName, std::string_view urlOrLabel,
                                            const platform::HttpResponse* request, std::string_view stage) {
    return platform::Format("WS:{0} Stage:{1} Url:{2} Result:{3} Code:{4} Error:{5} Response:{6}", wsName,
                            stage, urlOrLabel, ResultName(request), StatusOf(request),
                            Sanitize(ErrorOf(request), 120), GetResponsePreview(request));
}

std::runtime_error RestClient::BuildRequestFailedException(std::string_view wsName,
                                                           const platform::HttpResponse* request) {
    return std::runtime_error(platform::Format("WS request failed. Name:{0} Result:{1} Code:{2} Error:{3}",
                                               wsName, ResultName(request), StatusOf(request),
                                               Sanitize(ErrorOf(request), 160)));
}

// The arguments are taken by value because the routine goes on after its caller has returned;
// references to the caller's strings or callback could dangle by the time the reply lands.
engine::Routine RestClient::DoPostCall(std::string wsName, platform::HttpClient::Form form, Callback callBack,
                                       bool usesNoProfileURL) {
    const std::string serviceLabel = GetServiceLabel(usesNoProfileURL);
    const std::string url = GetEndpoint(usesNoProfileURL);
    Tavrin::LogD("WS_START: " + wsName);
    // A failure of the breadcrumb or of the started event's raise is reported and the post still goes out,
    // so its slot and its gem delta are settled by its reply.
    try {
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(
            platform::Format("ws_start name:{0} url:{1} test:{2}", wsName, serviceLabel,
                             Tavrin::TEST_MODE ? "True" : "False"));
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                "WS:" + wsName + " Stage:start Url:" + serviceLabel);
    }
    try {
        WSEvents::WebserviceStarted_Method(wsName);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                "WS:" + wsName + " Stage:start Url:" + serviceLabel);
    }

    platform::HttpRequest request;
    bool sent = false;
    try {
        HttpPump::EnsureRegistered();
        // The timeout is handed over with the request; the wait loop below has no limit of its
        // own.
        request = platform::HttpClient::Instance().PostForm(url, form,
                                                            std::chrono::seconds(REQUEST_TIMEOUT_SECONDS));
        sent = true;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                BuildRequestContext(wsName, serviceLabel, nullptr, "send_failed"));
    }
    if (!sent) {
        // A post that could not be sent still answers with nullopt, so the caller is not left
        // waiting.
        CallGuarded(callBack, std::nullopt,
                    BuildRequestContext(wsName, serviceLabel, nullptr, "postprocess_failed"));
        co_return;
    }
    // Gives the frame back between checks, so the game keeps running while the request is under
    // way.
    while (!request.IsDone())
        co_await engine::NextFrame();

    bool called = false;
    try {
        const platform::HttpResponse& response = request.Response();
        // Raised before the callback, on success and failure alike. If a listener throws here, the
        // handler below answers the callback with nullopt, even when the server's reply was good.
        WSEvents::WebserviceFinished_Method(wsName, static_cast<int>(response.result));
        std::optional<std::string> reply;
        if (response.IsSuccess()) {
            reply = NormalizeJsonResponse(response.body, wsName);
        } else {
            FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(
                BuildRequestContext(wsName, serviceLabel, &response, "request_failed"));
            const std::string_view resultName = platform::HttpResultName(response.result);
            if (IsExpectedNetworkFailure(&response)) {
                Tavrin::LogW(
                    platform::Format("WS {0} expected network failure. Result:{1} Code:{2} Error:{3}", wsName,
                                     resultName, response.status, response.error));
            } else {
                // The exception is built and passed on without being thrown, so control continues
                // to the callback, which gets the empty reply.
                Tavrin::HandleException(
                    std::make_exception_ptr(BuildRequestFailedException(wsName, &response)),
                    "WS:" + wsName + " Stage:request_failed Url:" + serviceLabel);
            }
            Tavrin::LogW(platform::Format("WS {0} request failed. Result:{1} Code:{2} Error:{3}", wsName,
                                          resultName, response.status, response.error));
        }
        // Set before the call, not after it: an exception from inside the callback then finds it
        // true, while one from an earlier step finds it false and the callback is still answered.
        called = true;
        if (callBack)
            callBack(reply);
        // The reply's length only: bodies carry account credentials.
        Tavrin::LogD("WS_END: " + wsName + "\nSuccess: " + (response.IsSuccess() ? "True" : "False") +
                     "\nResult:" + (reply ? "len:" + std::to_string(reply->size()) : std::string()));
    } catch (...) {
        const std::string context =
            BuildRequestContext(wsName, serviceLabel, &request.Response(), "postprocess_failed");
        Tavrin::HandleException(std::current_exception(), context);
        // The callback answers once per request: one that failed inside is not called again.
        if (!called)
            CallGuarded(callBack, std::nullopt, context);
    }
    // Released last, since both the response above and the handler's context read from it.
    request = platform::HttpRequest();
}

namespace {
// The constant exists for its initialiser, which registers the reset during static initialisation.
const bool kRunStateRegistered = RunState::Register(&RestClient::ResetForTest);
}  // namespace
