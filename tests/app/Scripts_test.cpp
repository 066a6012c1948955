// The scripts and the README a newcomer reads: every build goes through Ninja and shows its progress, the
// packages it needs are the ones scripts/setup installs, and the README names every option and folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/LaunchOptions.h"

namespace {

// Reads the scripts and the README as plain text and searches them for expected strings, running
// none of them. A file that cannot be opened reads as an empty string, so the first search
// expected to succeed reports it. The options come from LaunchOptions::Usage, so one added there
// must be written in the README too.
std::string ReadScript(const std::string& name) {
    std::ifstream in(std::string(PEXLA_SOURCE_DIR) + "/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Scripts, BuildWithNinjaAndShowTheirProgress) {
    EXPECT_NE(ReadScript("configure").find("-G Ninja"), std::string::npos);
    for (const char* name : {"play", "test", "bench"}) {
        const std::string text = ReadScript(name);
        SCOPED_TRACE(name);
        // The quotes are part of the searched text, so a script that passes the folder unquoted
        // fails.
        EXPECT_NE(text.find("scripts/configure\" \"$build\""), std::string::npos);
        std::istringstream lines(text);
        std::string line;
        bool built = false;
        // Only lines that hold the build command are checked; other commands may still discard
        // their output.
        while (std::getline(lines, line)) {
            if (line.find("cmake --build") == std::string::npos)
                continue;
            built = true;
            EXPECT_EQ(line.find("/dev/null"), std::string::npos) << "a silent build: " << line;
        }
        // Without this, a script with no build line would pass, as the loop would have checked
        // nothing.
        EXPECT_TRUE(built);
    }
    const std::string setup = ReadScript("setup");
    for (const char* package :
         {"ninja-build", "libsdl2-image-dev", "libsdl2-mixer-dev", "librsvg2-bin", "fonts-dejavu-core"})
        EXPECT_NE(setup.find(package), std::string::npos) << package;
}

}  // namespace

namespace {

std::string ReadReadme() {
    std::ifstream in(std::string(PEXLA_SOURCE_DIR) + "/README.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Readme, SaysWhatARunDoes) {
    const std::string readme = ReadReadme();
    // Every option the game takes, and where its settings come from.
    std::istringstream usage(LaunchOptions::Usage());
    std::string word;
    while (usage >> word) {
        // Starting at the dashes drops a leading bracket, and the erase drops a closing one:
        // "[--headless]" becomes "--headless".
        const auto start = word.find("--");
        if (start == std::string::npos)
            continue;
        std::string option = word.substr(start);
        option.erase(
            std::remove_if(option.begin(), option.end(), [](char c) { return c == ']' || c == '['; }),
            option.end());
        // Only the opening backtick is required, so the README may put an option's value inside
        // the same span.
        EXPECT_NE(readme.find("`" + option), std::string::npos) << option;
    }
    for (const char* fact :
         {"--help", "probeUrl", "$XDG_CONFIG_HOME", "status 2", "no display: run with --headless"})
        EXPECT_NE(readme.find(fact), std::string::npos) << fact;
    // The folders it names exist.
    const auto layout = readme.find("## Layout");
    // When Layout is the last section, end is npos and the substr below runs to the end of the
    // text.
    const auto end = readme.find("\n## ", layout + 1);
    const std::string section = readme.substr(layout, end - layout);
    for (std::size_t at = section.find('`'); at != std::string::npos; at = section.find('`', at + 1)) {
        const std::size_t close = section.find('`', at + 1);
        if (close == std::string::npos)
            break;
        const std::string span = section.substr(at + 1, close - at - 1);
        // Continuing from the closing backtick keeps it from being taken as the next opening one,
        // which would read the prose between spans as names.
        at = close;
        std::istringstream names(span);
        std::string name;
        while (names >> name) {
            // A span may hold several names; only those ending in a slash must be folders.
            if (name.back() == '/') {
                EXPECT_TRUE(std::filesystem::is_directory(std::string(PEXLA_SOURCE_DIR) + "/" + name))
                    << name;
            }
        }
    }
}

}  // namespace
