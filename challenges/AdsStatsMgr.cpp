// The wheel's hand-pick histories and odds tables.
#include "challenges/AdsStatsMgr.h"

#include <cstddef>
#include <stdexcept>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "progress/UserMgr.h"

namespace {

using Difficulty = DifficultyMgr::Difficulty;
using OddsRow = AdsStatsMgr::OddsRow;

// Index 0 is the row without favourite; index f the row of favourite f.
constexpr OddsRow kEasy[] = {{100, 100, 100, 100}};
// Each table's length sets which favourites it knows: this one has rows for 1 and 2, the master
// table for 1 to 5.
constexpr OddsRow kNormal[] = {{50, 100, 100, 100}, {40, 100, 100, 100}, {60, 100, 100, 100}};
constexpr OddsRow kHard[] = {{33, 66, 100, 100}, {15, 40, 100, 100}, {25, 40, 100, 100}, {60, 85, 100, 100}};
constexpr OddsRow kVeryHard[] = {
    {25, 50, 75, 100}, {10, 25, 45, 100}, {15, 25, 45, 100}, {55, 75, 85, 100}, {55, 75, 90, 100}};
constexpr OddsRow kMaster[] = {{20, 40, 60, 80}, {10, 25, 40, 60}, {15, 25, 40, 60},
                               {30, 45, 55, 70}, {40, 60, 75, 85}, {40, 60, 75, 90}};

template <std::size_t N>
OddsRow Pick(const OddsRow (&rows)[N], int favourite) {
    // A favourite without a row gets the neutral row 0. With three rows, favourite 3 falls back,
    // while the easy table has only row 0 to give.
    if (favourite < 1 || static_cast<std::size_t>(favourite) >= N)
        return rows[0];
    return rows[favourite];
}

}  // namespace

// The strict comparison gives a tie to the lower position, and all zeros give 0. Slot 5, the
// stored maximum difficulty, is compared too: {2, 0, 1, 0, 0, 2} gives 1, but {1, 0, 0, 0, 0, 2}
// gives 6, which Pick answers with row 0.
int AdsStatsMgr::FavouriteOf(const History& history) {
    int best = 0;
    int favourite = 0;
    for (std::size_t k = 0; k < history.size(); ++k) {
        if (history[k] > best) {
            best = history[k];
            favourite = static_cast<int>(k) + 1;
        }
    }
    return favourite;
}

AdsStatsMgr::OddsRow AdsStatsMgr::OddsFor(Difficulty enabledMaxDifficulty, int favourite) {
    switch (enabledMaxDifficulty) {
        case Difficulty::EASY:
            return Pick(kEasy, favourite);
        case Difficulty::NORMAL:
            return Pick(kNormal, favourite);
        case Difficulty::HARD:
            return Pick(kHard, favourite);
        case Difficulty::VERY_HARD:
            return Pick(kVeryHard, favourite);
        default:
            return Pick(kMaster, favourite);
    }
}

// Events have a history of their own; all other modes share one.
std::string AdsStatsMgr::GetRewardHistoryKey(GameModeMgr::Mode gameMode) {
    return gameMode == GameModeMgr::Mode::EVENT ? SP_REWARD_HISTORY_EVENT : SP_REWARD_HISTORY_DEFAULT;
}

AdsStatsMgr::History AdsStatsMgr::ParseHistory(const std::string& text) {
    History history{};
    std::size_t start = 0;
    for (std::size_t k = 0; k < history.size(); ++k) {
        const std::size_t end = text.find('|', start);
        // Each field but the last must be followed by a separator and the last must not, which
        // rejects both too few and too many fields.
        if ((k + 1 < history.size()) != (end != std::string::npos))
            throw std::invalid_argument("Invalid reward history: " + text);
        const std::string field =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::size_t used = 0;
        history[k] = std::stoi(field, &used);
        // std::stoi stops at the first character that isn't part of the number; comparing lengths
        // rejects a field such as "3x".
        if (used != field.size() || field.empty())
            throw std::invalid_argument("Invalid reward history: " + text);
        start = end + 1;
    }
    return history;
}

std::string AdsStatsMgr::FormatHistory(const History& history) {
    std::string text;
    for (std::size_t k = 0; k < history.size(); ++k) {
        if (k > 0)
            text += '|';
        text += std::to_string(history[k]);
    }
    return text;
}

// The counts belong to the maximum difficulty stored in slot 5. When the player's maximum has
// changed they restart at zero and are saved, so this read can write. Damaged text throws, so
// callers need a try block.
AdsStatsMgr::History AdsStatsMgr::GetRewardHistory(GameModeMgr::Mode gameMode) {
    const std::string key = GetRewardHistoryKey(gameMode);
    History history = ParseHistory(TavrinPrefs::GetString(key, DEFAULT_HISTORY));
    const int maxDifficulty = static_cast<int>(UserMgr::GetMaxDifficultyUnlocked());
    if (history[5] != maxDifficulty) {
        history = {0, 0, 0, 0, 0, maxDifficulty};
        TavrinPrefs::SetString(key, FormatHistory(history), true);
    }
    return history;
}

AdsStatsMgr::OddsRow AdsStatsMgr::GetWheelRewardProbability(GameModeMgr::Mode gameMode,
                                                            Difficulty enabledMaxDifficulty) {
    int favourite = 0;
    try {
        favourite = FavouriteOf(GetRewardHistory(gameMode));
    } catch (const std::exception& e) {
        // After a failure the favourite is still 0, so the wheel gets the neutral row rather than
        // no odds.
        Tavrin::HandleException(e);
    }
    return OddsFor(enabledMaxDifficulty, favourite);
}

void AdsStatsMgr::UpdateWheelRewardHistory(GameModeMgr::Mode gameMode, int difficulty) {
    try {
        // Difficulty 3 counts in slot 2. The limit of 5 keeps a pick from raising slot 5, which
        // holds the maximum difficulty.
        if (difficulty < 1 || difficulty > 5)
            throw std::out_of_range("Invalid hand-picked difficulty: " + std::to_string(difficulty));
        History history = GetRewardHistory(gameMode);
        ++history[static_cast<std::size_t>(difficulty - 1)];
        TavrinPrefs::SetString(GetRewardHistoryKey(gameMode), FormatHistory(history), true);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
    }
}
