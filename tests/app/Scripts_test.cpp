// The scripts a newcomer runs: every build goes through Ninja, shows its progress, and the packages it
// needs are the ones scripts/setup installs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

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
        EXPECT_NE(text.find("scripts/configure\" \"$build\""), std::string::npos);
        std::istringstream lines(text);
        std::string line;
        bool built = false;
        while (std::getline(lines, line)) {
            if (line.find("cmake --build") == std::string::npos)
                continue;
            built = true;
            EXPECT_EQ(line.find("/dev/null"), std::string::npos) << "a silent build: " << line;
        }
        EXPECT_TRUE(built);
    }
    const std::string setup = ReadScript("setup");
    for (const char* package :
         {"ninja-build", "libsdl2-image-dev", "libsdl2-mixer-dev", "librsvg2-bin", "fonts-dejavu-core"})
        EXPECT_NE(setup.find(package), std::string::npos) << package;
}

}  // namespace
