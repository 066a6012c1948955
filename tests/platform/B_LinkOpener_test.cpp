// The link opener: only web, mail and store addresses, handed to xdg-open as one argument, no shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/LinkOpener.h"

namespace {

using platform::LinkOpener;

// Swaps the opener's process start for a lambda that stores each argument vector and reports
// success, so the tests can compare what would have been started with the opener's own list of
// opened addresses. The opener's state is static, so the fixture resets it before and after its
// tests. The last test does without the fixture and meets the opener with no spawner at all.
class LinkOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LinkOpener::ResetForTest();
        LinkOpener::SetSpawnerForTest([this](const std::vector<std::string>& argv) {
            spawned.push_back(argv);
            return true;
        });
    }
    // The spawner captures this fixture object, so it must be dropped before the object is
    // destroyed.
    void TearDown() override { LinkOpener::ResetForTest(); }

    std::vector<std::vector<std::string>> spawned;
};

TEST_F(LinkOpenerTest, HandsAllowedAddressesToXdgOpenAsOneArgument) {
    const std::vector<std::string> allowed = {
        "https://tavrinlabs.example/privacy",
        "HTTP://tavrinlabs.example/terms",
        "mailto:support@tavrinlabs.example?subject=%5BK42%5D%3A%20Sudoku&body=a%20b%3B%20%24%28reboot%29",
        "market://details?id=com.tavrinlabs.pexla2",
        "https://example.com/a;b|c&d=$(x)`y`'z'",  // Shell characters are plain characters to a direct start.
    };
    for (const auto& url : allowed)
        EXPECT_TRUE(LinkOpener::Open(url)) << url;
    // Stops on a count mismatch, because the loop below indexes spawned by positions in allowed.
    ASSERT_EQ(spawned.size(), allowed.size());
    for (std::size_t i = 0; i < allowed.size(); ++i) {
        EXPECT_EQ(spawned[i], (std::vector<std::string>{"xdg-open", allowed[i]}));
    }
    EXPECT_EQ(LinkOpener::OpenedForTest(), allowed);
}

TEST_F(LinkOpenerTest, RefusesEveryOtherAddress) {
    const std::vector<std::string> refused = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "intent://scan/#Intent;scheme=zxing;end",
        "com.tavrinlabs.pexla2://event?id=22",
        "-h",
        "--version https://example.com",
        "https://example.com/ two",
        "https://example.com/\nrm -rf ~",
        "https:example.com",
        "mailto:",
        "/usr/bin/xterm",
        ":https://x",
    };
    for (const auto& url : refused) {
        EXPECT_FALSE(LinkOpener::IsAllowed(url)) << url;
        EXPECT_FALSE(LinkOpener::Open(url)) << url;
    }
    EXPECT_TRUE(spawned.empty());
    // A refused address is not even recorded, unlike an allowed one that could not be started.
    EXPECT_TRUE(LinkOpener::OpenedForTest().empty());
}

TEST(LinkOpenerDefaultTest, StartsNothingUntilTheOpenerIsTurnedOnAndSaysSo) {
    LinkOpener::ResetForTest();  // No spawner seam: the real start would run if the opener were on.
    EXPECT_FALSE(LinkOpener::IsSystemOpenerEnabled());
    EXPECT_FALSE(LinkOpener::Open("https://tavrinlabs.example/privacy"));  // Recorded, but not opened.
    EXPECT_EQ(LinkOpener::OpenedForTest(), std::vector<std::string>{"https://tavrinlabs.example/privacy"});
}

}  // namespace
