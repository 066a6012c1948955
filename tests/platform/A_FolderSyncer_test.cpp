// A save inside a frame leaves its folder's sync to a thread of its own: the new contents are in place when
// the write returns, the sync follows, and a failed one is reported by the next flush.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "platform/FolderSyncer.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::Files;
using platform::FolderSyncer;

TEST(A_FolderSyncer, TheNewContentsAreInPlaceAndTheFolderIsSyncedAfterwards) {
    const fs::path file = DataFolder::Resolve("later.json");
    std::mutex mutex;
    std::vector<fs::path> synced;
    std::atomic<bool> release{false};
    Files::SetFolderSyncHookForTest([&](const fs::path& folder) {
        while (!release.load())
            std::this_thread::yield();  // Holds the sync back: the write must not wait for it.
        std::lock_guard<std::mutex> lock(mutex);
        synced.push_back(folder);
        return true;
    });
    std::string error;
    ASSERT_TRUE(Files::AtomicWriteSyncingFolderLater(file, "one", &error)) << error;
    EXPECT_EQ(Files::ReadAll(file), "one");  // What a kill now would find.
    ASSERT_TRUE(Files::AtomicWriteSyncingFolderLater(file, "two", &error)) << error;
    EXPECT_EQ(Files::ReadAll(file), "two");
    release = true;
    EXPECT_TRUE(FolderSyncer::Flush());
    Files::SetFolderSyncHookForTest({});
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_FALSE(synced.empty());
    ASSERT_LE(synced.size(), 2u);  // The second request may join the first one's wait.
    for (const fs::path& folder : synced)
        EXPECT_EQ(folder, file.parent_path());
}

TEST(A_FolderSyncer, AFailedLaterSyncIsReportedByTheNextFlushOnce) {
    const fs::path file = DataFolder::Resolve("later.json");
    Files::SetFolderSyncHookForTest([](const fs::path&) { return false; });
    ASSERT_TRUE(Files::AtomicWriteSyncingFolderLater(file, "new"));
    EXPECT_FALSE(FolderSyncer::Flush());
    Files::SetFolderSyncHookForTest({});
    EXPECT_EQ(Files::ReadAll(file), "new");
    EXPECT_TRUE(FolderSyncer::Flush());
}

}  // namespace
