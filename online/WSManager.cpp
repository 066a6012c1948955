// The game-server client's throttle and the user synchronisation's choice of service.
#include "online/WSManager.h"

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "online/WSEvents.h"

namespace {
// The player's account id as the player record stores it ("sp_us002", 0 = none).
int StoredAccountId() {
    return TavrinPrefs::GetInt("sp_us002", 0);
}
}  // namespace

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
    if (StoredAccountId() <= 0) {
        DoHandShake();
        return;
    }
    if (IsWebserviceReady(WS_UPDATE_USER))
        Send(WS_UPDATE_USER, "uu");
}

void WSManager::Send(int index, const std::string& wsName) {
    auto& slot = webServicesLastRun[static_cast<std::size_t>(index)];
    slot = TavrinTools::GetNowMillis();
    Tavrin::LogD("WS", "No game-server transport; " + wsName + " ends without a reply.");
    // The reply handler's first step frees the slot; then the outcome is announced.
    slot = 0;
    WSEvents::WebserviceCallbackFinished_Method(wsName, -1);
}
