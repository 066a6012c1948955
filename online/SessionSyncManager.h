// The synchronisation scheduler's start-up gate: nothing goes to the game server until the start-up
// migration has finished (or failed), so no reply merges into data the migration is still moving.
// Run state only (one flag for the process).
#pragma once

class SessionSyncManager {
  public:
    SessionSyncManager() = delete;

    // Called by the splash right after the migration chain, also after a failed one.
    static void MarkMigrationCompleted();
    // True from the first use of the class until MarkMigrationCompleted.
    static bool IsWaitingForMigration();
    static void ResetForTest();

  private:
    static inline bool waitingForMigration = true;
};
