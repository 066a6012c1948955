// The puzzle builder over the enciphered puzzle store.
#include "core/SudokuTokenizer.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "core/CryptoMgr.h"
#include "core/RunState.h"
#include "core/Sudoku_Tokens.h"
#include "core/Tavrin.h"
#include "core/TavrinTools.h"
#include "platform/Random.h"

namespace {

// Builds one puzzle inside the constructor: it picks a store index and a digit table, reads the
// token, deciphers its two halves and swaps the stored letters for digits. The letters pass
// through unchanged tables, so only the revealed cells of very easy levels vary between builds.
// Range errors escape to the caller, whereas a failure in reading or deciphering is reported and
// leaves both boards empty, which HasBoards and the board getters detect.
constexpr std::size_t kCells = 81;

// A function-local static exists from its first use, whatever the order of static initialisation.
// The reference lets the test setter and the run reset assign to the same function object.
SudokuTokenizer::TokenSource& TokenSourceOverride() {
    static SudokuTokenizer::TokenSource source;
    return source;
}

std::string ReadToken(DifficultyMgr::Difficulty difficulty, int index) {
    if (const auto& source = TokenSourceOverride())
        return source(difficulty, index);
    return std::string(Sudoku_Tokens::GetToken(difficulty, index));
}

template <class Tables>
std::vector<std::string> ToStrings(const Tables& tables) {
    std::vector<std::string> out;
    for (const auto& table : tables)
        out.emplace_back(table);
    return out;
}

// Tests set their own tokens; a fresh launch reads the store again.
const bool kRunStateRegistered = RunState::Register([] { TokenSourceOverride() = nullptr; });

}  // namespace

// Converted on the first call and kept for the process, so LoadBaseData can hold a pointer into
// it.
const std::vector<std::string>& SudokuTokenizer::masterTokens() {
    static const std::vector<std::string> tables = ToStrings(Sudoku_Tokens::kMasterTokens);
    return tables;
}

const std::string& SudokuTokenizer::masterTokensDC() {
    static const std::string table(Sudoku_Tokens::kMasterTokensDC);
    return table;
}

const std::string& SudokuTokenizer::masterTokensEvent() {
    static const std::string table(Sudoku_Tokens::kMasterTokensEvent);
    return table;
}

const std::vector<std::string>& SudokuTokenizer::masterTokensCustomDifficulty() {
    static const std::vector<std::string> tables = ToStrings(Sudoku_Tokens::kMasterTokensCustomDifficulty);
    return tables;
}

// Must be called before a tokenizer is constructed, since the constructor reads its token at once.
void SudokuTokenizer::SetTokenSourceForTest(TokenSource source) {
    TokenSourceOverride() = std::move(source);
}

SudokuTokenizer::SudokuTokenizer(GameModeMgr::Mode mode, DifficultyMgr::Difficulty difficulty, int levelID,
                                 int customMasterTokenID)
    : mode(mode), difficulty(difficulty), levelID(levelID), customMasterTokenID(customMasterTokenID) {
    if (levelID < 1 || levelID > MAX_LEVELS)
        ThrowOutOfScope();
    // LoadBaseData may turn the member into MASTER, so the reveal step below tests the difficulty
    // asked for while the store read uses this->difficulty. A very easy request for level 401
    // outside the map reads a master token and still reveals 10 cells.
    const DifficultyMgr::Difficulty requestedDifficulty = difficulty;
    LoadBaseData();

    // Declared outside the try block so that the handler can pass the token to the report.
    std::string token;
    try {
        token = ReadToken(this->difficulty, levelTokenID);
        const std::vector<std::string_view> halves = TavrinTools::SplitKeepingEmpty(token, '|');
        levelDataTokensEncripted.assign(halves.begin(), halves.end());
        if (levelDataTokensEncripted.size() < 2) {
            throw std::runtime_error("Puzzle token without two halves (level " + std::to_string(levelID) +
                                     ")");
        }
        const CryptoMgr& crypto = CryptoMgr::Instance();
        std::string initial = UnTokenizeData(crypto.Decrypt(levelDataTokensEncripted[0]));
        std::string solved = UnTokenizeData(crypto.Decrypt(levelDataTokensEncripted[1]));
        // Runs after relabelling, because the revealed cells are copied as digits from the
        // finished solution.
        if (requestedDifficulty == DifficultyMgr::Difficulty::VERY_EASY) {
            const int count = GetVeryEasyRevealCount(mode, levelID);
            if (count > 0)
                initial = FillRandomZeros(initial, solved, count);
        }
        // Set together, so a failure on the way leaves no half-built puzzle behind.
        levelInitialData = std::move(initial);
        levelSolvedData = std::move(solved);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), token);
    }
}

// Names the member difficulty, so an error raised after LoadBaseData has switched it says MASTER,
// not the requested value.
void SudokuTokenizer::ThrowOutOfScope() const {
    throw std::out_of_range("Level out of scope (" + std::to_string(levelID) +
                            ") mode:" + GameModeMgr::GetModeName(mode) +
                            " difficulty:" + DifficultyMgr::GetDifficultyName(difficulty));
}

