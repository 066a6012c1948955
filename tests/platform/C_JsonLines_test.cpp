// The simulated services' JSON-lines files: a record appended after a line cut short starts a line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/AnalyticsApp.h"
#include "platform/Files.h"

namespace {

using platform::DataFolder;

TEST(C_JsonLines, ARecordAfterALastLineWithoutItsLineFeedStartsOnANewLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "{\"n\":1}\n"},
        {"{\"n\":0}\n", "{\"n\":0}\n{\"n\":1}\n"},
        {"{\"n\":0, \"cut", "{\"n\":0, \"cut\n{\"n\":1}\n"},
    };
    for (const auto& [before, after] : cases) {
        const auto path = DataFolder::Resolve("events.jsonl");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << before;
        platform::AnalyticsApp::AppendJsonLine("events.jsonl", "{\"n\":1}");
        EXPECT_EQ(platform::Files::ReadAll(path), after) << before;
    }
}

}  // namespace
