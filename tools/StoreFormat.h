// The puzzle store's stored form: boards as letter texts, tokens of two enciphered halves, the list files
// and the relabelling tables file that the build compiles in.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/Generator.h"
#include "tools/Grid.h"

namespace storegen {

// The relabelling tables: 11 base tables, the daily-challenge one, the event one, 6 custom ones.
inline constexpr int kBaseTableCount = 11;
inline constexpr int kCustomTableCount = 6;
inline constexpr int kRelabelTableCount = kBaseTableCount + 2 + kCustomTableCount;
using RelabelTables = std::array<std::string, kRelabelTableCount>;

class StoreFormat {
  public:
    // "0" for an empty cell, the letters "A" to "I" for the digits 1 to 9.
    static std::string EncodeBoard(const Grid& grid);
    // The reverse; nullopt unless the text is 81 characters of "0" and "A" to "I".
    static std::optional<Grid> DecodeBoard(std::string_view text);

    // Both boards enciphered with the string cipher under the current "encryptionKey", joined by "|".
    static std::string MakeToken(const Grid& puzzle, const Grid& solution);

    struct Boards {
        Grid puzzle{};
        Grid solution{};
    };
    // The boards of a token; throws std::runtime_error (or the cipher's error) naming what is wrong.
    static Boards ReadToken(std::string_view token);

    // Distinct permutations of 1 to 9 drawn from the seed, each as "d|d|d|d|d|d|d|d|d|".
    static RelabelTables MakeRelabelTables(std::uint64_t seed);
    // The name a table is written under in the tables file, by its position in RelabelTables.
    static std::string_view TableName(int index);

    // Writes <dir>/<list name>.txt, one token a line, and <dir>/relabelTables.txt, one "name table" a line.
    // Each file is replaced whole; throws std::runtime_error when one cannot be written.
    static void WriteStore(const Store& store, const RelabelTables& tables, const std::filesystem::path& dir);
    // Writes the plain boards with their grades, "<puzzle> <solution> <hardest> <level> <steps>" a line, to
    // <dir>/<list name>.plain.txt: for inspection only, never for the source tree.
    static void WritePlain(const Store& store, const std::filesystem::path& dir);
};

}  // namespace storegen
