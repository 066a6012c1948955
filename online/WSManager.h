// The game-server client. What stands so far: the progress post's entry point that a won map level calls,
// with its preconditions; the throttle of each service; the handshake and the user synchronisation's choice
// of service. No transport is wired yet: a progress post that passes its checks is not sent (the range
// stays for the next one), and a handshake or user post that passes the throttle ends at once as a call
// without a usable reply (code -1, announced through WSEvents), as a phone without network sees it.
// Run state only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class WSManager {
  public:
    static constexpr std::int64_t WS_TIMEOUT = 60000;    // Ms a service stays blocked after it started.
    static constexpr int WS_HANDSHAKE = 0;               // "hs".
    static constexpr int WS_UPDATE_DAILY_CHALLENGE = 6;  // "udc".
    static constexpr int WS_UPDATE_USER = 10;            // "uu".
    static constexpr int WS_COUNT = 16;

    static WSManager& Instance();

    // True when the service has not run in this process or last started more than 60000 ms ago.
    bool IsWebserviceReady(int index) const;
    void DoHandShake();
    // Without an account the handshake; with one the user update "uu".
    void DoUserSync();

    // The progress post "up": nothing without an account, or without a range of levels to upload. With
    // no transport yet, a post that passes these checks is not sent; the range stays for the next one.
    void DoGameProgressSync();
    // The daily-challenge post "udc": nothing without an account or without month data to upload, nor
    // while the service is throttled.
    void DoDailyChallengeSync();

    // Test seam: called for each progress post that passed its checks.
    static inline std::function<void()> gameProgressSyncHookForTest;
    static void ResetForTest();  // A fresh launch in the same process: the throttle slots are forgotten.

  private:
    WSManager() = default;
    void Send(int index, const std::string& wsName);

    std::array<std::int64_t, WS_COUNT> webServicesLastRun{};
};
