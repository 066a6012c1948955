// The free assists (a free hint, a free star) per game mode: each is free again after a cooldown that grows
// with every free use in a row and falls back to zero after a quiet period. Player state, kept in the
// preference store and saved at every change.
#pragma once

#include <array>
#include <cstdint>

#include "core/GameModeMgr.h"
#include "engine/Event.h"

class YozAssistMgr {
  public:
    enum class AssistType { RecoverStar = 0, Hint = 1 };

    static constexpr int MODE_COUNT = 5;  // One slot per GameModeMgr::Mode.
    using ModeState = std::array<int, MODE_COUNT>;

    static constexpr const char* SP_RECOVER_LAST_USE = "spus_yoz_ra01";
    static constexpr const char* SP_RECOVER_STREAK = "spus_yoz_ra02";
    static constexpr const char* SP_HINT_LAST_USE = "spus_yoz_ha01";
    static constexpr const char* SP_HINT_STREAK = "spus_yoz_ha02";

    static YozAssistMgr& Instance();  // Created on first use (loads the stored state), kept for the run.

    static constexpr std::array<int, 5> RECOVER_COOLDOWNS_STANDARD = {0, 30, 60, 90, 120};
    static constexpr std::array<int, 3> RECOVER_COOLDOWNS_EVENT = {0, 300, 600};
    static constexpr std::array<int, 4> HINT_COOLDOWNS_STANDARD = {0, 60, 120, 180};

    static bool IsSupported(AssistType type, GameModeMgr::Mode mode);
    bool IsFreeAvailable(AssistType type, GameModeMgr::Mode mode);
    // -1 when not supported, else the seconds until the assist is free again (0: free now).
    int GetRemainingSeconds(AssistType type, GameModeMgr::Mode mode);
    // Takes a free assist when one is available; false (and nothing changed) otherwise.
    bool TryConsumeFree(AssistType type, GameModeMgr::Mode mode);
    // The length of the cooldown now running; 0 when not supported.
    int GetCurrentCooldownSeconds(AssistType type, GameModeMgr::Mode mode);
    static int GetResetWindowSeconds(AssistType type, GameModeMgr::Mode mode);

    // Clears both assists of one mode and announces it; a mode outside 0 to 4 is ignored.
    void ResetMode(GameModeMgr::Mode mode);
    // Clears both assists of every mode and announces them for the stored game mode (the player reset).
    void ClearAll();
    // Announces both assist types for the stored game mode.
    void NotifyCurrentModeChanged();

    static inline engine::Event<AssistType, GameModeMgr::Mode> OnAssistStateChanged{
        "YozAssistMgr.OnAssistStateChanged"};

    // Unix seconds of the last free use (0 = none) and uses in a row, per mode.
    ModeState recoverLastUseByMode{};
    ModeState recoverStreakByMode{};
    ModeState hintLastUseByMode{};
    ModeState hintStreakByMode{};

    // Reloads the stored state (tests that change the store underneath).
    void ReloadForTest();

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    YozAssistMgr();
    struct Cooldowns {
        const int* values;
        int length;
    };
    static Cooldowns GetCooldowns(AssistType type, GameModeMgr::Mode mode);
    ModeState& GetStreakArray(AssistType type);
    ModeState& GetLastUseArray(AssistType type);
    static int ClampStreak(int streak, int length);
    static std::int64_t GetNowSeconds();
    void NormalizeState(AssistType type, GameModeMgr::Mode mode);
    void SaveState(AssistType type);
    static ModeState LoadIntArray(const char* key);  // Five zeros unless exactly five values are stored.
    static void SaveIntArray(const char* key, const ModeState& values);  // All zeros: the key is deleted.
};
