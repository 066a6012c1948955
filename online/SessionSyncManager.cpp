// The synchronisation scheduler's start-up gate.
#include "online/SessionSyncManager.h"

void SessionSyncManager::MarkMigrationCompleted() {
    waitingForMigration = false;
}

bool SessionSyncManager::IsWaitingForMigration() {
    return waitingForMigration;
}

void SessionSyncManager::ResetForTest() {
    waitingForMigration = true;
}
