// Data folder resolution and the atomic rewrite, including a crash between the write and the rename.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Files.h"
#include "tests/fixtures/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::Files;

void WritePlain(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(A_Files, DefaultRootFollowsXdgThenHome) {
    ::setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    ::setenv("HOME", "/home/player", 1);
    EXPECT_EQ(DataFolder::DefaultRoot(), fs::path("/srv/xdg/pexla"));
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);  // Relative XDG paths are invalid and ignored.
    EXPECT_EQ(DataFolder::DefaultRoot(), fs::path("/home/player/.local/share/pexla"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::DefaultRoot(), fs::path("/home/player/.local/share/pexla"));
}

TEST(A_Files, RootIsTheTestFolderAndResolveStaysInside) {
    EXPECT_EQ(DataFolder::Root(), pexla_test::DataDir());
    EXPECT_EQ(DataFolder::Resolve("upd.dat"), pexla_test::DataDir() / "upd.dat");
    EXPECT_EQ(DataFolder::TryResolveInside("cache/img.png"), pexla_test::DataDir() / "cache/img.png");
    for (const char* unsafe : {"", "/etc/passwd", "../x", "cache/../../x", ".", ".."}) {
        EXPECT_FALSE(DataFolder::TryResolveInside(unsafe).has_value()) << unsafe;
    }
}

TEST(A_Files, ReadAllGivesWholeBinaryContentsOrNothing) {
    fs::path file = DataFolder::Resolve("bin.dat");
    std::string contents("a\0b\r\nc", 6);
    WritePlain(file, contents);
    EXPECT_EQ(Files::ReadAll(file), contents);
    EXPECT_FALSE(Files::ReadAll(DataFolder::Resolve("missing.dat")).has_value());
    EXPECT_FALSE(Files::ReadAll(DataFolder::Root()).has_value());  // A folder is not a file.
}

TEST(A_Files, AtomicWriteCreatesAndReplacesWithoutLeavingTheTempFile) {
    fs::path file = DataFolder::Resolve("sub/dir/upd.dat");  // Missing folders are created.
    ASSERT_TRUE(Files::AtomicWrite(file, "first"));
    ASSERT_TRUE(Files::AtomicWrite(file, "second, longer"));
    ASSERT_TRUE(Files::AtomicWrite(file, "3"));
    EXPECT_EQ(Files::ReadAll(file), "3");
    EXPECT_TRUE(Files::TempFilesFor(file).empty());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);  // Save files are the player's own.
}

TEST(A_Files, CrashBeforeRenameKeepsTheOldFileAndTheNextWriteRecovers) {
    fs::path file = DataFolder::Resolve("bdata1.dat");
    ASSERT_TRUE(Files::AtomicWrite(file, "old contents"));
    fs::path seenTemp;
    Files::SetBeforeRenameHookForTest([&](const fs::path& temp) {
        seenTemp = temp;
        EXPECT_EQ(Files::ReadAll(temp), "new contents");  // Complete before the rename.
        return false;
    });
    std::string error;
    EXPECT_FALSE(Files::AtomicWrite(file, "new contents", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Files::ReadAll(file), "old contents");
    EXPECT_EQ(seenTemp.parent_path(),
              file.parent_path());      // Beside the target: the rename cannot cross disks.
    EXPECT_TRUE(fs::exists(seenTemp));  // As a crash would leave it.

    Files::SetBeforeRenameHookForTest({});
    ASSERT_TRUE(Files::AtomicWrite(file, "new"));
    EXPECT_EQ(Files::ReadAll(file), "new");
    // The crashed write's temp file goes when the next run takes the data folder.
    EXPECT_EQ(Files::RemoveStaleTempFiles(file.parent_path()), 1);
    EXPECT_FALSE(fs::exists(seenTemp));
}

TEST(A_Files, FailuresReportWhyKeepTheOldFileAndRemoveTheTemp) {
    // The target is a folder that is not empty: the rename fails after the temp file was written.
    fs::path folderTarget = DataFolder::Resolve("dcd.dat");
    fs::create_directories(folderTarget / "inner");
    std::string error;
    EXPECT_FALSE(Files::AtomicWrite(folderTarget, "x", &error));
    EXPECT_NE(error.find("dcd.dat"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(folderTarget / "inner"));
    EXPECT_TRUE(Files::TempFilesFor(folderTarget).empty());

    // The folder cannot be made: a file stands where it should be.
    WritePlain(DataFolder::Resolve("blocker"), "file");
    error.clear();
    EXPECT_FALSE(Files::AtomicWrite(DataFolder::Resolve("blocker/upd.dat"), "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Files::ReadAll(DataFolder::Resolve("blocker")), "file");
}

}  // namespace
