// Folder syncs that need not hold up the caller. After an atomic rename the new contents are what every
// later read finds, a killed process's next start included; the folder's sync only makes the rename itself
// survive a power cut (until it is done such a cut finds the old contents, whole). The same holds for a
// file appended to. A thread of its own does them, and requests for a path whose sync has not started yet
// are done once.
#pragma once

#include <cstdint>
#include <filesystem>

namespace platform {

class FolderSyncer {
  public:
    static void Request(const std::filesystem::path& folder);
    // The same for a file's data (a journal appended to inside a frame).
    static void RequestFile(const std::filesystem::path& file);
    // Waits until every sync requested so far is done; false when one failed since the last Flush (each
    // failure is also written to the log). The process's normal end flushes too.
    static bool Flush();
    // Syncs done so far (tests).
    static std::uint64_t DoneCount();
};

}  // namespace platform
