// The puzzle builder: a mode, a difficulty and a level id give one stored puzzle, deciphered and relabelled
// with a digit table chosen by mode and level range, plus a few revealed cells on very easy levels.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"

class SudokuTokenizer {
  public:
    static constexpr int COUNT_OF_BASE_LEVELS = 400;
    static constexpr int MAX_LEVELS = 10000;
    static constexpr std::string_view tokens = "ABCDEFGHI";  // The nine stored symbols, in order.

    // Builds the puzzle at once. customMasterTokenID: 0 for none, 1 to 5 for a custom table (the map's
    // difficulty above VERY_EASY). Throws std::out_of_range for a level id outside 1 to MAX_LEVELS or a
    // table past its list; a token that does not decipher is reported and leaves the builder empty.
    SudokuTokenizer(GameModeMgr::Mode mode, DifficultyMgr::Difficulty difficulty, int levelID,
                    int customMasterTokenID);

    // The 81-character starting board and solution ("0" for an empty cell). Throw std::runtime_error
    // when the build failed, so that a caller never takes an empty board for a puzzle.
    const std::string& GetLevelInitialData() const;
    const std::string& GetLevelSolvedData() const;
    bool HasBoards() const { return !levelInitialData.empty() && !levelSolvedData.empty(); }

    int GetLevelTokenID() const { return levelTokenID; }  // The index into the store list.
    DifficultyMgr::Difficulty GetStoreDifficulty() const { return difficulty; }  // MASTER above 400.
    const std::vector<std::string>& GetLevelActiveTokens() const { return levelActiveTokens; }

    // Cells revealed on a very easy level: max(0, 11 - id) on the map, 10 in every other mode.
    static int GetVeryEasyRevealCount(GameModeMgr::Mode mode, int levelID);
    // The starting board with up to count more empty cells copied from the solution, at random.
    static std::string FillRandomZeros(const std::string& levelInitialData,
                                       const std::string& levelSolvedData, int count);
    // Replaces the k-th symbol of tokens by the k-th digit of the active table.
    std::string UnTokenizeData(const std::string& data) const;

    // The relabelling tables: nine digits, each followed by "|". Fixed, so a level always gives the same
    // digits.
    static const std::vector<std::string>& masterTokens();                  // 11 base tables.
    static const std::string& masterTokensDC();                             // Daily challenges.
    static const std::string& masterTokensEvent();                          // Events.
    static const std::vector<std::string>& masterTokensCustomDifficulty();  // 6; entry 0 never chosen.

    // Test seam: where tokens come from (difficulty, store index); an empty function restores the store.
    using TokenSource = std::function<std::string(DifficultyMgr::Difficulty, int)>;
    static void SetTokenSourceForTest(TokenSource source);

  private:
    void LoadBaseData();  // Picks the store index and the table; may change the difficulty to MASTER.
    [[noreturn]] void ThrowOutOfScope() const;

    std::vector<std::string> levelActiveTokens;  // The chosen table split at "|".
    std::string levelInitialData;                // Results, 81 characters "0" to "9".
    std::string levelSolvedData;
    std::vector<std::string> levelDataTokensEncripted;  // The token's two halves.
    GameModeMgr::Mode mode;
    DifficultyMgr::Difficulty difficulty;
    int levelID;
    int customMasterTokenID;
    int levelTokenID = 0;
};
