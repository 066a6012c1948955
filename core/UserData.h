// The user data file upd.dat: a fixed set of numbered rows that several owners share, one enciphered
// line per row. It knows nothing of what a row holds: each owner hands over a finished text and gets it
// back. Progress data; every write rewrites the whole file atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class UserData {
  public:
    enum class RowData {
        GAME_PROGRESS = 0,           // The map progress (player record).
        DC_PROGRESS = 1,             // Reserved: nothing writes or reads it.
        EVENT_HISTORY_LOCAL = 2,     // Local completed events (event history).
        EVENT_HISTORY_CLOUD = 3,     // Completed events from the game server (event history).
        EVENT_DATA_COMPLETED = 4,    // Records of completed events (event record).
        EVENT_LEVELS_DFFICULTY = 5,  // The current event's level results and difficulties (record and wheel).
        EVENT_COMPETITIVE_AUDIT = 6  // Rejected event scores (score validation).
    };
    static constexpr int ROW_COUNT = 7;  // A written file has at least this many lines.

    // The folder "data" under the app's data folder, and the file in it; resolved at each use.
    static std::filesystem::path filePath();
    static std::filesystem::path fullPathName();

    static bool FileExist();

    // The row's line, deciphered when asked: nullopt when there is no file or the file ends before the
    // row, "" for an empty line. Failures are reported and give nullopt; the file is left as it was.
    static std::optional<std::string> ReadData(RowData rowData, bool decrypt);
    // Reads of the row made so far in this process (each reads the file and, when asked, deciphers the
    // line); for the benchmarks.
    static std::uint64_t ReadCount(RowData rowData);

    // Replaces the row's line, leaving every other line as it was; pads the file to seven lines. An empty
    // text to encipher is refused and reported. File-system failures throw; the old file then stays.
    static void SaveData(std::string_view newData, RowData rowData, bool encrypt);

    static void DeleteData(RowData rowData);  // Empties the row's line.
    static void DeleteFile();                 // The player reset.

    static std::string_view GetRowName(RowData rowData);  // The value name: "GAME_PROGRESS" for row 0.
};
