// Advances the platform's HTTP transfers once per frame, so that their callbacks run on the main thread.
#pragma once

class HttpPump {
  public:
    // Registers the per-frame poll once; run by a start-up hook and by anything that starts a transfer
    // outside a normal app start (tests that drive components directly).
    static void EnsureRegistered();
};
