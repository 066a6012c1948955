// The synchronisation scheduler's start-up gate.
#include "online/SessionSyncManager.h"

#include "core/RunState.h"

void SessionSyncManager::MarkMigrationCompleted() {
    waitingForMigration = false;
}

bool SessionSyncManager::IsWaitingForMigration() {
    return waitingForMigration;
}

void SessionSyncManager::ResetForTest() {
    waitingForMigration = true;
}

namespace {
const bool kRunStateRegistered = RunState::Register(&SessionSyncManager::ResetForTest);
}  // namespace
