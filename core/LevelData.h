// The board-in-progress files bdata<M>.dat: at most one unfinished board per way of play, one enciphered
// "tag:value" line per record (level id, difficulty, time, lives, the three boards, one line per cell with
// notes). Game state that is saved: the board writes it after changes and restores it on entry, and every
// new level is first written here and then played from here. Static; it keeps in memory only the cipher
// texts of each mode's last save, so that a save re-enciphers only the lines that changed.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"

class LevelData {
  public:
    using Mode = GameModeMgr::Mode;
    using Difficulty = DifficultyMgr::Difficulty;
    // Notes as the board hands them over: "#cn:<cell>" to the cell's note-slot texts (" " for an empty
    // slot), in the board's cell order.
    using BoardNotesIn = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // Notes as they come back: cell index to its note digits.
    using BoardNotes = std::map<int, std::vector<int>>;

    static constexpr const char* fullPathNameTemplate = "bdata{0}.dat";  // {0}: the mode's first letter.
    static constexpr char TAG_SEPARATOR = ':';
    static constexpr const char* TAG_LEVEL_ID = "#id";
    static constexpr const char* TAG_DIFFICULTY = "#di";
    static constexpr const char* TAG_TIME = "#ti";
    static constexpr const char* TAG_LIVES = "#li";
    static constexpr const char* TAG_BOARD_INITIAL = "#bi";
    static constexpr const char* TAG_BOARD_UNSOLVED = "#bu";
    static constexpr const char* TAG_BOARD_SOLVED = "#bs";
    static constexpr const char* TAG_CELL_NOTES = "#cn";
    static constexpr int CELL_COUNT = 81;

    static std::filesystem::path GetFullPathName(Mode gameMode);  // data/bdataM.dat for MAP.

    // Preference key (with the mode's letter) of the first raw line of a won board's file: a won board is
    // never offered again, also while a failed or interrupted delete leaves its file behind.
    static constexpr const char* SP_ENDED_BOARD_PREFIX = "kvx.ld_end_";

    static bool FileExists(Mode gameMode);  // False for a won board's file that is still there.
    // A missing file or folder is logged as a warning; a folder in the file's place is moved aside to
    // "<name>.damaged"; other failures are reported and logged, and give false.
    static bool DeleteFile(Mode gameMode);
    // Marks the file's board as won, from then on read as no file. Stored without a save: it reaches the
    // disk with the win's own records, as one step. The next save of the mode, or its delete, ends the mark.
    static void MarkBoardEnded(Mode gameMode);

    // Writes the whole file. Missing or short boards are reported and nothing is written. File-system
    // failures throw; the previous file then stays whole and no temporary file is left.
    static void SaveData(Mode gameMode, int levelID, Difficulty difficulty, int lives,
                         const std::string& time, const GameData::Board_Data& board_data,
                         const std::optional<BoardNotesIn>& board_notes);

    // Line readers: each stops at its tag. A line that does not decipher or lacks its ":" throws.
    static int ReadData_Level_ID(Mode gameMode);    // -1 without file or line; 0 when unreadable.
    static int ReadData_Difficulty(Mode gameMode);  // -1 without file or line; throws when not a number.
    static float ReadData_Time(Mode gameMode);      // -1 without file or line; 0 when unreadable.
    static int ReadData_Lives(Mode gameMode);       // 0 without file, line or number; kept within 0 to 3.

    // The three boards when the file is complete, was saved at that difficulty and holds only cells 0 to 9,
    // solution digits 1 to 9 and notes lines the notes reader accepts. Throws on an undecipherable line.
    static std::optional<GameData::Board_Data> ReadData_Board(Mode gameMode, Difficulty difficulty);
    // Cell index to its note digits; empty without file. Throws on an undecipherable line, a second line for
    // one cell, a cell outside 0 to 80 or a note above 9.
    static BoardNotes ReadData_BoardNotes(Mode gameMode);

    static bool IsValidBoardData(const GameData::Board_Data& board);  // Three arrays of 81.

    // Makes the mode's file hold a playable board of exactly this level: keeps a fitting file untouched,
    // otherwise reports a file that does not fit (also one that does not read) and builds the level anew.
    static bool EnsureLevelData(Mode gameMode, Difficulty difficulty, int levelID);
    // Builds the level's puzzle and writes a fresh file (3 lives, time "0", no notes); false after a
    // reported failure. Daily-challenge and event ids go through their calendars' puzzle numbers.
    static bool TryCreateLevelData(Mode gameMode, Difficulty difficulty, int levelID);

    // The starting board, a copy of it as the current board, and the solution, from the builder's two
    // 81-digit texts. Throws std::invalid_argument for any other text.
    static GameData::Board_Data BoardFromPuzzleTexts(std::string_view initialText,
                                                     std::string_view solvedText);

  private:
    static void ForgetEnded(Mode gameMode);  // Deletes a stored mark, saved at once.

  public:
    // Diagnostics for reports and logs.
    static int CountFilled(const GameData::Board_Data::Cells& cells);
    static std::string GetBoardSnapshot(
        const GameData::Board_Data::Cells& cells);                           // "530070000/..." or "null".
    static std::string ArrayInfo(const GameData::Board_Data::Cells& cells);  // Length or "null".
    static std::string DescribeBoardData(const GameData::Board_Data& board);
    static std::string DescribeNotes(const std::optional<BoardNotesIn>& notes);  // Entries or "null".
    // The raw (enciphered) lines joined by "|", at most maxLines lines and maxChars characters.
    static std::string ReadRawFileSnippet(const std::filesystem::path& path, int maxChars, int maxLines);
};
