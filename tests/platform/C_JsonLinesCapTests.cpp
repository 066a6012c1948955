// The simulated services' JSON-lines files are capped as the log is: past 1 MiB a file becomes "<name>.1"
// and starts again, so they never grow without end and every line stays whole (a line cut by a crash is
// covered beside the services' own tests).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AnalyticsApp.h"
#include "platform/AnalyticsService.h"
#include "platform/CrashReporter.h"
#include "platform/Files.h"
#include "platform/RemoteConfigService.h"

namespace {

namespace fs = std::filesystem;
using platform::AnalyticsApp;

int CountWholeLines(const fs::path& file, const std::string& line) {
    std::ifstream in(file, std::ios::binary);
    int count = 0;
    for (std::string read; std::getline(in, read);) {
        EXPECT_EQ(read, line) << file;
        ++count;
    }
    return count;
}

TEST(C_JsonLinesCap, EachServiceFileKeepsAtMostOneMebibyteAndOneOlderCopy) {
    const std::string line = "{\"kind\":\"log\",\"text\":\"" + std::string(1000, 'x') + "\"}";
    const auto perFile = static_cast<int>(AnalyticsApp::kMaxJsonLinesBytes / (line.size() + 1));
    for (const std::string& name :
         {platform::CrashReporter::FileName(), platform::AnalyticsService::FileName(),
          platform::RemoteConfigService::FileName()}) {
        const fs::path file = platform::DataFolder::Resolve(name);
        const fs::path older = platform::DataFolder::Resolve(name + ".1");
        // Three files' worth: the first copy is rotated away twice over.
        for (int i = 0; i < 3 * perFile + 10; ++i)
            AnalyticsApp::AppendJsonLine(name, line);
        ASSERT_TRUE(fs::exists(older)) << name;
        EXPECT_LE(fs::file_size(file), AnalyticsApp::kMaxJsonLinesBytes) << name;
        EXPECT_LE(fs::file_size(older), AnalyticsApp::kMaxJsonLinesBytes) << name;
        EXPECT_EQ(CountWholeLines(older, line), perFile) << name;
        EXPECT_EQ(CountWholeLines(file, line), 10) << name;
        EXPECT_FALSE(fs::exists(platform::DataFolder::Resolve(name + ".2"))) << name;
    }
}

}  // namespace
