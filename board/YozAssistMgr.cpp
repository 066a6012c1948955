// The free assists: cooldowns, taking one, and their stored state.
#include "board/YozAssistMgr.h"

#include <memory>

#include <algorithm>
#include <vector>

#include "core/RunState.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "platform/Clock.h"

namespace {

// Decides when a free assist may be taken and remembers its use. Per assist type and mode it keeps
// two numbers, the last use and the streak; the streak picks a cooldown from a table and the last
// use tells how much of it has passed. Queries first pass through NormalizeState, which drops a
// streak after a quiet period, so even a read can save and raise the event. Changes are stored
// before listeners are told.
std::unique_ptr<YozAssistMgr>& YozAssistMgrSlot() {
    static std::unique_ptr<YozAssistMgr> slot;
    return slot;
}

}  // namespace

// The reference stays valid until ResetForTest destroys the object; the next call then loads the
// stored state again.
YozAssistMgr& YozAssistMgr::Instance() {
    std::unique_ptr<YozAssistMgr>& slot = YozAssistMgrSlot();
    if (!slot)
        slot.reset(new YozAssistMgr());
    return *slot;
}

void YozAssistMgr::ResetForTest() {
    YozAssistMgrSlot().reset();
}

YozAssistMgr::YozAssistMgr()
    : recoverLastUseByMode(LoadIntArray(SP_RECOVER_LAST_USE)),
      recoverStreakByMode(LoadIntArray(SP_RECOVER_STREAK)),
      hintLastUseByMode(LoadIntArray(SP_HINT_LAST_USE)),
      hintStreakByMode(LoadIntArray(SP_HINT_STREAK)) {}

void YozAssistMgr::ReloadForTest() {
    recoverLastUseByMode = LoadIntArray(SP_RECOVER_LAST_USE);
    recoverStreakByMode = LoadIntArray(SP_RECOVER_STREAK);
    hintLastUseByMode = LoadIntArray(SP_HINT_LAST_USE);
    hintStreakByMode = LoadIntArray(SP_HINT_STREAK);
}

// The public queries test this before using the mode as an array index, so an out-of-range mode
// must fail here. Hints are not offered in events, while star recovery is.
bool YozAssistMgr::IsSupported(AssistType type, GameModeMgr::Mode mode) {
    using M = GameModeMgr::Mode;
    if (!GameModeMgr::IsValidMode(static_cast<int>(mode)))
        return false;
    if (type == AssistType::Hint)
        return mode == M::MAP || mode == M::CLASSIC || mode == M::DAILY_CHALLENGE;
    if (type == AssistType::RecoverStar)
        return mode == M::MAP || mode == M::CLASSIC || mode == M::DAILY_CHALLENGE || mode == M::EVENT;
    return false;
}

// Each window must stay longer than the longest cooldown of its table (900 against 180, 1800
// against 600, 600 against 120). Otherwise NormalizeState would clear the streak and end a wait
// early.
int YozAssistMgr::GetResetWindowSeconds(AssistType type, GameModeMgr::Mode mode) {
    if (type == AssistType::Hint)
        return 900;
    return mode == GameModeMgr::Mode::EVENT ? 1800 : 600;
}

YozAssistMgr::Cooldowns YozAssistMgr::GetCooldowns(AssistType type, GameModeMgr::Mode mode) {
    if (type == AssistType::Hint)
        return {HINT_COOLDOWNS_STANDARD.data(), static_cast<int>(HINT_COOLDOWNS_STANDARD.size())};
    if (mode == GameModeMgr::Mode::EVENT)
        return {RECOVER_COOLDOWNS_EVENT.data(), static_cast<int>(RECOVER_COOLDOWNS_EVENT.size())};
    return {RECOVER_COOLDOWNS_STANDARD.data(), static_cast<int>(RECOVER_COOLDOWNS_STANDARD.size())};
}

YozAssistMgr::ModeState& YozAssistMgr::GetStreakArray(AssistType type) {
    return type == AssistType::Hint ? hintStreakByMode : recoverStreakByMode;
}

YozAssistMgr::ModeState& YozAssistMgr::GetLastUseArray(AssistType type) {
    return type == AssistType::Hint ? hintLastUseByMode : recoverLastUseByMode;
}

// Keeps a stored streak that is negative or beyond the table from indexing outside it.
int YozAssistMgr::ClampStreak(int streak, int length) {
    return std::clamp(streak, 0, std::max(0, length - 1));
}

std::int64_t YozAssistMgr::GetNowSeconds() {
    return platform::DeviceClock::NowUtcMs() / 1000;
}

