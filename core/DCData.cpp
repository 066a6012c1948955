// The daily-challenge month file: month lines over the shared line format.
#include "core/DCData.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "challenges/DailyChallengeMgr.h"
#include "core/CryptoMgr.h"
#include "core/SaveFileLines.h"
#include "core/Tavrin.h"
#include "core/TavrinTools.h"
#include "platform/Culture.h"
#include "platform/Files.h"

namespace {

constexpr const char* kLogTag = "DeleteFile";

// The calendar's own test, without arithmetic that a far-off year could overflow.
bool IsBeforeFirstMonth(int year, int month112) {
    // The month counts only within the first year; any later year passes whatever its month.
    return year < DailyChallengeMgr::YEAR_ZERO ||
           (year == DailyChallengeMgr::YEAR_ZERO && month112 < DailyChallengeMgr::MONTH_ZERO);
}

// A stored year or month that is no number marks a damaged line, which is reported; one that is a number
// but not the asked one marks another month's line, which is not.
bool ReadsAs(const std::string& text, int value, const char* field) {
    std::optional<int> parsed = platform::Culture::Invariant().ParseInt(text);
    if (!parsed)
        throw std::invalid_argument(fmt::format("Stored {0} is not a number: '{1}'", field, text));
    // Compared as numbers, so the padded "03" written by EncodeMonthLine matches month 3.
    return *parsed == value;
}

}  // namespace

// 32 characters: the "x" and then as many zeros as the longest month has days. Shorter months get
// the same text.
const std::string DCData::DEFAULT_MONTH_TEXT = "x" + std::string(31, '0');

// Resolved at each use, so a later DataFolder::SetRoot (--data-dir, tests) is followed.
std::filesystem::path DCData::filePath() {
    return platform::DataFolder::Resolve("data");
}

std::filesystem::path DCData::fullPathName() {
    return filePath() / "dcd.dat";
}

bool DCData::FileExist() {
    std::error_code ec;
    // The error code form does not throw; a folder in the file's place, or a path that cannot be
    // examined, counts as no file.
    return std::filesystem::is_regular_file(fullPathName(), ec);
}

namespace {

std::string Context(int year, int month112) {
    return fmt::format("File: {0} Year: {1} Month:{2}", DCData::fullPathName().string(), year, month112);
}

// The texts of a stored line when it belongs to the month; nullopt for another month's line. Throws for a
// line that does not read.
std::optional<std::array<std::string, 2>> DecodeMonthLine(const std::string& line, int year, int month112) {
    std::optional<std::vector<std::string>> parts =
        TavrinTools::String2ArrayString(CryptoMgr::Instance().Decrypt(line), '|');
    // The count is tested before the parts are indexed, and it must be exactly four, so neither
    // stored text may contain "|". The year is compared first: for another year's line the month
    // is not even parsed.
    if (parts && parts->size() == 4 && ReadsAs((*parts)[0], year, "year") &&
        ReadsAs((*parts)[1], month112, "month")) {
        return std::array<std::string, 2>{(*parts)[2], (*parts)[3]};
    }
    // A line with a different number of parts also ends here, without an exception and so without
    // a report.
    return std::nullopt;
}

std::string EncodeMonthLine(std::string_view dcProgress, std::string_view dcDifficulty, int year,
                            int month112) {
    // Padded to a fixed width and cut to it: year 2024 and month 3 become "2024" and "03".
    std::string yearText = fmt::format("{0:04}", year).substr(0, 4);
    std::string monthText = fmt::format("{0:02}", month112).substr(0, 2);
    return CryptoMgr::Instance().Encrypt(
        fmt::format("{0}|{1}|{2}|{3}", yearText, monthText, dcProgress, dcDifficulty));
}

}  // namespace

std::array<std::string, 2> DCData::ReadData(int year, int month112) {
    std::array<std::string, 2> result = {DEFAULT_MONTH_TEXT, DEFAULT_MONTH_TEXT};
    if (month112 < 1 || month112 > 12 || year > DailyChallengeMgr::YEAR_LAST) {
        // No line of the file belongs to it; none is touched.
        Tavrin::HandleException(std::out_of_range("No such month in the daily-challenge calendar"),
                                Context(year, month112));
        return result;
    }
    // Months before the calendar begins are an ordinary question with the defaults as answer, so
    // nothing is reported. They have to leave here, before a line position is worked out for them.
    if (IsBeforeFirstMonth(year, month112) || !FileExist())
        return result;
    try {
        int position = DailyChallengeMgr::GetMonthPosition(year, month112);
        std::optional<std::string> line =
            SaveFileLines::ReadLine(fullPathName(), static_cast<std::size_t>(position));
        // A missing or empty line means that nothing is stored for the month; it is not damage,
        // and the file is not rewritten.
        if (!line || line->empty())
            return result;
        if (std::optional<std::array<std::string, 2>> texts = DecodeMonthLine(*line, year, month112))
            return *texts;
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, Context(year, month112));
    }
    // Another month's line, or one that does not read: the owner starts this month again from the defaults.
    try {
        // Reached after a mismatch and after an exception alike. The line is emptied, not taken
        // out, so the months behind it keep their positions. If the file itself cannot be read,
        // this fails too and is reported separately.
        DeleteData(year, month112);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, Context(year, month112));
    }
    return result;
}

