// The progress post's checks.
#include "online/WSManager.h"

#include "progress/UserMgr.h"

WSManager& WSManager::Instance() {
    static WSManager instance;
    return instance;
}

void WSManager::DoGameProgressSync() {
    if (UserMgr::GetUserGameID() <= 0)
        return;
    if (UserMgr::GetRange2Sync()[1] <= 0)
        return;
    if (gameProgressSyncHookForTest)
        gameProgressSyncHookForTest();
}