// Expects a mode that is already checked, since it indexes the arrays directly.
void YozAssistMgr::NormalizeState(AssistType type, GameModeMgr::Mode mode) {
    const int slot = static_cast<int>(mode);
    int& streak = GetStreakArray(type)[static_cast<std::size_t>(slot)];
    int& lastUse = GetLastUseArray(type)[static_cast<std::size_t>(slot)];
    const int s = std::min(streak, GetCooldowns(type, mode).length - 1);
    if (s <= 0 && lastUse == 0)
        return;
    // Last use and streak only make sense together, so half a pair is cleared. No event is raised:
    // the first cooldown is 0 and a missing last use lies far in the past, so the assist counted
    // as free already.
    if (s <= 0 || lastUse <= 0) {
        streak = 0;
        lastUse = 0;
        SaveState(type);
        return;
    }
    if (GetNowSeconds() - lastUse >= GetResetWindowSeconds(type, mode)) {
        streak = 0;
        lastUse = 0;
        SaveState(type);
        // Raised after both values are zero and saved. A listener that queries again then leaves
        // at the first test above instead of coming back here.
        OnAssistStateChanged.Raise(type, mode);
    }
}

// For star recovery outside events, a streak of 1 selects 30 seconds; if the last use was 12
// seconds ago, 18 remain.
int YozAssistMgr::GetRemainingSeconds(AssistType type, GameModeMgr::Mode mode) {
    if (!IsSupported(type, mode))
        return -1;
    NormalizeState(type, mode);
    const auto slot = static_cast<std::size_t>(mode);
    const Cooldowns table = GetCooldowns(type, mode);
    const int cooldown = table.values[ClampStreak(GetStreakArray(type)[slot], table.length)];
    if (cooldown < 1)
        return 0;
    // A device clock set back before the last use counts as the cooldown's start, so the wait never
    // grows beyond the cooldown.
    const std::int64_t elapsed = std::max<std::int64_t>(0, GetNowSeconds() - GetLastUseArray(type)[slot]);
    return elapsed < cooldown ? static_cast<int>(cooldown - elapsed) : 0;
}

bool YozAssistMgr::IsFreeAvailable(AssistType type, GameModeMgr::Mode mode) {
    return IsSupported(type, mode) && GetRemainingSeconds(type, mode) == 0;
}

// The availability test also normalizes, so after a quiet period the streak restarts from 0 before
// it is raised here. Star recoveries in a row outside events are followed by waits of 30, 60, 90
// and 120 seconds, and then 120 each time because the streak stops at the last table index.
bool YozAssistMgr::TryConsumeFree(AssistType type, GameModeMgr::Mode mode) {
    if (!IsFreeAvailable(type, mode))
        return false;
    const auto slot = static_cast<std::size_t>(mode);
    const Cooldowns table = GetCooldowns(type, mode);
    GetLastUseArray(type)[slot] = static_cast<int>(GetNowSeconds());
    GetStreakArray(type)[slot] = std::min(GetStreakArray(type)[slot] + 1, table.length - 1);
    SaveState(type);
    OnAssistStateChanged.Raise(type, mode);
    return true;
}

// Gives the full length, not what is left, and keeps giving it after the wait is over until the
// streak changes or is cleared.
int YozAssistMgr::GetCurrentCooldownSeconds(AssistType type, GameModeMgr::Mode mode) {
    if (!IsSupported(type, mode))
        return 0;
    NormalizeState(type, mode);
    const Cooldowns table = GetCooldowns(type, mode);
    return table.values[ClampStreak(GetStreakArray(type)[static_cast<std::size_t>(mode)], table.length)];
}

// All four values are cleared and saved before the first event, so a listener to either one sees
// both assists reset.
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

// The two lists are written one after the other. If only the last use of a first free assist gets
// stored, NormalizeState clears it later.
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
        // Copied only at the exact length, so a list is taken whole or not at all.
        if (values && values->size() == state.size())
            std::copy(values->begin(), values->end(), state.begin());
    } catch (...) {
        // A damaged list loads as five zeros.
    }
    return state;
}

void YozAssistMgr::SaveIntArray(const char* key, const ModeState& values) {
    // LoadIntArray turns a missing key back into zeros, so nothing is lost by deleting it.
    if (std::all_of(values.begin(), values.end(), [](int v) { return v == 0; })) {
        TavrinPrefs::DeleteKey(key);
        TavrinPrefs::Save();
        return;
    }
    TavrinPrefs::SetString(
        key, TavrinTools::ArrayInt2String(std::vector<int>(values.begin(), values.end()), '|'), true);
}

namespace {
// The constant exists for its initializer, which hands over the function's address at program
// start without creating the manager.
const bool kRunStateRegistered = RunState::Register(&YozAssistMgr::ResetForTest);
}  // namespace