std::vector<std::array<std::string, 2>> DCData::ReadAllData(int lastPosition) {
    std::vector<std::array<std::string, 2>> result(
        static_cast<std::size_t>(std::max(lastPosition + 1, 0)),
        std::array<std::string, 2>{DEFAULT_MONTH_TEXT, DEFAULT_MONTH_TEXT});
    std::optional<std::vector<std::string>> lines;
    try {
        lines = SaveFileLines::Read(fullPathName());
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, "File: " + fullPathName().string());
        // The file is left as it is when it cannot be read as a whole; only single lines are
        // emptied further down.
        return result;
    }
    if (!lines)
        return result;
    bool emptied = false;
    // Bounded by both sizes: months past the file's end keep their defaults, and lines past
    // lastPosition are neither read nor changed.
    for (std::size_t i = 0; i < result.size() && i < lines->size(); ++i) {
        std::string& line = (*lines)[i];
        if (line.empty())
            continue;
        // A line carries its month both in its position and in its text; the position says which
        // month the text has to name.
        const auto [year, month112] = DailyChallengeMgr::GetYearMonthFromPosition(static_cast<int>(i));
        try {
            if (std::optional<std::array<std::string, 2>> texts = DecodeMonthLine(line, year, month112)) {
                result[i] = std::move(*texts);
                continue;
            }
        } catch (const std::exception& e) {
            Tavrin::HandleException(e, Context(year, month112));
        }
        // Emptied in memory first, so that several bad lines cost a single rewrite after the loop.
        line.clear();
        emptied = true;
    }
    if (emptied) {
        try {
            SaveFileLines::Write(fullPathName(), *lines);
        } catch (const std::exception& e) {
            // A failed write does not affect the result; the bad lines stay in the file and are
            // met again at the next read.
            Tavrin::HandleException(e, "File: " + fullPathName().string());
        }
    }
    return result;
}

void DCData::SaveData(std::optional<std::string_view> dcProgress,
                      std::optional<std::string_view> dcDifficulty, int year, int month112) {
    int position = DailyChallengeMgr::GetMonthPosition(year, month112);
    std::string line;
    // Both texts are needed. If either is missing or empty the line stays empty, which deletes the
    // month rather than storing half of it. The line is built before the file is read, so a cipher
    // failure leaves the file untouched.
    if (dcProgress && !dcProgress->empty() && dcDifficulty && !dcDifficulty->empty())
        line = EncodeMonthLine(*dcProgress, *dcDifficulty, year, month112);
    std::size_t needed = static_cast<std::size_t>(position) + 1;
    std::vector<std::string> lines = SaveFileLines::Read(fullPathName()).value_or(std::vector<std::string>{});
    if (lines.size() < needed)
        lines.resize(needed);
    // The line number is the month's position, so gaps are filled with empty lines: saving
    // position 5 into a file of two lines makes it six lines long.
    lines[static_cast<std::size_t>(position)] = std::move(line);
    SaveFileLines::Write(fullPathName(), lines);
}

void DCData::SaveAllData(const std::vector<MonthTexts>& months) {
    // Everything is enciphered before the file is opened, so a failure on one month throws with
    // none of them written.
    std::vector<std::pair<std::size_t, std::string>> encoded;
    encoded.reserve(months.size());
    for (const MonthTexts& m : months) {
        const auto position =
            static_cast<std::size_t>(DailyChallengeMgr::GetMonthPosition(m.year, m.month112));
        std::string line;
        if (!m.progress.empty() && !m.difficulty.empty())
            line = EncodeMonthLine(m.progress, m.difficulty, m.year, m.month112);
        encoded.emplace_back(position, std::move(line));
    }
    // With no months there is nothing to change, and no file is created or rewritten.
    if (encoded.empty())
        return;
    std::vector<std::string> lines = SaveFileLines::Read(fullPathName()).value_or(std::vector<std::string>{});
    for (auto& [position, line] : encoded) {
        // Checked for each entry because the months may come in any order. When the same month is
        // given twice, the later one wins.
        if (lines.size() <= position)
            lines.resize(position + 1);
        lines[position] = std::move(line);
    }
    // One write for all months, where calling SaveData for each would read and rewrite the file
    // every time.
    SaveFileLines::Write(fullPathName(), lines);
}

void DCData::DeleteData(int year, int month112) {
    // Two absent texts make SaveData store an empty line. Errors go to the caller, as they do from
    // SaveData.
    SaveData(std::nullopt, std::nullopt, year, month112);
}

void DCData::DeleteFile() {
    const std::string path = fullPathName().string();
    try {
        if (!std::filesystem::is_directory(filePath())) {
            Tavrin::LogW(kLogTag, "Carpeta no encontrada al borrar " + path);
            return;
        }
        // Unlike FileExist this also accepts a folder of that name. The removal below then works
        // if the folder is empty; otherwise it throws and is reported.
        if (!std::filesystem::exists(fullPathName())) {
            Tavrin::LogW(kLogTag, "Archivo no encontrado: " + path);
            return;
        }
        std::filesystem::remove(fullPathName());
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, "DeleteFile " + path);
    }
}
