// The crash reporter writes its log lines by hand for ASCII texts: every line must stay byte for byte what
// the JSON library writes, whatever the text holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/CrashReporter.h"
#include "platform/Files.h"

namespace {

// Logs awkward texts through the crash reporter and compares each written line with the library's
// own dump of the same record. The helper reads the log back and keeps its last line, so older
// entries do not matter. A missing or empty file gives an empty string, which then fails to parse.
std::string LastLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string last;
    for (std::string line; std::getline(in, line);)
        last = line;
    return last;
}

TEST(CrashReporterLine, LogLinesAreWhatTheJsonLibraryWrites) {
    // Holds a NUL in the middle, so the string is built with a length: sizeof less one drops just
    // the closing NUL. The space after each hex escape ends it.
    static constexpr char kControls[] = "nul \0 one \x01 unit \x1f del \x7f";
    const std::vector<std::string> texts = {
        "",
        "ads: interstitial shown",
        "quote \" and backslash \\ and slash /",
        "controls \b\f\n\r\t end",
        std::string(kControls, sizeof kControls - 1),
        "non-ASCII caf\xc3\xa9",
        "ill-formed \xff\xfe bytes",
    };
    const std::filesystem::path file = platform::DataFolder::Resolve(platform::CrashReporter::FileName());
    for (const std::string& text : texts) {
        platform::CrashReporter::Instance().Log(text);
        const std::string line = LastLine(file);
        const nlohmann::json read = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(read.is_object()) << line;
        // The time is taken from the line itself, since the test cannot predict it.
        const nlohmann::json expected = {
            {"kind", "log"}, {"utc_ms", read.value("utc_ms", std::int64_t{0})}, {"text", text}};
        EXPECT_EQ(line, expected.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) << text;
    }
}

}  // namespace