void SudokuTokenizer::LoadBaseData() {
    int baseTable = 0;
    if (levelID > COUNT_OF_BASE_LEVELS) {
        // Every level above the banded part is a master level; the base tables vary the digits per 800.
        difficulty = DifficultyMgr::Difficulty::MASTER;
        // Counts from zero above the base levels: level 401 gives a = 0, entry 1, table 0; level
        // 1200 gives 799, entry 800, table 0; level 1201 gives 800, entry 1, table 1.
        const int a = levelID - (COUNT_OF_BASE_LEVELS + 1);
        levelTokenID = a % 800 + 1;
        baseTable = a / 800;
    } else {
        levelTokenID = levelID <= 100 ? levelID : levelID % 100;  // 200, 300 and 400 take entry 0.
    }

    // The mode decides first: events and daily challenges use their own table and ignore both the
    // custom id and baseTable. A custom id below 1 falls through to the base tables.
    const std::string* table = nullptr;
    if (mode == GameModeMgr::Mode::EVENT) {
        table = &masterTokensEvent();
    } else if (mode == GameModeMgr::Mode::DAILY_CHALLENGE) {
        table = &masterTokensDC();
    } else if (customMasterTokenID >= 1) {
        const auto& custom = masterTokensCustomDifficulty();
        if (static_cast<std::size_t>(customMasterTokenID) >= custom.size())
            ThrowOutOfScope();
        table = &custom[customMasterTokenID];
    } else {
        const auto& base = masterTokens();
        if (static_cast<std::size_t>(baseTable) >= base.size())
            ThrowOutOfScope();
        table = &base[baseTable];
    }
    const std::vector<std::string_view> digits = TavrinTools::SplitKeepingEmpty(*table, '|');
    levelActiveTokens.assign(digits.begin(), digits.end());
}

// Makes one pass per symbol over the previous pass's output. This works because the digits put in
// are not among the letters A to I, so nothing is replaced twice. With a table starting 3, 1,
// "AB0" becomes "3B0" and then "310"; characters outside the symbols, such as "0", stay. Pieces of
// the table beyond the ninth are not used.
std::string SudokuTokenizer::UnTokenizeData(const std::string& data) const {
    std::string out = data;
    for (std::size_t k = 0; k < tokens.size() && k < levelActiveTokens.size(); ++k) {
        const std::string& digit = levelActiveTokens[k];
        std::string replaced;
        replaced.reserve(out.size());
        for (char c : out) {
            if (c == tokens[k]) {
                replaced += digit;
            } else {
                replaced += c;
            }
        }
        out = std::move(replaced);
    }
    return out;
}

// On the map the help fades out: level 1 reveals 10 cells, level 10 reveals 1, and level 11
// onwards none.
int SudokuTokenizer::GetVeryEasyRevealCount(GameModeMgr::Mode mode, int levelID) {
    return mode == GameModeMgr::Mode::MAP ? std::max(0, 11 - levelID) : 10;
}

std::string SudokuTokenizer::FillRandomZeros(const std::string& levelInitialData,
                                             const std::string& levelSolvedData, int count) {
    // Both boards are indexed by the same cell numbers, so both lengths are checked first. During
    // a build the constructor catches this exception, and the puzzle stays empty.
    if (levelInitialData.size() != kCells || levelSolvedData.size() != kCells) {
        throw std::invalid_argument("Los tableros deben tener exactamente 81 caracteres.");
    }
    std::vector<int> empty;
    for (std::size_t i = 0; i < kCells; ++i) {
        if (levelInitialData[i] == '0')
            empty.push_back(static_cast<int>(i));
    }
    std::string result = levelInitialData;
    if (count <= 0 || empty.empty())
        return result;
    // Asking for 10 cells on a board with 4 empty ones fills those 4.
    count = std::min(count, static_cast<int>(empty.size()));
    // Fisher-Yates from the top down.
    for (int n = static_cast<int>(empty.size()); n >= 2; --n) {
        // k must lie in 0 to n - 1, the part not yet settled; a k equal to n would index past the
        // list on the first round.
        const int k = platform::Random::Range(0, n);
        std::swap(empty[n - 1], empty[k]);
    }
    // The shuffled list holds each empty cell once, so its first count entries are distinct cells.
    for (int i = 0; i < count; ++i)
        result[empty[i]] = levelSolvedData[empty[i]];
    return result;
}

// Throws unless both boards are present. The reference points into this tokenizer and must not
// outlive it.
const std::string& SudokuTokenizer::GetLevelInitialData() const {
    if (!HasBoards()) {
        throw std::runtime_error("No puzzle built for level " + std::to_string(levelID) +
                                 " mode:" + GameModeMgr::GetModeName(mode));
    }
    return levelInitialData;
}

const std::string& SudokuTokenizer::GetLevelSolvedData() const {
    if (!HasBoards()) {
        throw std::runtime_error("No puzzle built for level " + std::to_string(levelID) +
                                 " mode:" + GameModeMgr::GetModeName(mode));
    }
    return levelSolvedData;
}
