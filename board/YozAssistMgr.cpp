// The free assists' stored state.
#include "board/YozAssistMgr.h"

#include <algorithm>
#include <vector>

#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"

YozAssistMgr& YozAssistMgr::Instance() {
    static YozAssistMgr instance;
    return instance;
}

YozAssistMgr::YozAssistMgr()
    : recoverLastUseByMode(LoadIntArray(SP_RECOVER_LAST_USE)),
      recoverStreakByMode(LoadIntArray(SP_RECOVER_STREAK)),
      hintLastUseByMode(LoadIntArray(SP_HINT_LAST_USE)),
      hintStreakByMode(LoadIntArray(SP_HINT_STREAK)) {}

void YozAssistMgr::ResetMode(GameModeMgr::Mode mode) {
    const int slot = static_cast<int>(mode);
    if (!GameModeMgr::IsValidMode(slot))
        return;
    recoverLastUseByMode[slot] = 0;
    recoverStreakByMode[slot] = 0;
    hintLastUseByMode[slot] = 0;
    hintStreakByMode[slot] = 0;
    SaveState(AssistType::RecoverStar);
    SaveState(AssistType::Hint);
    OnAssistStateChanged.Raise(AssistType::RecoverStar, mode);
    OnAssistStateChanged.Raise(AssistType::Hint, mode);
}

void YozAssistMgr::ClearAll() {
    recoverLastUseByMode.fill(0);
    recoverStreakByMode.fill(0);
    hintLastUseByMode.fill(0);
    hintStreakByMode.fill(0);
    SaveState(AssistType::RecoverStar);
    SaveState(AssistType::Hint);
    NotifyCurrentModeChanged();
}

void YozAssistMgr::NotifyCurrentModeChanged() {
    const GameModeMgr::Mode mode = GameModeMgr::GetGameMode();
    OnAssistStateChanged.Raise(AssistType::RecoverStar, mode);
    OnAssistStateChanged.Raise(AssistType::Hint, mode);
}

void YozAssistMgr::SaveState(AssistType type) {
    if (type == AssistType::RecoverStar) {
        SaveIntArray(SP_RECOVER_LAST_USE, recoverLastUseByMode);
        SaveIntArray(SP_RECOVER_STREAK, recoverStreakByMode);
    } else {
        SaveIntArray(SP_HINT_LAST_USE, hintLastUseByMode);
        SaveIntArray(SP_HINT_STREAK, hintStreakByMode);
    }
}

YozAssistMgr::ModeState YozAssistMgr::LoadIntArray(const char* key) {
    ModeState state{};
    try {
        const auto values = TavrinTools::String2ArrayInt(TavrinPrefs::GetString(key, ""), '|');
        if (values && values->size() == state.size())
            std::copy(values->begin(), values->end(), state.begin());
    } catch (...) {
        // A damaged list loads as five zeros.
    }
    return state;
}

void YozAssistMgr::SaveIntArray(const char* key, const ModeState& values) {
    if (std::all_of(values.begin(), values.end(), [](int v) { return v == 0; })) {
        TavrinPrefs::DeleteKey(key);
        TavrinPrefs::Save();
        return;
    }
    TavrinPrefs::SetString(
        key, TavrinTools::ArrayInt2String(std::vector<int>(values.begin(), values.end()), '|'), true);
}
