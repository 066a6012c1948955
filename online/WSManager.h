// The game-server client as the menus reach it: the throttle of each service and the user synchronisation.
// No transport is wired yet, so every call that passes the throttle ends at once as a call without a usable
// reply (code -1), announced through WSEvents, as a phone without network sees it. Run state only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/BasePersistentSingleton.h"

class WSManager : public BasePersistentSingleton<WSManager> {
  public:
    static constexpr std::int64_t WS_TIMEOUT = 60000;  // Ms a service stays blocked after it started.
    static constexpr int WS_HANDSHAKE = 0;             // "hs".
    static constexpr int WS_CREATE_USER = 1;           // "cu".
    static constexpr int WS_UPDATE_USER = 10;          // "uu".
    static constexpr int WS_COUNT = 16;

    // True when the service has not run in this process or last started more than 60000 ms ago.
    bool IsWebserviceReady(int index) const;
    void DoHandShake();
    // Without an account the handshake; with one the user update "uu".
    void DoUserSync();

  private:
    void Send(int index, const std::string& wsName);

    std::array<std::int64_t, WS_COUNT> webServicesLastRun{};
};
