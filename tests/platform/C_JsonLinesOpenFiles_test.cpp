// The JSON-lines files stay open between lines: a file removed, replaced, rotated or cut short by someone
// else meanwhile, and a change of data folder, must still leave every line whole in the file the path
// names now, and the open descriptors must stay few.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AnalyticsApp.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;
using platform::AnalyticsApp;
using platform::DataFolder;
using platform::Files;

constexpr const char* kName = "events.jsonl";

int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir) != nullptr)
            ++count;
        ::closedir(dir);
    }
    return count;
}

TEST(C_JsonLinesOpenFiles, ALineGoesToTheFileThePathNamesNowWhateverHappenedToTheOldOne) {
    const fs::path path = DataFolder::Resolve(kName);
    AnalyticsApp::AppendJsonLine(kName, "{\"n\":1}");

    fs::remove(path);  // Removed: made again.
    AnalyticsApp::AppendJsonLine(kName, "{\"n\":2}");
    EXPECT_EQ(Files::ReadAll(path), "{\"n\":2}\n");

    // Replaced by another file renamed over it, which ends with a line cut short.
    const fs::path other = DataFolder::Resolve("other.tmp");
    std::ofstream(other, std::ios::binary) << "{\"m\":1}\n{\"m\":";
    fs::rename(other, path);
    AnalyticsApp::AppendJsonLine(kName, "{\"n\":3}");
    EXPECT_EQ(Files::ReadAll(path), "{\"m\":1}\n{\"m\":\n{\"n\":3}\n");

    // Rotated by another copy of the game: the old lines stay in the older copy.
    fs::rename(path, DataFolder::Resolve(std::string(kName) + ".1"));
    AnalyticsApp::AppendJsonLine(kName, "{\"n\":4}");
    EXPECT_EQ(Files::ReadAll(path), "{\"n\":4}\n");
    EXPECT_EQ(Files::ReadAll(DataFolder::Resolve(std::string(kName) + ".1")),
              "{\"m\":1}\n{\"m\":\n{\"n\":3}\n");

    // Appended to by another writer that stopped mid-line, in the same file.
    {
        std::ofstream append(path, std::ios::binary | std::ios::app);
        append << "{\"cut";
    }
    AnalyticsApp::AppendJsonLine(kName, "{\"n\":5}");
    EXPECT_EQ(Files::ReadAll(path), "{\"n\":4}\n{\"cut\n{\"n\":5}\n");

    // Emptied in place.
    std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
    AnalyticsApp::AppendJsonLine(kName, "{\"n\":6}");
    EXPECT_EQ(Files::ReadAll(path), "{\"n\":6}\n");

    // The whole folder removed.
    const fs::path root = DataFolder::Root();
    fs::remove_all(root);
    AnalyticsApp::AppendJsonLine(kName, "{\"n\":7}");
    EXPECT_EQ(Files::ReadAll(path), "{\"n\":7}\n");
}

TEST(C_JsonLinesOpenFiles, ADataFolderChangeWritesToTheNewFolderAndKeepsTheDescriptorsFew) {
    const fs::path first = DataFolder::Root();
    AnalyticsApp::AppendJsonLine(kName, "{\"n\":0}");
    const int before = OpenDescriptors();
    for (int i = 1; i <= 20; ++i) {
        const fs::path folder = first / ("switched-" + std::to_string(i));
        DataFolder::SetRoot(folder);
        AnalyticsApp::AppendJsonLine(kName, "{\"n\":" + std::to_string(i) + "}");
        AnalyticsApp::AppendJsonLine("second.jsonl", "{}");
        EXPECT_EQ(Files::ReadAll(folder / kName), "{\"n\":" + std::to_string(i) + "}\n");
        for (int j = 0; j < 10; ++j)
            AnalyticsApp::AppendJsonLine("many-" + std::to_string(j) + ".jsonl", "{}");
    }
    EXPECT_LE(OpenDescriptors(), before + 4);
    DataFolder::SetRoot(first);
    AnalyticsApp::AppendJsonLine(kName, "{\"n\":21}");
    EXPECT_EQ(Files::ReadAll(first / kName), "{\"n\":0}\n{\"n\":21}\n");
    AnalyticsApp::CloseJsonLineFiles();
    EXPECT_LE(OpenDescriptors(), before - 1);
}

TEST(C_JsonLinesOpenFiles, ALineIsInTheFileWhenTheProcessIsKilledRightAfter) {
    const fs::path path = DataFolder::Resolve(kName);
    AnalyticsApp::AppendJsonLine(kName, "{\"n\":1}");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AnalyticsApp::AppendJsonLine(kName, "{\"n\":2}");
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Files::ReadAll(path), "{\"n\":1}\n{\"n\":2}\n");
}

}  // namespace
