// Drains the platform's main-thread queue once per frame, so work posted from other threads (SDK
// callbacks) reaches the game on the main thread.
#pragma once

class MainThreadPump {
  public:
    // Registers the per-frame drain once; run by a start-up hook (and by tests that step frames alone).
    static void EnsureRegistered();
};
