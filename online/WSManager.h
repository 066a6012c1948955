// The game-server client. For now the progress post's entry point that a won map level calls, with its
// preconditions; the transport, the other services and the reply handlers come with the client.
#pragma once

#include <functional>

class WSManager {
  public:
    static WSManager& Instance();

    // The progress post "up": nothing without an account, or without a range of levels to upload. With
    // no transport yet, a post that passes these checks is not sent; the range stays for the next one.
    void DoGameProgressSync();

    // Test seam: called for each progress post that passed its checks.
    static inline std::function<void()> gameProgressSyncHookForTest;

  private:
    WSManager() = default;
};
