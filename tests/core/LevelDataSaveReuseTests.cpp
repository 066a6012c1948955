// A board save after one move re-enciphers only the lines that changed, the file keeping its form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CryptoMgr.h"
#include "core/LevelData.h"
#include "platform/Settings.h"
#include "tests/fixtures/PuzzleStoreSupport.h"
#include "tests/fixtures/SaveFileSupport.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;

// Builds notes for a single cell under the key the saver expects: Notes(2, slots) yields one entry
// named "#cn:2".
LevelData::BoardNotesIn Notes(int cell, std::vector<std::string> slots) {
    return {{"#cn:" + std::to_string(cell), std::move(slots)}};
}

TEST(LevelDataSaveReuse, OnlyChangedLinesAreEncipheredAgainAndAllStillRead) {
    GameData::Board_Data board =
        LevelData::BoardFromPuzzleTexts(pexla_test::kPuzzleDigits, pexla_test::kSolutionDigits);
    // A slot's position is its digit less one, and a blank means no note: slots 0 and 3 hold "1"
    // and "4", which read back as {1, 4}.
    const std::vector<std::string> notes = {"1", " ", " ", "4", " ", " ", " ", " ", " "};
    LevelData::SaveData(Mode::MAP, 120, Difficulty::NORMAL, 3, "10", board, Notes(2, notes));
    const auto path = LevelData::GetFullPathName(Mode::MAP);
    const std::vector<std::string> first = pexla_test::ReadLines(path);
    // Seven lines for the level and one for the notes of cell 2; the indexes used below rely on
    // this.
    ASSERT_EQ(first.size(), 8u);

    (*board.unsolved)[2] = 4;  // One move: the current board and the time change.
    LevelData::SaveData(Mode::MAP, 120, Difficulty::NORMAL, 3, "12.5", board, Notes(2, notes));
    const std::vector<std::string> second = pexla_test::ReadLines(path);
    ASSERT_EQ(second.size(), 8u);
    // Lines are compared in their enciphered form: an unchanged line must be the same text as
    // before, and a changed one must differ.
    for (std::size_t i = 0; i < second.size(); ++i) {
        const bool changed = i == 2 || i == 5;  // "#ti" and "#bu".
        EXPECT_EQ(second[i] != first[i], changed) << i;
    }
    EXPECT_EQ(CryptoMgr::Instance().Decrypt(second[2]), "#ti:12.5");
    auto read = LevelData::ReadData_Board(Mode::MAP, Difficulty::NORMAL);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ((*read->unsolved)[2], 4);
    EXPECT_EQ(LevelData::ReadData_BoardNotes(Mode::MAP).at(2), (std::vector<int>{1, 4}));

    // Another passphrase reuses nothing: every line reads with the new one.
    platform::Settings::SetForTest("encryptionKey", "ffeeddccbbaa99887766554433221100");
    // The arguments are those of the second save, so the passphrase is the only thing that can
    // make a line differ.
    LevelData::SaveData(Mode::MAP, 120, Difficulty::NORMAL, 3, "12.5", board, Notes(2, notes));
    const std::vector<std::string> third = pexla_test::ReadLines(path);
    for (std::size_t i = 0; i < third.size(); ++i)
        EXPECT_NE(third[i], second[i]) << i;
    // Reading back shows that no line enciphered under the earlier passphrase was carried over.
    EXPECT_TRUE(LevelData::ReadData_Board(Mode::MAP, Difficulty::NORMAL).has_value());
}

}  // namespace
