// What one HTTP transfer ended with: its result kind, status, headers, body and error text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The values are those the game-server client and the image downloads compare and log.
enum class HttpResult {
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,  // No answer at all: refused, unresolved, TLS failure, time-out.
    ProtocolError = 3,    // An answer with status 400 or above.
    DataProcessingError =
        4,  // The answer arrived but could not be kept (a download that could not be saved).
};

// "InProgress", "Success", "ConnectionError", "ProtocolError" or "DataProcessingError".
std::string_view HttpResultName(HttpResult result);

// Response headers in arrival order; names are looked up ignoring case.
class HttpHeaders {
  public:
    // A later header of the same name replaces the earlier one (in its place), as the callers expect one
    // value.
    void Add(std::string name, std::string value);
    std::optional<std::string> Get(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name).has_value(); }
    const std::vector<std::pair<std::string, std::string>>& All() const { return entries_; }
    void Clear() { entries_.clear(); }

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

struct HttpResponse {
    HttpResult result = HttpResult::InProgress;
    long status = 0;      // The last answer's HTTP status; 0 when no answer arrived.
    HttpHeaders headers;  // Those of the last answer (after redirects).
    std::string body;     // Empty for HEAD, and for a download that was saved (the bytes are in the file).
    std::string error;    // Empty on success; else curl's text, or the status line of an error answer.

    bool IsSuccess() const { return result == HttpResult::Success; }
};

}  // namespace platform
