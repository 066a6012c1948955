// The request runner under the game-server client: one form post per call, to the endpoint the build and
// the call pick, waited for frame by frame without blocking; the reply text, trimmed of what precedes the
// JSON, or nothing, goes to the caller's callback exactly once. It neither retries nor parses.
//
// The form carries no authentication and no signature: the server takes the identifiers in it as they
// come, and that is what it expects of this client.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/HttpClient.h"
#include "platform/HttpRequest.h"
#include "platform/HttpResponse.h"

class RestClient : public engine::Component {
  public:
    using Callback = std::function<void(const std::optional<std::string>& reply)>;  // nullopt: no reply.

    static constexpr int REQUEST_TIMEOUT_SECONDS = 20;
    // The paths on the maker's host (the "serverHost" setting: scheme and host, no port).
    static constexpr const char* URL_TAVRIN_SERVICE = "/services/ss30.php";
    static constexpr const char* URL_TAVRIN_SERVICE_NP = "/services/ss30np.php";
    static constexpr const char* URL_TAVRIN_TEST_SERVICE = "/services/test/ss30.php";
    static constexpr const char* URL_TAVRIN_TEST_SERVICE_NP = "/services/test/ss30np.php";

    // The live runner; else the first one among the loaded objects; else a new object "RestClient". Either
    // way it is kept across scene loads, so a request in flight never dies with a scene.
    static RestClient& Instance();

    // A request step: started by the caller on a component of its own, it runs at once up to the
    // transfer's start (the started event has been raised when the start returns) and ends by itself.
    // callBack runs exactly once, with the reply or nullopt.
    static engine::Routine DoPostCall(std::string wsName, platform::HttpClient::Form form, Callback callBack,
                                      bool usesNoProfileURL);

    static std::string GetServiceLabel(bool usesNoProfileURL);  // "prod", "prod_np", "test", "test_np".
    static std::string GetEndpoint(bool usesNoProfileURL);      // The host setting and the fixed path.
    // Strips leading NUL, U+FEFF and white space; nothing else.
    static std::optional<std::string> NormalizeJsonResponse(const std::optional<std::string>& json,
                                                            std::string_view wsName);
    static bool IsExpectedNetworkFailure(const platform::HttpResponse* request);
    // The request's context for breadcrumbs and reports. The reply body never goes in: only its length.
    static std::string BuildRequestContext(std::string_view wsName, std::string_view urlOrLabel,
                                           const platform::HttpResponse* request, std::string_view stage);
    static std::runtime_error BuildRequestFailedException(std::string_view wsName,
                                                          const platform::HttpResponse* request);
    static std::string Sanitize(const std::optional<std::string>& value, std::size_t maxLength);
    // "-" without a body, else "len:" and the body's size in bytes (bodies may carry account credentials).
    static std::string GetResponsePreview(const platform::HttpResponse* request);

    static void ResetForTest();

  protected:
    void Awake() override;
    void OnDestroy() override;
};
