// The daily-challenge month file dcd.dat: one enciphered line per month, at the month's position since
// August 2020, holding the month's progress and difficulty texts as the month progress hands them over.
// Progress data; every write rewrites the whole file atomically.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DCData {
  public:
    // What a month with nothing usable stored reads as: "x" followed by 31 "0".
    static const std::string DEFAULT_MONTH_TEXT;

    // The folder "data" under the app's data folder, and the file in it; resolved at each use.
    static std::filesystem::path filePath();
    static std::filesystem::path fullPathName();

    static bool FileExist();

    // [progress, difficulty] of the month. Defaults when there is no file, no line, a month before
    // August 2020, or a line that belongs to another month or does not read (that line is then emptied,
    // the failure reported; the other months keep theirs). A month outside 1 to 12 or a year past the
    // calendar's last is reported and reads as the defaults. Never throws.
    static std::array<std::string, 2> ReadData(int year, int month112);

    // Stores the month, or empties its line when either text is missing or empty. Throws for a month
    // before August 2020, a month outside 1 to 12 or a year past the calendar's last (nothing is written),
    // and on file-system failures (the old file then stays whole).
    static void SaveData(std::optional<std::string_view> dcProgress,
                         std::optional<std::string_view> dcDifficulty, int year, int month112);

    // One month as SaveAllData takes it.
    struct MonthTexts {
        int year = 0;
        int month112 = 0;
        std::string progress;
        std::string difficulty;
    };

    // [progress, difficulty] of every month from position 0 to lastPosition, reading the file once and
    // each line as ReadData reads it: another month's or a damaged line reads as the defaults and is
    // emptied (the damage reported), all of them in one rewrite. Never throws.
    static std::vector<std::array<std::string, 2>> ReadAllData(int lastPosition);

    // Stores several months with one rewrite of the file. Throws as SaveData; nothing is written then.
    static void SaveAllData(const std::vector<MonthTexts>& months);

    static void DeleteData(int year, int month112);  // Empties the month's line.
    static void DeleteFile();                        // The player reset.
};
