// Encoding, enciphering and writing of the store; reading a token back for checks and benchmarks.
#include "tools/StoreFormat.h"

#include <set>
#include <stdexcept>

#include "core/CryptoMgr.h"
#include "platform/Files.h"
#include "tools/Rng.h"

namespace storegen {

namespace {

// Turns boards into 81-character texts, pairs of those texts into enciphered tokens and tokens
// into list files, and reads a token back by the same steps in reverse. Making and reading a token
// both take the cipher from the one CryptoMgr instance, so the settings must be loaded before
// either. The relabelling tables depend on the seed and are written unenciphered beside the lists.
// Failures leave as exceptions.
constexpr std::uint64_t kTableStream = 2;

// Throws at the first file that fails, so a caller's later files are not attempted while earlier
// ones stay replaced.
void WriteWhole(const std::filesystem::path& path, const std::string& contents) {
    std::string error;
    if (!platform::Files::AtomicWrite(path, contents, &error))
        throw std::runtime_error("cannot write " + path.string() + ": " + error);
    // The atomic write keeps its temp file's private mode; these are source files to be shared.
    namespace fs = std::filesystem;
    // Replaces the whole mode with 0644, and must follow the write because the path has to exist.
    // This overload throws on failure too.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
}

}  // namespace

// Cells must hold 0 to 9: a 5 becomes 'A' + 4 = 'E', while a 10 would become 'J', which
// DecodeBoard refuses.
std::string StoreFormat::EncodeBoard(const Grid& grid) {
    std::string text(81, '0');
    for (int i = 0; i < 81; ++i)
        if (grid[i] != 0)
            text[i] = static_cast<char>('A' + grid[i] - 1);
    return text;
}

// Checks length and alphabet only, so a board with clashing digits still decodes.
std::optional<Grid> StoreFormat::DecodeBoard(std::string_view text) {
    if (text.size() != 81)
        return std::nullopt;
    Grid grid{};
    for (int i = 0; i < 81; ++i) {
        const char c = text[i];
        if (c == '0')
            grid[i] = 0;
        else if (c >= 'A' && c <= 'I')
            grid[i] = static_cast<std::uint8_t>(c - 'A' + 1);
        else
            return std::nullopt;
    }
    return grid;
}

std::string StoreFormat::MakeToken(const Grid& puzzle, const Grid& solution) {
    const CryptoMgr& cipher = CryptoMgr::Instance();
    return cipher.Encrypt(EncodeBoard(puzzle)) + "|" + cipher.Encrypt(EncodeBoard(solution));
}

// The search for a second bar runs only once a first is found; "a|b|c" and "ab" are both refused
// before anything is deciphered.
StoreFormat::Boards StoreFormat::ReadToken(std::string_view token) {
    const std::size_t bar = token.find('|');
    if (bar == std::string_view::npos || token.find('|', bar + 1) != std::string_view::npos)
        throw std::runtime_error("a token must have exactly two halves");
    const CryptoMgr& cipher = CryptoMgr::Instance();
    const std::string puzzleText = cipher.Decrypt(token.substr(0, bar));
    const std::string solutionText = cipher.Decrypt(token.substr(bar + 1));
    const std::optional<Grid> puzzle = DecodeBoard(puzzleText);
    const std::optional<Grid> solution = DecodeBoard(solutionText);
    if (!puzzle)
        throw std::runtime_error("the starting board is not 81 cells of 0 and A-I");
    // DecodeBoard accepts '0', so the count is what rules out a solution with empty cells. Whether
    // it solves the puzzle is not tested here.
    if (!solution || CountGivens(*solution) != 81)
        throw std::runtime_error("the solution is not 81 letters A-I");
    return {*puzzle, *solution};
}

RelabelTables StoreFormat::MakeRelabelTables(std::uint64_t seed) {
    RelabelTables tables;
    std::set<std::string> seen;
    Rng rng(MixSeed(seed, kTableStream, 0));
    for (auto& table : tables) {
        // A repeated permutation is drawn again, using up further draws. With 19 tables out of
        // 362,880 permutations, repeats are rare.
        do {
            // Reset on every attempt, so each shuffle starts from the same order.
            std::array<int, 9> digits{1, 2, 3, 4, 5, 6, 7, 8, 9};
            rng.Shuffle(digits);
            table.clear();
            for (int d : digits) {
                table += static_cast<char>('0' + d);
                table += '|';
            }
        } while (!seen.insert(table).second);
    }
    return tables;
}

// Positions 0 to 10 share the first name, 11 and 12 have their own, and 13 to 18 share the last.
// Since names repeat, line order tells tables apart.
std::string_view StoreFormat::TableName(int index) {
    if (index < kBaseTableCount)
        return "masterTokens";
    if (index == kBaseTableCount)
        return "masterTokensDC";
    if (index == kBaseTableCount + 1)
        return "masterTokensEvent";
    return "masterTokensCustomDifficulty";
}

// A tier's size is checked before its own file is written, so a short tier leaves that file alone,
// though earlier tiers' files are already replaced. The tables go last.
void StoreFormat::WriteStore(const Store& store, const RelabelTables& tables,
                             const std::filesystem::path& dir) {
    for (int t = 0; t < kTierCount; ++t) {
        if (static_cast<int>(store[t].size()) != kTiers[t].size)
            throw std::runtime_error(std::string(kTiers[t].listName) + " is not full");
        std::string contents;
        for (const GradedPuzzle& p : store[t])
            contents += MakeToken(p.puzzle, p.solution) + "\n";
        WriteWhole(dir / (std::string(kTiers[t].listName) + ".txt"), contents);
    }
    std::string contents;
    for (int i = 0; i < kRelabelTableCount; ++i)
        contents += std::string(TableName(i)) + " " + tables[i] + "\n";
    WriteWhole(dir / "relabelTables.txt", contents);
}

// Has no size check, so a partly filled store can be written too.
void StoreFormat::WritePlain(const Store& store, const std::filesystem::path& dir) {
    for (int t = 0; t < kTierCount; ++t) {
        std::string contents;
        for (const GradedPuzzle& p : store[t]) {
            const Measure m = p.rating.GetMeasure();
            contents += FormatGrid(p.puzzle) + " " + FormatGrid(p.solution) + " " +
                        std::string(TechniqueName(p.rating.hardest)) + " " + std::to_string(m.level) + " " +
                        std::to_string(m.steps) + "\n";
        }
        WriteWhole(dir / (std::string(kTiers[t].listName) + ".plain.txt"), contents);
    }
}

}  // namespace storegen
