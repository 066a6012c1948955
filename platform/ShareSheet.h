// Stand-in for the phone's share sheet: a request to share a file with a text and a subject is recorded
// (the desktop has no share sheet). Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class ShareSheet {
  public:
    struct Request {
        std::filesystem::path file;
        std::string text;
        std::string subject;
    };

    static void Share(const std::filesystem::path& file, const std::string& text, const std::string& subject);

    static const std::vector<Request>& RequestsForTest();
    static void ResetForTest();
};

}  // namespace platform
