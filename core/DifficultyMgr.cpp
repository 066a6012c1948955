// The stored difficulties of the map and classic modes, and the difficulties' names.
#include "core/DifficultyMgr.h"

#include <array>
#include <exception>

#include <fmt/format.h>

#include "core/LevelMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/AsciiText.h"
#include "platform/Localization.h"
#include "progress/UserMgr.h"

namespace {

constexpr std::array<const char*, 6> kDifficultyNames = {"VERY_EASY", "EASY",      "NORMAL",
                                                         "HARD",      "VERY_HARD", "MASTER"};
// GetDifficultyName indexes the array with the enum's number, so it needs one entry for each value
// from 0 to MASTER (5), in enum order. This check catches a changed count, not two swapped names.
static_assert(kDifficultyNames.size() == static_cast<std::size_t>(DifficultyMgr::Difficulty::MASTER) + 1);

constexpr const char* kTag = "DifficultyMgr";

// Reading can write: a missing or unreadable key is stored again from progress, and reaching the
// first master level stores MASTER. GetDifficulty calls this inside its try block, so a failure
// here does not reach its callers.
DifficultyMgr::Difficulty GetMapDifficulty() {
    using Difficulty = DifficultyMgr::Difficulty;
    int stored = 0;
    if (!TavrinPrefs::TryGetIntSilent(DifficultyMgr::SP_DIFFICULTY_MAP, stored)) {
        // Missing or unreadable: repaired from the player's progress.
        TavrinPrefs::DeleteKey(DifficultyMgr::SP_DIFFICULTY_MAP);
        TavrinPrefs::Save();
        stored = static_cast<int>(UserMgr::GetMaxDifficultyUnlocked());
        TavrinPrefs::SetInt(DifficultyMgr::SP_DIFFICULTY_MAP, stored, true);
        Tavrin::LogD(kTag, fmt::format("Map difficulty fallback repaired from progress. stored={0} level={1}",
                                       stored, UserMgr::GetMaxLevelUnlocked()));
    }
    // A readable number outside 0 to 5, such as 7, is replaced only in the returned value; this
    // branch leaves the key as it is.
    if (!DifficultyMgr::IsValidDifficulty(stored))
        stored = static_cast<int>(UserMgr::GetMaxDifficultyUnlocked());
    // Checked last so that it wins over whatever was stored, including a lower difficulty set
    // through SetDifficulty: from that level on, the next read puts MASTER back.
    if (UserMgr::GetMaxLevelUnlocked() >= LevelMgr::FIRST_LEVEL_MASTER) {
        stored = static_cast<int>(Difficulty::MASTER);
        TavrinPrefs::SetInt(DifficultyMgr::SP_DIFFICULTY_MAP, stored, true);
    }
    return static_cast<Difficulty>(stored);
}

}  // namespace

DifficultyMgr::Difficulty DifficultyMgr::GetDifficulty(GameModeMgr::Mode gameMode) {
    try {
        switch (gameMode) {
            case GameModeMgr::Mode::MAP:
                return GetMapDifficulty();
            case GameModeMgr::Mode::CLASSIC: {
                // A missing key reads as 1 (EASY), and an out-of-range number such as 9 also gives
                // EASY, while a stored 0 stays VERY_EASY. Nothing is written back.
                const int stored = TavrinPrefs::GetInt(SP_DIFFICULTY_CLASSIC, 1);
                return IsValidDifficulty(stored) ? static_cast<Difficulty>(stored) : Difficulty::EASY;
            }
            default:
                return Difficulty::VERY_EASY;
        }
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
        return Difficulty::VERY_EASY;
    }
}

// The number is stored unchecked; the range check happens when GetDifficulty reads it. Modes for
// which GetPrefName has no key are ignored silently.
void DifficultyMgr::SetDifficulty(GameModeMgr::Mode gameMode, Difficulty difficulty) {
    if (const auto key = GetPrefName(gameMode))
        TavrinPrefs::SetInt(*key, static_cast<int>(difficulty), true);
}

void DifficultyMgr::ResetAllDifficulties() {
    TavrinPrefs::DeleteKey(SP_DIFFICULTY_CLASSIC);
    TavrinPrefs::DeleteKey(SP_DIFFICULTY_MAP);
}

// Only SetDifficulty here goes through this mapping. GetDifficulty and ResetAllDifficulties name
// the keys themselves, so a mode that gains a stored difficulty must be added in all three.
std::optional<std::string> DifficultyMgr::GetPrefName(GameModeMgr::Mode gameMode) {
    switch (gameMode) {
        case GameModeMgr::Mode::CLASSIC:
            return SP_DIFFICULTY_CLASSIC;
        case GameModeMgr::Mode::MAP:
            return SP_DIFFICULTY_MAP;
        default:
            return std::nullopt;
    }
}

// Lower-casing the name is enough for one-word names (HARD gives "hard"). The two names with an
// underscore need their own cases, or VERY_EASY would give "very_easy".
std::string DifficultyMgr::GetDifficultyToken(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::VERY_EASY:
            return "veryEasy";
        case Difficulty::VERY_HARD:
            return "veryHard";
        default:
            return platform::AsciiText::ToLower(GetDifficultyName(difficulty));
    }
}

std::string DifficultyMgr::GetDifficultyTranslation(Difficulty difficulty) {
    return platform::Localization::Translate("Dialog/GameMode/" + GetDifficultyToken(difficulty),
                                             platform::AsciiText::ToLower(GetDifficultyName(difficulty)));
}

std::string DifficultyMgr::GetDifficultyName(Difficulty difficulty) {
    const int value = static_cast<int>(difficulty);
    return IsValidDifficulty(value) ? kDifficultyNames[value] : std::to_string(value);
}
