// The current way of play and the play button's mode in preferences.
#include "core/GameModeMgr.h"

#include <array>
#include <stdexcept>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"

namespace {

constexpr std::array<const char*, 5> kModeNames = {"ALL", "MAP", "CLASSIC", "DAILY_CHALLENGE", "EVENT"};
// GetModeName indexes by the mode's number, so the names must follow the enum's order; only their
// count is checked here.
static_assert(kModeNames.size() == static_cast<std::size_t>(GameModeMgr::Mode::EVENT) + 1);

constexpr int kDefaultMode = static_cast<int>(GameModeMgr::Mode::MAP);

}  // namespace

// Both getters come through here. A missing key quietly reads as MAP and is not written. An
// invalid number is reported without being thrown, so the caller still gets MAP, and with the key
// deleted the next read takes the quiet path.
GameModeMgr::Mode GameModeMgr::ReadStoredMode(const char* key) {
    const int value = TavrinPrefs::GetInt(key, kDefaultMode);
    if (IsValidMode(value))
        return static_cast<Mode>(value);
    // A stored number that is no mode would fail every launch: report it once and start over from MAP.
    Tavrin::HandleException(std::out_of_range("Invalid game mode value: " + std::to_string(value)),
                            std::string("Invalid stored game mode, key: ") + key);
    TavrinPrefs::DeleteKey(key);
    TavrinPrefs::Save();
    return static_cast<Mode>(kDefaultMode);
}

GameModeMgr::Mode GameModeMgr::GetGameMode() {
    return ReadStoredMode(SP_GAME_MODE);
}

// Stores any mode unchecked, unlike SetPlayButtonMode.
void GameModeMgr::SetGameMode(Mode newMode) {
    TavrinPrefs::SetInt(SP_GAME_MODE, static_cast<int>(newMode), true);
    Tavrin::LogD("GameMode", "Game mode set to " + GetModeName(newMode));
}

GameModeMgr::Mode GameModeMgr::GetPlayButtonMode() {
    return ReadStoredMode(SP_PLAY_BUTTON_MODE);
}

void GameModeMgr::SetPlayButtonMode(Mode newMode) {
    // Other modes, such as EVENT, are ignored, and the button keeps the mode stored before.
    if (newMode != Mode::MAP && newMode != Mode::CLASSIC)
        return;
    TavrinPrefs::SetInt(SP_PLAY_BUTTON_MODE, static_cast<int>(newMode), true);
}

std::string GameModeMgr::GetModeName(Mode mode) {
    const int value = static_cast<int>(mode);
    return IsValidMode(value) ? kModeNames[value] : std::to_string(value);
}
