// The share-sheet stand-in: keeps every request in order.
#include "platform/ShareSheet.h"

#include "platform/Log.h"

namespace platform {
namespace {

// Appends each share request to one function-local list, created on first use, which tests read
// and clear.
std::vector<ShareSheet::Request>& Requests() {
    static std::vector<ShareSheet::Request> requests;
    return requests;
}

}  // namespace

void ShareSheet::Share(const std::filesystem::path& file, const std::string& text,
                       const std::string& subject) {
    Requests().push_back(Request{file, text, subject});
    Log::Write(LogLevel::Debug, "ShareSheet: share " + file.filename().string());
}

// Refers to the live list: later shares extend it and ResetForTest empties it, invalidating
// references to its elements.
const std::vector<ShareSheet::Request>& ShareSheet::RequestsForTest() {
    return Requests();
}

void ShareSheet::ResetForTest() {
    Requests().clear();
}

}  // namespace platform
