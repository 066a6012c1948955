// The free assists (a free hint, a free star) per game mode. For now only their stored state and the reset
// when a game starts or restarts and the player reset; the cooldowns and taking an assist come with the
// board.
#pragma once

#include <array>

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

  private:
    YozAssistMgr();
    void SaveState(AssistType type);
    static ModeState LoadIntArray(const char* key);  // Five zeros unless exactly five values are stored.
    static void SaveIntArray(const char* key, const ModeState& values);  // All zeros: the key is deleted.
};
