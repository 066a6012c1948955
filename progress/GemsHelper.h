// Constants of the gem wallet and the previous version's coin mode.
#pragma once

class GemsHelper {
  public:
    GemsHelper() = delete;

    static constexpr int DEFAULT_GEMS = 3;
    static constexpr const char* SP_COINS_MODE = "kvxm_CM_001";  // Written only by the previous version.
    static constexpr int COIN_MODE_LEGACY = 0;
    static constexpr int COIN_MODE_V48 = 1;  // Read when the key is absent.

    static int GetMaxGems() { return 30; }
    static bool IsLegacyMode();  // The stored coin mode is COIN_MODE_LEGACY.
    static void ClearCoinMode();
};
