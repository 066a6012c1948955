// The wallet's constants and the legacy coin mode the previous version of the app wrote.
#pragma once

class GemsHelper {
  public:
    GemsHelper() = delete;

    static constexpr int DEFAULT_GEMS = 3;                       // A new player's balance.
    static constexpr int MAX_GEMS = 30;                          // No gain takes the balance above this.
    static constexpr const char* SP_COINS_MODE = "kvxm_CM_001";  // Written only by the previous version.
    static constexpr int COIN_MODE_LEGACY = 0;
    static constexpr int COIN_MODE_V48 = 1;  // What an absent mode reads as.

    static int GetMaxGems() { return MAX_GEMS; }
    static bool IsLegacyMode();
    static void ClearCoinMode();  // Does not save.
};
