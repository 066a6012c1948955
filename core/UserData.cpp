// The user data file: row framing over the shared line format.
#include "core/UserData.h"

#include <array>
#include <atomic>
#include <stdexcept>
#include <vector>

#include "core/CryptoMgr.h"
#include "core/SaveFileLines.h"
#include "core/Tavrin.h"
#include "platform/Files.h"

namespace {

// Stores several texts as lines of one file, where the number of a RowData value is the index of
// its line. A read loads all lines and picks one; a save loads them all, replaces one and writes
// the whole set back. Only the line being handled is enciphered or deciphered. The file does not
// record which form a row has, so a row must be read with the same choice it was saved with.
constexpr const char* kLogTag = "DeleteFile";

// The names are looked up by the enum's number, so their order must follow RowData exactly.
constexpr std::array<std::string_view, UserData::ROW_COUNT> kRowNames = {
    "GAME_PROGRESS",          "DC_PROGRESS",          "EVENT_HISTORY_LOCAL",
    "EVENT_HISTORY_CLOUD",    "EVENT_DATA_COMPLETED", "EVENT_LEVELS_DFFICULTY",
    "EVENT_COMPETITIVE_AUDIT"};

std::size_t RowIndex(UserData::RowData rowData) {
    return static_cast<std::size_t>(rowData);
}

}  // namespace

// Resolved at each use, so a later DataFolder::SetRoot (--data-dir, tests) is followed.
std::filesystem::path UserData::filePath() {
    return platform::DataFolder::Resolve("data");
}

std::filesystem::path UserData::fullPathName() {
    return filePath() / "upd.dat";
}

std::string_view UserData::GetRowName(RowData rowData) {
    std::size_t index = RowIndex(rowData);
    // A negative value becomes a very large index when cast to the unsigned type, so this one
    // comparison catches both ends: -1 gives "UNKNOWN".
    return index < kRowNames.size() ? kRowNames[index] : std::string_view("UNKNOWN");
}

bool UserData::FileExist() {
    // With an error code passed in, a failed lookup answers false instead of throwing. A folder of
    // that name also counts as no file.
    std::error_code ec;
    return std::filesystem::is_regular_file(fullPathName(), ec);
}

namespace {
std::array<std::atomic<std::uint64_t>, UserData::ROW_COUNT> gReads{};
}  // namespace

std::uint64_t UserData::ReadCount(RowData rowData) {
    const auto row = static_cast<std::size_t>(rowData);
    return row < gReads.size() ? gReads[row].load() : 0;
}

std::optional<std::string> UserData::ReadData(RowData rowData, bool decrypt) {
    // Counted before the file is opened, so reads that fail or find nothing are included. A row
    // number outside the table is not counted.
    if (const auto row = static_cast<std::size_t>(rowData); row < gReads.size())
        ++gReads[row];
    try {
        std::optional<std::vector<std::string>> lines = SaveFileLines::Read(fullPathName());
        if (!lines)
            return std::nullopt;
        int row = static_cast<int>(rowData);
        if (row < 0 || row >= static_cast<int>(lines->size()))
            return std::nullopt;
        const std::string& line = (*lines)[static_cast<std::size_t>(row)];
        // An empty line is how a deleted row is stored, in plain form, so it is returned without
        // going through the cipher.
        if (!decrypt || line.empty())
            return line;
        return CryptoMgr::Instance().Decrypt(line);
    } catch (const std::exception& e) {
        Tavrin::HandleException(
            e, "File: " + fullPathName().string() + " Row: " + std::string(GetRowName(rowData)));
        return std::nullopt;
    }
}

void UserData::SaveData(std::string_view newData, RowData rowData, bool encrypt) {
    std::string line(newData);
    if (encrypt) {
        // Clearing a row is done through DeleteData, which passes encrypt as false and so does not
        // meet this refusal.
        if (newData.empty()) {
            Tavrin::HandleException(
                std::runtime_error("Can't save NULL data in " + std::string(GetRowName(rowData))));
            return;
        }
        line = CryptoMgr::Instance().Encrypt(newData);
    }
    std::vector<std::string> lines = SaveFileLines::Read(fullPathName()).value_or(std::vector<std::string>{});
    // The list only grows: a missing file starts as seven empty lines, while one with nine lines
    // keeps all nine.
    if (lines.size() < static_cast<std::size_t>(ROW_COUNT))
        lines.resize(ROW_COUNT);
    // A row number past the end makes at() throw before anything is written, so the file is not
    // touched.
    lines.at(RowIndex(rowData)) = std::move(line);
    SaveFileLines::Write(fullPathName(), lines);
}

void UserData::DeleteData(RowData rowData) {
    SaveData("", rowData, false);
}

void UserData::DeleteFile() {
    const std::string path = fullPathName().string();
    try {
        if (!std::filesystem::exists(fullPathName())) {
            Tavrin::LogW(kLogTag, "Archivo no encontrado: " + path);
            return;
        }
        std::filesystem::remove(fullPathName());
        Tavrin::LogD(kLogTag, "Archivo eliminado: " + path);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, "DeleteFile");
    }
}
