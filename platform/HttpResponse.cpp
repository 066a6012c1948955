// Result names and the case-insensitive header table of an HTTP response.
#include "platform/HttpResponse.h"

#include "platform/AsciiText.h"

namespace platform {

std::string_view HttpResultName(HttpResult result) {
    switch (result) {
        case HttpResult::InProgress:
            return "InProgress";
        case HttpResult::Success:
            return "Success";
        case HttpResult::ConnectionError:
            return "ConnectionError";
        case HttpResult::ProtocolError:
            return "ProtocolError";
        case HttpResult::DataProcessingError:
            return "DataProcessingError";
    }
    // With no default case, a value that is no enumerator, such as 9 cast to HttpResult, leaves
    // the switch and also reads "InProgress".
    return "InProgress";
}

void HttpHeaders::Add(std::string name, std::string value) {
    for (auto& entry : entries_) {
        // The first spelling of a name stays: "ETag" set to a, then "etag" set to b, leaves one
        // entry, "ETag" with b.
        if (AsciiText::EqualsIgnoringCase(entry.first, name)) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(name), std::move(value));
}

// Hands out a copy. A header that arrived with an empty value gives an empty string, not nullopt.
std::optional<std::string> HttpHeaders::Get(std::string_view name) const {
    for (const auto& entry : entries_) {
        if (AsciiText::EqualsIgnoringCase(entry.first, name))
            return entry.second;
    }
    return std::nullopt;
}

}  // namespace platform
