// The lock on the data folder, held for the whole run, so two copies of the game never write one folder.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

class DataFolderLock {
  public:
    enum class Outcome { Acquired, HeldByAnother, Failed };

    static constexpr const char* kLockFileName = "pexla.lock";
    static constexpr const char* kHeldMessage = "pexla is already running with this data folder";

    // Called by main() once the data folder is known: takes the lock on DataFolder::Root() and, once held,
    // removes the temp files crashed writes left there. HeldByAnother when another process holds it;
    // Failed (with *error) when the lock file cannot be made. Acquiring again while held does nothing.
    static Outcome Acquire(std::string* error = nullptr);
    // Lets go (tests; the process's exit does it otherwise).
    static void Release();
    static bool IsHeld();
};

}  // namespace platform
