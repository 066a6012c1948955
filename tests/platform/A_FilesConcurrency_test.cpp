// Two copies of the game on one data folder: each write has its own temp file, the folder is locked for
// the run, stale temp files go at start, and a failed folder sync is reported.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/DataFolderLock.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::DataFolderLock;
using platform::Files;

// Waits for a child for at most 20 s; its exit status, or -1 when it hung (and was killed).
int WaitForChild(pid_t child) {
    // 2000 rounds of 10 ms make the 20 s. WNOHANG makes waitpid return 0 while the child still
    // runs, so the loop polls instead of blocking; after a kill, the blocking waitpid collects the
    // dead child.
    for (int i = 0; i < 2000; ++i) {
        int status = 0;
        // A child ended by a signal has no exit status and also gives -1.
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
}

TEST(A_FilesConcurrency, AWriteOfAnotherProcessBetweenOurWriteAndRenameLeavesBothWhole) {
    const fs::path file = DataFolder::Resolve("prefs.json");
    ASSERT_TRUE(Files::AtomicWrite(file, "old"));
    // WaitForChild cannot return -2, so this value surviving to the end would mean that the hook
    // never ran.
    int childStatus = -2;
    // The hook runs when our temp file is complete but not yet renamed, so the child's whole write
    // falls between the two steps.
    Files::SetBeforeRenameHookForTest([&](const fs::path& temp) {
        // The child inherits the hook through fork. Left in place, it would run again inside the
        // child's own write and fork once more.
        Files::SetBeforeRenameHookForTest({});
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(Files::AtomicWrite(file, "the other copy's contents") ? 0 : 1);
        childStatus = WaitForChild(child);
        EXPECT_EQ(Files::ReadAll(temp), "our contents");  // Not truncated by the other writer.
        return true;
    });
    std::string error;
    EXPECT_TRUE(Files::AtomicWrite(file, "our contents", &error)) << error;
    Files::SetBeforeRenameHookForTest({});
    EXPECT_EQ(childStatus, 0);
    // Our rename comes after the child's, so our contents replace the ones it wrote.
    EXPECT_EQ(Files::ReadAll(file), "our contents");
    EXPECT_TRUE(Files::TempFilesFor(file).empty());
}

TEST(A_FilesConcurrency, TheDataFolderLockRefusesASecondCopyAndIsTakenAgainOnceLetGo) {
    ASSERT_EQ(DataFolderLock::Acquire(), DataFolderLock::Outcome::Acquired);
    EXPECT_TRUE(DataFolderLock::IsHeld());
    // The child can report only through its exit code: 10 for refused with the expected message,
    // 11 for acquired, 12 for anything else. It leaves by _exit so that it does not go on to run
    // the parent's remaining tests.
    const auto childOutcome = [] {
        const pid_t child = ::fork();
        if (child == 0) {
            DataFolderLock::Release();  // The child's inherited copy is not its own lock.
            std::string error;
            const auto outcome = DataFolderLock::Acquire(&error);
            ::_exit(outcome == DataFolderLock::Outcome::HeldByAnother && error == DataFolderLock::kHeldMessage
                        ? 10
                    : outcome == DataFolderLock::Outcome::Acquired ? 11
                                                                   : 12);
        }
        return WaitForChild(child);
    };
    // This also shows that the child's Release of its inherited copy does not free the lock the
    // parent holds.
    EXPECT_EQ(childOutcome(), 10);
    DataFolderLock::Release();
    EXPECT_EQ(childOutcome(), 11);
}

TEST(A_FilesConcurrency, TakingTheLockRemovesOnlyTheTempFilesCrashedWritesLeft) {
    fs::create_directories(DataFolder::Resolve("data"));
    const fs::path stale[] = {DataFolder::Resolve("prefs.json.tmp"),
                              DataFolder::Resolve("data/upd.dat.tmp.4242.7")};
    // The names differ from the stale ones only slightly: ".tmp" in the middle, no ".tmp" at all,
    // and ".tmp" followed by one number where a stale name has two.
    const fs::path kept[] = {DataFolder::Resolve("notes.tmp.txt"), DataFolder::Resolve("data/bdata1.dat"),
                             DataFolder::Resolve("data/x.tmp.12")};
    for (const fs::path& p : stale)
        std::ofstream(p) << "partial";
    for (const fs::path& p : kept)
        std::ofstream(p) << "keep";
    ASSERT_EQ(DataFolderLock::Acquire(), DataFolderLock::Outcome::Acquired);
    for (const fs::path& p : stale)
        EXPECT_FALSE(fs::exists(p)) << p;
    for (const fs::path& p : kept)
        EXPECT_TRUE(fs::exists(p)) << p;
    DataFolderLock::Release();
}

TEST(A_FilesConcurrency, AFailedFolderSyncIsReportedWithTheNewContentsInPlace) {
    const fs::path file = DataFolder::Resolve("upd.dat");
    Files::SetFolderSyncHookForTest([](const fs::path&) { return false; });
    std::string error;
    // False does not mean here that the old contents remain: the rename has already happened and
    // only the folder sync failed, which the message has to say.
    EXPECT_FALSE(Files::AtomicWrite(file, "new", &error));
    Files::SetFolderSyncHookForTest({});
    EXPECT_NE(error.find("in place"), std::string::npos) << error;
    EXPECT_EQ(Files::ReadAll(file), "new");
}

}  // namespace
