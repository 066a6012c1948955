// The game-server client's checks, its throttle and the user synchronisation's choice of service.
#include "online/WSManager.h"

#include <memory>

#include "challenges/UserDCMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinTools.h"
#include "online/WSEvents.h"
#include "progress/UserMgr.h"

namespace {

std::unique_ptr<WSManager>& WSManagerSlot() {
    static std::unique_ptr<WSManager> slot;
    return slot;
}

}  // namespace

WSManager& WSManager::Instance() {
    std::unique_ptr<WSManager>& slot = WSManagerSlot();
    if (!slot)
        slot.reset(new WSManager());
    return *slot;
}

void WSManager::ResetForTest() {
    WSManagerSlot().reset();
}

bool WSManager::IsWebserviceReady(int index) const {
    if (index < 0 || index >= WS_COUNT)
        return false;
    const std::int64_t last = webServicesLastRun[static_cast<std::size_t>(index)];
    return last == 0 || TavrinTools::GetNowMillis() - last > WS_TIMEOUT;
}

void WSManager::DoHandShake() {
    if (IsWebserviceReady(WS_HANDSHAKE))
        Send(WS_HANDSHAKE, "hs");
}

void WSManager::DoUserSync() {
    if (UserMgr::GetUserGameID() <= 0) {
        DoHandShake();
        return;
    }
    if (IsWebserviceReady(WS_UPDATE_USER))
        Send(WS_UPDATE_USER, "uu");
}

void WSManager::DoGameProgressSync() {
    if (UserMgr::GetUserGameID() <= 0)
        return;
    if (UserMgr::GetRange2Sync()[1] <= 0)
        return;
    if (gameProgressSyncHookForTest)
        gameProgressSyncHookForTest();
}

void WSManager::DoDailyChallengeSync() {
    if (UserMgr::GetUserGameID() <= 0 || !UserDCMgr::HasDCtoSync())
        return;
    if (!IsWebserviceReady(WS_UPDATE_DAILY_CHALLENGE))
        return;
    Send(WS_UPDATE_DAILY_CHALLENGE, "udc");
}

void WSManager::Send(int index, const std::string& wsName) {
    auto& slot = webServicesLastRun[static_cast<std::size_t>(index)];
    slot = TavrinTools::GetNowMillis();
    Tavrin::LogD("WS", "No game-server transport; " + wsName + " ends without a reply.");
    // The reply handler's first step frees the slot; then the outcome is announced.
    slot = 0;
    WSEvents::WebserviceCallbackFinished_Method(wsName, -1);
}

namespace {
const bool kRunStateRegistered = RunState::Register(&WSManager::ResetForTest);
}  // namespace
