// Board-in-progress files: writing, the tag readers with their checks, and rebuilding a level.
#include "core/LevelData.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <set>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include "board/Lives.h"
#include "challenges/DailyChallengeLevelGenerator.h"
#include "challenges/EventLevelGenerator.h"
#include "challenges/EventMgr.h"
#include "core/CryptoMgr.h"
#include "core/SaveFileLines.h"
#include "core/SudokuTokenizer.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "platform/Culture.h"
#include "platform/Files.h"
#include "platform/TypeNames.h"

namespace {

using Cells = GameData::Board_Data::Cells;

constexpr const char* kLogTag = "LevelData";
// ParseNotesLine refuses a note above this limit, while zero and negative ones are skipped there
// without an error.
constexpr int kMaxNoteDigit = 9;

// A notes line the board could not restore: a cell outside the board, a note above 9, a second line for
// one cell or no notes part at all.
class InvalidNotes : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The first letter of this name picks both the board file and the preference key of the ended
// mark, so the modes' names must keep different first letters: MAP gives M, DAILY_CHALLENGE gives
// D.
std::string ModeName(LevelData::Mode mode) {
    return GameModeMgr::GetModeName(mode);
}
// Used for log and report texts; the board file stores the difficulty as its number, so renaming
// one does not touch saved boards.
std::string DifficultyName(LevelData::Difficulty difficulty) {
    return DifficultyMgr::GetDifficultyName(difficulty);
}
const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// The invariant culture makes a file read the same after the device's language changes. Text that
// is no number gives nullopt, and each caller decides whether that means zero, a skipped part or
// an exception.
std::optional<int> ParseInt(std::string_view text) {
    return platform::Culture::Invariant().ParseInt(text);
}

// Deciphers one stored line and splits it at every ":"; empty lines hold nothing and give no parts.
std::vector<std::string> ReadLineParts(const std::string& line) {
    if (line.empty())
        return {};
    const std::string plain = CryptoMgr::Instance().Decrypt(line);
    const std::vector<std::string_view> views =
        TavrinTools::SplitKeepingEmpty(plain, LevelData::TAG_SEPARATOR);
    // The views point into the local plain text, so the parts are copied into strings before it
    // goes away.
    std::vector<std::string> parts(views.begin(), views.end());
    // Callers read parts[1] without a check and rely on this throw. A value must not contain the
    // separator itself, because the readers would see just the piece before it.
    if (parts.size() < 2)
        throw std::runtime_error("Board file line without \":\"");
    return parts;
}

// One mark per mode, kept in the preferences under the prefix and the mode's letter, apart from
// the board file.
std::string EndedKey(LevelData::Mode mode) {
    return std::string(LevelData::SP_ENDED_BOARD_PREFIX) + ModeName(mode).substr(0, 1);
}

// The first raw line of a board file that was won: the file is over even while it is still on disk.
std::optional<std::string> EndedFirstLine(LevelData::Mode mode) {
    return TavrinPrefs::GetString(EndedKey(mode), std::nullopt);
}

// The mode's lines, or nullopt when there is no file or the file holds a board that has ended.
std::optional<std::vector<std::string>> ReadBoardLines(LevelData::Mode mode) {
    // An empty file still gives a list, without lines; the readers then find no tag in it, and
    // ReadData_Board reports missing sections.
    std::optional<std::vector<std::string>> lines = SaveFileLines::Read(LevelData::GetFullPathName(mode));
    if (lines && !lines->empty()) {
        const std::optional<std::string> ended = EndedFirstLine(mode);
        // The mark and the line are compared in their enciphered form, so a finished board is
        // recognised without deciphering anything.
        if (ended && *ended == lines->front())
            return std::nullopt;
    }
    return lines;
}

// The value of the first line carrying the tag, deciphering no further; nullopt without file or line.
std::optional<std::string> FindTagValue(LevelData::Mode mode, std::string_view tag) {
    // Every call reads the file again and deciphers from the top until the tag turns up. An
    // exception from a line before the tag reaches the caller, while damage after it goes
    // unnoticed here.
    std::optional<std::vector<std::string>> lines = ReadBoardLines(mode);
    if (!lines)
        return std::nullopt;
    for (const std::string& line : *lines) {
        std::vector<std::string> parts = ReadLineParts(line);
        if (!parts.empty() && parts[0] == tag)
            return parts[1];
    }
    return std::nullopt;
}

// Expects the tag, the cell and the comma-separated notes as three parts. With "12" and "3,7," the
// result is cell 12 with notes 3 and 7; the empty text after the last comma is no number and is
// skipped.
std::pair<int, std::vector<int>> ParseNotesLine(const std::vector<std::string>& parts) {
    if (parts.size() < 3)
        throw InvalidNotes("Notes line without notes");
    int cell = ParseInt(parts[1]).value_or(0);
    // Cells run from 0 to CELL_COUNT - 1. Callers take the returned cell as a valid index and do
    // not check it again.
    if (cell < 0 || cell >= LevelData::CELL_COUNT)
        throw InvalidNotes(fmt::format("Notes of cell {0}", parts[1]));
    std::vector<int> notes;
    for (std::string_view part : TavrinTools::SplitKeepingEmpty(parts[2], ',')) {
        std::optional<int> note = ParseInt(part);
        if (!note || *note <= 0)
            continue;
        if (*note > kMaxNoteDigit)
            throw InvalidNotes(fmt::format("Note {0} of cell {1}", *note, cell));
        notes.push_back(*note);
    }
    return {cell, std::move(notes)};
}

// Both ends are included. An empty list passes, so ReadData_Board checks the counts before it asks
// for the ranges.
bool AllWithin(const std::vector<int>& values, int low, int high) {
    return std::all_of(values.begin(), values.end(), [low, high](int v) { return v >= low && v <= high; });
}

// The cipher texts of each mode's last save by their plain text. A key derivation costs a tenth of a
// millisecond, so enciphering a whole board with notes afresh, a key per line, costs milliseconds; a save
// after one move finds all but the changed lines here, and those share one derivation. A cipher text always
// deciphers to its plain text, so reusing one changes nothing in the file's form. Kept per passphrase: a new
// one starts afresh.
struct CipherCache {
    // The passphrase under which all texts in byMode were enciphered; EncipherLines compares it at
    // each save.
    std::string passphrase;
    std::map<LevelData::Mode, std::unordered_map<std::string, std::string>> byMode;
};

// A local static is built at the first save and lasts until the process ends, so the first save of
// each run finds nothing to reuse.
CipherCache& Cache() {
    static CipherCache cache;
    return cache;
}

// Gives one cipher text per plain line, in the same order. A line that was in the mode's last save
// keeps its old text; the others are enciphered with a key derived at most once per call.
std::vector<std::string> EncipherLines(LevelData::Mode mode, const std::vector<std::string>& plain) {
    CipherCache& cache = Cache();
    const std::string passphrase = CryptoMgr::encryptionKey();
    // Texts made under another passphrase could not be deciphered with the new one, so the entries
    // of all modes are dropped, not just this mode's.
    if (cache.passphrase != passphrase) {
        cache.byMode.clear();
        cache.passphrase = passphrase;
    }
    // For a mode not saved before, this creates an empty entry, so every line misses. The
    // reference is read throughout the loop, so the entry must not be replaced until the loop has
    // ended.
    const std::unordered_map<std::string, std::string>& previous = cache.byMode[mode];
    // Collects just the lines of this save; texts that have dropped out of the board are forgotten
    // when it replaces the previous map.
    std::unordered_map<std::string, std::string> current;
    std::vector<std::string> lines;
    lines.reserve(plain.size());
    const CryptoMgr& cipher = CryptoMgr::Instance();
    // One key derivation for the lines this save enciphers, each still with its own vector.
    platform::Bytes salt;
    // Empty means that no key has been derived yet. A save in which no line changed leaves it
    // empty and skips the derivation altogether.
    platform::Bytes key;
    for (const std::string& text : plain) {
        auto found = previous.find(text);
        // If a move changes the time and the unsolved cells, two lines miss: the first miss
        // derives the salt and key, the second finds the key filled and reuses both.
        if (found == previous.end() && key.empty()) {
            salt = cipher.GetRandomBytes(CryptoMgr::saltLength);
            key = cipher.GetSecretKey(salt, passphrase);
        }
        std::string line = found != previous.end() ? found->second : cipher.EncryptWithKey(text, salt, key);
        // Stored before the line is moved into the result, since the move leaves it without its
        // text.
        current.emplace(text, line);
        lines.push_back(std::move(line));
    }
    // Only the last save is kept, so the cache never outgrows one board file per mode.
    cache.byMode[mode] = std::move(current);
    return lines;
}

// Writes a comma after every value, the last included, so the cells 5, 0, 3 give "5,0,3,". The
// readers skip the empty piece at the end. The cells must be set, which SaveData checks before it
// calls this.
std::string JoinCells(const Cells& cells) {
    std::string text;
    for (int value : *cells)
        text += std::to_string(value) + ",";
    return text;
}

}  // namespace

// Builds the path from the data folder, the file name template and the first letter of the mode's
// name, and remembers it for each mode.
std::filesystem::path LevelData::GetFullPathName(Mode gameMode) {
    // Built once per mode and data folder: a win asks for it several times in its frame.
    struct Known {
        // Guards the root and the paths together, so that no caller sees a path belonging to
        // another root.
        std::mutex mutex;
        std::string root;
        // One slot for each value of Mode, indexed by its number; a new mode needs a larger array,
        // or its path is built afresh on every call.
        std::array<std::optional<std::filesystem::path>, 5> byMode;
    };
    static Known known;
    const int index = static_cast<int>(gameMode);
    // A number outside the enumeration has no slot. Its path is still built, but the cache is
    // neither read nor written and the lock is not taken.
    const bool cached = index >= 0 && index < static_cast<int>(known.byMode.size());
    std::unique_lock<std::mutex> lock(known.mutex, std::defer_lock);
    if (cached) {
        lock.lock();
        // When the data folder has changed, the paths of all modes are stale, so all slots are
        // emptied before one is looked up.
        if (known.root != platform::DataFolder::Root().native()) {
            known.byMode = {};
            known.root = platform::DataFolder::Root().native();
        }
        if (const std::optional<std::filesystem::path>& path = known.byMode[static_cast<std::size_t>(index)])
            return *path;
    }
    std::string letter = ModeName(gameMode).substr(0, 1);
    std::filesystem::path path =
        platform::DataFolder::Resolve("data") / fmt::format(fmt::runtime(fullPathNameTemplate), letter);
    // The lock taken above is still held here, so the slot is filled under the same root that was
    // just compared.
    if (cached)
        known.byMode[static_cast<std::size_t>(index)] = path;
    return path;
}

// True for a regular file that is not marked as ended. A won board that is still on disk counts as
// absent, just as it does for ReadBoardLines.
bool LevelData::FileExists(Mode gameMode) {
    const std::filesystem::path path = GetFullPathName(gameMode);
    std::error_code ec;
    // The overload with an error code does not throw for a path that cannot be examined; such a
    // path counts as no file.
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    // Without a mark the answer is known and the file need not be opened.
    const std::optional<std::string> ended = EndedFirstLine(gameMode);
    if (!ended)
        return true;
    try {
        return SaveFileLines::ReadLine(path, 0) != ended;
    } catch (const std::exception&) {
        return true;  // There, and the readers will say what is wrong with it.
    }
}

// True means that no file stands in the way any more, also when there was none to begin with;
// false comes with a log line and a report. Standard exceptions do not leave the method, since the
// catch below turns them into a failure.
bool LevelData::DeleteFile(Mode gameMode) {
    const std::filesystem::path path = GetFullPathName(gameMode);
    // Reported and written to the log: the crash reports sit in the same folder and may be lost with it.
    auto fail = [&](const std::string& why) {
        Tavrin::LogE(kLogTag, "Cannot delete " + path.string() + ": " + why);
        Tavrin::HandleException(std::runtime_error(why), "DeleteFile " + path.string());
        return false;
    };
    try {
        std::error_code ec;
        if (!std::filesystem::is_directory(path.parent_path(), ec)) {
            Tavrin::LogW(kLogTag, "Carpeta no encontrada al borrar " + path.string());
            return true;
        }
        // Looks at the entry itself and does not follow a link, so a link whose target is gone is
        // still found and removed instead of passing for a missing file.
        const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            return fail(ec.message());
        // The error code of a missing file was let through above, so absence ends here as a
        // success with a warning.
        if (!std::filesystem::exists(status)) {
            Tavrin::LogW(kLogTag, "Archivo no encontrado: " + path.string());
            // The mark describes the first line of a file that is gone, so it goes too.
            ForgetEnded(gameMode);
            return true;
        }
        if (std::filesystem::is_directory(status)) {
            // A folder in the file's place is set aside (one kept), so that a new board can be written.
            std::filesystem::path aside = path;
            // Appends to the file name without a path separator, which keeps the folder beside its
            // old place: "x" becomes "x.damaged".
            aside += ".damaged";
            // A rename cannot replace a folder that has contents, so the one set aside earlier
            // goes first. The code is checked once, after the rename, which sets it anew.
            std::filesystem::remove_all(aside, ec);
            std::filesystem::rename(path, aside, ec);
            if (ec)
                return fail("a folder stands in its place and cannot be moved aside: " + ec.message());
            Tavrin::LogW(kLogTag,
                         "A folder stood in place of " + path.string() + "; moved to " + aside.string());
            return true;
        }
        std::string error;
        if (!platform::Files::Remove(path, &error))
            return fail(error);
        // Comes after the removal: had the file stayed while the mark went, a won board would be
        // offered again.
        ForgetEnded(gameMode);
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

// Ends a board without touching its file: the raw first line goes into the preferences, and from
// then on FileExists and ReadBoardLines treat a file starting with that line as absent. Failures
// are reported and not passed on.
void LevelData::MarkBoardEnded(Mode gameMode) {
    try {
        const std::optional<std::string> first = SaveFileLines::ReadLine(GetFullPathName(gameMode), 0);
        // Without a first line there is nothing to recognise the file by, so no mark is set.
        if (first && !first->empty())
            TavrinPrefs::SetString(EndedKey(gameMode), *first, false);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e, "MarkBoardEnded " + ModeName(gameMode));
    }
}

// SaveData calls this after each write, so the early return spares the preferences a delete and a
// save when there is no mark, the usual case during play.
void LevelData::ForgetEnded(Mode gameMode) {
    const std::string key = EndedKey(gameMode);
    if (!TavrinPrefs::GetString(key, std::nullopt))
        return;
    TavrinPrefs::DeleteKey(key);
    TavrinPrefs::Save();
}

// Checks the passphrase and the board, builds the plain lines, enciphers and writes them, then
// drops the ended mark. A refused save is reported but not returned, so a caller that must know
// has to read the file back, as TryCreateLevelData does.
void LevelData::SaveData(Mode gameMode, int levelID, Difficulty difficulty, int lives,
                         const std::string& time, const GameData::Board_Data& board_data,
                         const std::optional<BoardNotesIn>& board_notes) {
    const std::filesystem::path path = GetFullPathName(gameMode);
    // A function rather than a ready text, so the description is put together just when a save is
    // refused.
    auto context = [&](const char* what) {
        return fmt::format(
            "{0}. Mode:{1} ActiveMode:{2} Level:{3} Difficulty:{4} Lives:{5} Time:{6} Board:{7} "
            "Notes:{8}",
            what, ModeName(gameMode), ModeName(GameModeMgr::GetGameMode()), levelID,
            DifficultyName(difficulty), lives, time, DescribeBoardData(board_data),
            DescribeNotes(board_notes));
    };
    try {
        // Without the passphrase nothing can be enciphered; the file is then left as it is.
        CryptoMgr::encryptionKey();
    } catch (const std::exception&) {
        Tavrin::HandleException(std::runtime_error("SaveData CryptoMgr null"),
                                context("SaveData CryptoMgr null"));
        return;
    }
    // JoinCells below dereferences all three cell lists, so an unset or short one must be turned
    // away before the lines are built.
    if (!IsValidBoardData(board_data)) {
        Tavrin::HandleException(std::runtime_error("Invalid board data"), context("Invalid board data"));
        return;
    }

    // The level line comes first, and its enciphered text is what MarkBoardEnded stores. The
    // difficulty stands before the boards, so ReadData_Board can turn down a mismatch without
    // parsing any cells.
    std::vector<std::string> plain = {
        std::string(TAG_LEVEL_ID) + TAG_SEPARATOR + std::to_string(levelID),
        std::string(TAG_DIFFICULTY) + TAG_SEPARATOR + std::to_string(static_cast<int>(difficulty)),
        std::string(TAG_TIME) + TAG_SEPARATOR + time,
        std::string(TAG_LIVES) + TAG_SEPARATOR + std::to_string(lives),
        std::string(TAG_BOARD_INITIAL) + TAG_SEPARATOR + JoinCells(board_data.initial),
        std::string(TAG_BOARD_UNSOLVED) + TAG_SEPARATOR + JoinCells(board_data.unsolved),
        std::string(TAG_BOARD_SOLVED) + TAG_SEPARATOR + JoinCells(board_data.solved),
    };
    if (board_notes) {
        for (const auto& [key, texts] : *board_notes) {
            // The key must already hold the tag and the cell number joined by the separator,
            // because the readers expect the notes as the third part.
            std::string line = key + TAG_SEPARATOR;
            bool any = false;
            for (const std::string& text : texts) {
                // A single space stands for an unused note, so the texts "3", " " and "7" are
                // written as "3,7,".
                if (text == " ")
                    continue;
                line += text + ",";
                any = true;
            }
            // A cell without notes gets no line at all.
            if (any)
                plain.push_back(std::move(line));
        }
    }

    // An exception from this write leaves before the mark is dropped, so a won board still on disk
    // stays ended.
    SaveFileLines::Write(path, EncipherLines(gameMode, plain));
    // A new board in the file: a mark of a won one no longer applies (its first line may be the same text).
    ForgetEnded(gameMode);
    Tavrin::LogD(kLogTag, "Level " + std::to_string(levelID) + " Successfully Saved");
}

// Gives -1 when there is no running board or no level line, and 0 when the value is no number.
// TryCreateLevelData refuses levels of 0 and below, so neither result matches a level it has
// built.
int LevelData::ReadData_Level_ID(Mode gameMode) {
    std::optional<std::string> value = FindTagValue(gameMode, TAG_LEVEL_ID);
    if (!value)
        return -1;
    return ParseInt(*value).value_or(0);
}

// Gives -1 when there is no running board or no such line, but throws when the value is no number;
// callers that want to go on must catch that, as EnsureLevelData does.
int LevelData::ReadData_Difficulty(Mode gameMode) {
    std::optional<std::string> value = FindTagValue(gameMode, TAG_DIFFICULTY);
    if (!value)
        return -1;
    std::optional<int> parsed = ParseInt(*value);
    if (!parsed)
        throw std::invalid_argument("Invalid saved difficulty: " + *value);
    return *parsed;
}

// Gives -1 when there is no running board or no time line, which keeps "nothing saved" apart from
// the 0 given for a damaged value.
float LevelData::ReadData_Time(Mode gameMode) {
    std::optional<std::string> value = FindTagValue(gameMode, TAG_TIME);
    if (!value)
        return -1.0f;
    // Invariant first, then the device's number form, as the preference store reads numbers: "61.125"
    // must not read as 61125 under a culture with a decimal comma. A comma never appears in the invariant
    // form, so a text with one is read in the device's form only.
    std::optional<float> parsed;
    if (value->find(',') == std::string::npos)
        parsed = platform::Culture::Invariant().ParseFloat(*value);
    // Reached for a text with a comma or one the invariant form refused: "61,125" reads as 61.125
    // on a device with a decimal comma.
    if (!parsed)
        parsed = platform::Culture::Current().ParseFloat(*value);
    // The play clock and the time part of the score take this as it stands: a damaged "NaN" or a
    // negative time would corrupt both, so such a value reads as a fresh clock.
    if (!parsed || !std::isfinite(*parsed) || *parsed < 0.0f)
        return 0.0f;
    return *parsed;
}

int LevelData::ReadData_Lives(Mode gameMode) {
    std::optional<std::string> value = FindTagValue(gameMode, TAG_LIVES);
    if (!value)
        return 0;
    // Brings a damaged number back into range: a stored -4 reads as 0, and a number above
    // TOTAL_LIVES as TOTAL_LIVES.
    return std::clamp(ParseInt(*value).value_or(0), 0, Lives::TOTAL_LIVES);
}

// Gathers all lines in one pass, then checks sections, counts, digit ranges and notes in that
// order. A board that does not fit gives nullopt and a log line; a line without a separator or a
// difficulty that is no number throws instead.
std::optional<GameData::Board_Data> LevelData::ReadData_Board(Mode gameMode, Difficulty difficulty) {
    const std::string mode = ModeName(gameMode);
    const std::string requested = DifficultyName(difficulty);
    std::optional<std::vector<std::string>> lines = ReadBoardLines(gameMode);
    if (!lines) {
        Tavrin::LogD(kLogTag,
                     fmt::format("ReadData_Board missing file. Mode:{0} Requested:{1}", mode, requested));
        return std::nullopt;
    }

    struct Section {
        // Holds at most CELL_COUNT values, however long the line is.
        std::vector<int> values;
        int count = 0;  // Every value met, also those past the 81st.
        // Tells a section that is absent from one that is there without any numbers.
        bool seen = false;
    };
    Section initial, unsolved, solved;
    std::set<int> noteCells;
    // The first fault found in the notes. It is kept until the boards have passed their checks, so
    // a fault in the boards is the one logged when there are both.
    std::string notesProblem;

    for (const std::string& line : *lines) {
        std::vector<std::string> parts = ReadLineParts(line);
        if (parts.empty())
            continue;
        const std::string& tag = parts[0];
        if (tag == TAG_DIFFICULTY) {
            std::optional<int> saved = ParseInt(parts[1]);
            if (!saved)
                throw std::invalid_argument("Invalid saved difficulty: " + parts[1]);
            // Ends the pass at once: a board of another difficulty is not the one asked for,
            // whatever the remaining lines hold.
            if (*saved != static_cast<int>(difficulty)) {
                Tavrin::LogD(
                    kLogTag,
                    fmt::format("ReadData_Board difficulty mismatch. Mode:{0} Requested:{1} Saved:{2}", mode,
                                requested, parts[1]));
                return std::nullopt;
            }
            continue;
        }
        if (tag == TAG_CELL_NOTES) {
            // One fault is enough to refuse the board, so later notes lines are not parsed.
            if (!notesProblem.empty())
                continue;
            try {
                int cell = ParseNotesLine(parts).first;
                // The insertion fails when the cell is already in the set, which means a second
                // line for it.
                if (!noteCells.insert(cell).second)
                    notesProblem = fmt::format("Second notes line of cell {0}", cell);
            } catch (const InvalidNotes& e) {
                notesProblem = e.what();
            }
            continue;
        }
        Section* section = tag == TAG_BOARD_INITIAL    ? &initial
                           : tag == TAG_BOARD_UNSOLVED ? &unsolved
                           : tag == TAG_BOARD_SOLVED   ? &solved
                                                       : nullptr;
        // Level, time and lives have their own readers, and their lines are passed over here, as
        // are unknown tags.
        if (section == nullptr)
            continue;
        section->seen = true;
        for (std::string_view part : TavrinTools::SplitKeepingEmpty(parts[1], ',')) {
            std::optional<int> value = ParseInt(part);
            // Skips the empty piece after the last comma. Other text that is no number is skipped
            // too, and the count then falls short of CELL_COUNT.
            if (!value)
                continue;
            // Counts on after the list is full: a line of 82 numbers leaves 81 values but a count
            // of 82 and is refused. A section that occurs twice adds up to 162 and fails the same
            // way.
            ++section->count;
            if (section->values.size() < static_cast<std::size_t>(CELL_COUNT))
                section->values.push_back(*value);
        }
    }

    const std::string head = fmt::format("Mode:{0} Requested:{1} ", mode, requested);
    if (!initial.seen || !unsolved.seen || !solved.seen) {
        Tavrin::LogD(kLogTag, "ReadData_Board missing section. " + head +
                                  fmt::format("Initial:{0} Unsolved:{1} Solved:{2}", BoolText(initial.seen),
                                              BoolText(unsolved.seen), BoolText(solved.seen)));
        return std::nullopt;
    }
    if (initial.count != CELL_COUNT || unsolved.count != CELL_COUNT || solved.count != CELL_COUNT) {
        Tavrin::LogD(kLogTag, "ReadData_Board invalid counts. " + head +
                                  fmt::format("Initial:{0} Unsolved:{1} Solved:{2}", initial.count,
                                              unsolved.count, solved.count));
        return std::nullopt;
    }
    // Cells index the board's digit tables and the solution decides every move, so a value out of range
    // would read past arrays or make the board unwinnable.
    bool initialOk = AllWithin(initial.values, 0, 9);
    bool unsolvedOk = AllWithin(unsolved.values, 0, 9);
    // Zero marks an empty cell, which the starting and current boards may have; a solution has
    // none, so its range starts at 1.
    bool solvedOk = AllWithin(solved.values, 1, 9);
    if (!initialOk || !unsolvedOk || !solvedOk) {
        Tavrin::LogD(kLogTag, "ReadData_Board invalid values. " + head +
                                  fmt::format("Initial:{0} Unsolved:{1} Solved:{2}", BoolText(initialOk),
                                              BoolText(unsolvedOk), BoolText(solvedOk)));
        return std::nullopt;
    }
    if (!notesProblem.empty()) {
        Tavrin::LogD(kLogTag, "ReadData_Board invalid notes. " + head + notesProblem);
        return std::nullopt;
    }

    GameData::Board_Data board;
    board.initial = GameData::Board_Data::MakeCells(std::move(initial.values));
    board.unsolved = GameData::Board_Data::MakeCells(std::move(unsolved.values));
    board.solved = GameData::Board_Data::MakeCells(std::move(solved.values));
    Tavrin::LogD(kLogTag, "ReadData_Board success. " + head +
                              fmt::format("InitialFilled:{0} UnsolvedFilled:{1} SolvedFilled:{2} ",
                                          CountFilled(board.initial), CountFilled(board.unsolved),
                                          CountFilled(board.solved)) +
                              "Initial:" + GetBoardSnapshot(board.initial) + " Unsolved:" +
                              GetBoardSnapshot(board.unsolved) + " Solved:" + GetBoardSnapshot(board.solved));
    return board;
}

// Gives an empty map when there is no running board. Bad notes throw here, whereas ReadData_Board
// turns the same faults into nullopt, so a file it has accepted has notes that pass here as well.
LevelData::BoardNotes LevelData::ReadData_BoardNotes(Mode gameMode) {
    BoardNotes notes;
    std::optional<std::vector<std::string>> lines = ReadBoardLines(gameMode);
    if (!lines)
        return notes;
    for (const std::string& line : *lines) {
        std::vector<std::string> parts = ReadLineParts(line);
        if (parts.empty() || parts[0] != TAG_CELL_NOTES)
            continue;
        auto [cell, digits] = ParseNotesLine(parts);
        // The insertion keeps the first entry and reports the second, so a repeated cell is
        // refused rather than merged or overwritten.
        if (!notes.emplace(cell, std::move(digits)).second) {
            throw InvalidNotes(fmt::format("Second notes line of cell {0}", cell));
        }
    }
    return notes;
}

// Checks that the three lists are set and have CELL_COUNT entries, not what digits they hold; the
// ranges are checked in ReadData_Board.
bool LevelData::IsValidBoardData(const GameData::Board_Data& board) {
    auto full = [](const Cells& cells) {
        return cells && cells->size() == static_cast<std::size_t>(CELL_COUNT);
    };
    return full(board.initial) && full(board.unsolved) && full(board.solved);
}

// Keeps the saved board if it can be read and its difficulty and level match; otherwise builds the
// level anew over it. True means that a readable board for this level is on disk afterwards.
bool LevelData::EnsureLevelData(Mode gameMode, Difficulty difficulty, int levelID) {
    const std::string mode = ModeName(gameMode);
    const std::string requested = DifficultyName(difficulty);
    // False for a won board too, which therefore takes the path of a missing file and is replaced
    // without a report of invalid data.
    const bool fileExists = FileExists(gameMode);
    Tavrin::LogD(kLogTag,
                 fmt::format("EnsureLevelData start. Mode:{0} Level:{1} Difficulty:{2} FileExists:{3}", mode,
                             levelID, requested, BoolText(fileExists)));

    // A file that does not decipher or parse counts as one that does not fit: the level is built anew
    // rather than left unplayable. One that cannot be read at all may hold the player's board intact: it
    // is reported and left alone.
    std::optional<GameData::Board_Data> board;
    // Stays -1 when the level is not read, which no level accepted by TryCreateLevelData equals.
    int savedLevel = -1;
    try {
        board = ReadData_Board(gameMode, difficulty);
        if (fileExists)
            savedLevel = ReadData_Level_ID(gameMode);
    } catch (const SaveFileLines::UnreadableFile& e) {
        // This handler has to stand before the general one, which would otherwise take the
        // exception and let a new board be written over the file.
        Tavrin::HandleException(e,
                                fmt::format("EnsureLevelData unreadable file left as it is. Mode:{0}", mode));
        return false;
    } catch (const std::exception& e) {
        // The board may have been read before the level number threw, so it is dropped to keep it
        // from being used.
        board.reset();
        Tavrin::LogD(kLogTag,
                     fmt::format("EnsureLevelData unreadable file. Mode:{0} Error:{1}", mode, e.what()));
    }

    if (board && IsValidBoardData(*board) && savedLevel == levelID) {
        Tavrin::LogD(kLogTag,
                     fmt::format("EnsureLevelData using existing file. Mode:{0} Level:{1} Difficulty:{2}",
                                 mode, levelID, requested));
        return true;
    }

    if (fileExists) {
        int savedDifficulty = -1;
        try {
            savedDifficulty = ReadData_Difficulty(gameMode);
        } catch (const std::exception&) {
            // Already logged above as unreadable; the report below says the file does not fit.
        }
        // Taken before the level is rebuilt, since the new board then replaces these lines. The
        // limits of 4096 characters and 30 lines keep the report short.
        std::string raw = ReadRawFileSnippet(GetFullPathName(gameMode), 4096, 30);
        Tavrin::LogD(kLogTag, fmt::format("EnsureLevelData regenerating. Mode:{0} Level:{1} Difficulty:{2} "
                                          "SavedLevel:{3} SavedDifficulty:{4}",
                                          mode, levelID, requested, savedLevel, savedDifficulty));
        Tavrin::HandleException(
            std::runtime_error("Invalid level data"),
            fmt::format("Invalid level data. Mode:{0} Level:{1} SavedLevel:{2} Difficulty:{3} "
                        "SavedDifficulty:{4} Raw:{5}",
                        mode, levelID, savedLevel, requested, savedDifficulty, raw));
    } else {
        Tavrin::LogD(kLogTag,
                     fmt::format("EnsureLevelData creating missing file. Mode:{0} Level:{1} Difficulty:{2}",
                                 mode, levelID, requested));
    }
    return TryCreateLevelData(gameMode, difficulty, levelID);
}

// Finds the puzzle for the level, saves it as a fresh board and reads it back. False means that
// the level number was refused, the puzzle could not be built or the saved board did not pass the
// checks.
bool LevelData::TryCreateLevelData(Mode gameMode, Difficulty difficulty, int levelID) {
    if (levelID <= 0)
        return false;
    const std::string mode = ModeName(gameMode);
    const std::string requested = DifficultyName(difficulty);
    Tavrin::LogD(kLogTag, fmt::format("TryCreateLevelData start. Mode:{0} Level:{1} Difficulty:{2}", mode,
                                      levelID, requested));
    try {
        int puzzleId = levelID;
        if (gameMode == Mode::DAILY_CHALLENGE || gameMode == Mode::EVENT) {
            // yyyyMMdd, or the event's year, id and level number in two digits each.
            std::string text = std::to_string(levelID);
            // The three pieces cut out below need eight digits, so a shorter number is refused
            // first.
            if (text.size() < 8)
                return false;
            // For the daily challenge 20240315 the pieces are 2024, 3 and 15: the year and month
            // choose the generator, the day the puzzle.
            int year = std::stoi(text.substr(0, 4));
            int middle = std::stoi(text.substr(4, 2));
            int last = std::stoi(text.substr(6, 2));
            if (gameMode == Mode::DAILY_CHALLENGE) {
                puzzleId = DailyChallengeLevelGenerator(year, middle).GetLevelUniqueId(difficulty, last);
            } else {
                puzzleId = EventLevelGenerator(year, static_cast<EventMgr::EventId>(middle))
                               .GetLevelUniqueId(difficulty, last);
            }
        }
        // On the map, difficulties above VERY_EASY pass their own number as the table; VERY_EASY
        // and the other modes pass 0.
        int customTable =
            gameMode == Mode::MAP && difficulty > Difficulty::VERY_EASY ? static_cast<int>(difficulty) : 0;
        SudokuTokenizer puzzle(gameMode, difficulty, puzzleId, customTable);
        GameData::Board_Data board =
            BoardFromPuzzleTexts(puzzle.GetLevelInitialData(), puzzle.GetLevelSolvedData());
        // Saved under the requested level and not under puzzleId, because EnsureLevelData later
        // compares the stored number with the level asked for. A new board starts with all lives,
        // a clock at 0 and no notes.
        SaveData(gameMode, levelID, difficulty, Lives::TOTAL_LIVES, "0", board, std::nullopt);

        // SaveData does not return whether it wrote, so reading the file back is the proof. It
        // also applies the range checks, which catch a 0 in the solution.
        std::optional<GameData::Board_Data> saved = ReadData_Board(gameMode, difficulty);
        if (saved && IsValidBoardData(*saved)) {
            Tavrin::LogD(kLogTag, fmt::format("TryCreateLevelData success. Mode:{0} Level:{1} Difficulty:{2}",
                                              mode, levelID, requested));
            return true;
        }
        Tavrin::LogD(kLogTag,
                     fmt::format("TryCreateLevelData failed validation after save. Mode:{0} Level:{1} "
                                 "Difficulty:{2}",
                                 mode, levelID, requested));
        return false;
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
        return false;
    }
}

GameData::Board_Data LevelData::BoardFromPuzzleTexts(std::string_view initialText,
                                                     std::string_view solvedText) {
    auto digits = [](std::string_view text, const char* which) {
        // One character per cell with no separators, so the length must be exactly CELL_COUNT; a
        // short text would otherwise give a board with missing cells.
        if (text.size() != static_cast<std::size_t>(CELL_COUNT)) {
            throw std::invalid_argument(fmt::format("The {0} board has {1} cells", which, text.size()));
        }
        std::vector<int> values;
        values.reserve(text.size());
        for (char c : text) {
            if (c < '0' || c > '9')
                throw std::invalid_argument(fmt::format("The {0} board holds '{1}'", which, c));
            // The digits follow one another in the character set, so '7' - '0' gives 7.
            values.push_back(c - '0');
        }
        return values;
    };
    std::vector<int> initial = digits(initialText, "starting");
    GameData::Board_Data board;
    // Copied here and moved in the next step, so both boards start out equal: nothing has been
    // filled in yet. The order matters, since the list is empty after the move.
    board.initial = GameData::Board_Data::MakeCells(initial);
    board.unsolved = GameData::Board_Data::MakeCells(std::move(initial));
    board.solved = GameData::Board_Data::MakeCells(digits(solvedText, "solution"));
    return board;
}

// Counts the cells that are not 0; an unset list counts as none.
int LevelData::CountFilled(const Cells& cells) {
    if (!cells)
        return 0;
    return static_cast<int>(std::count_if(cells->begin(), cells->end(), [](int v) { return v != 0; }));
}

std::string LevelData::GetBoardSnapshot(const Cells& cells) {
    if (!cells)
        return "null";
    std::string text;
    // A list longer than a board is cut to CELL_COUNT, and a shorter one is printed as far as it
    // goes.
    std::size_t count = std::min(cells->size(), static_cast<std::size_t>(CELL_COUNT));
    for (std::size_t i = 0; i < count; ++i) {
        // A slash starts each row but the first, so a full board of single digits gives 81 digits
        // and 8 slashes.
        if (i > 0 && i % 9 == 0)
            text += '/';
        text += std::to_string((*cells)[i]);
    }
    return text;
}

// The size alone, or "null" for an unset list. It is used to describe refused boards, so it has to
// cope with lists that are not set.
std::string LevelData::ArrayInfo(const Cells& cells) {
    return cells ? std::to_string(cells->size()) : "null";
}

std::string LevelData::DescribeBoardData(const GameData::Board_Data& board) {
    return "initial:" + ArrayInfo(board.initial) + " unsolved:" + ArrayInfo(board.unsolved) +
           " solved:" + ArrayInfo(board.solved);
}

// The number of entries, where "null" means that no notes were passed and "0" that the map was
// empty.
std::string LevelData::DescribeNotes(const std::optional<BoardNotesIn>& notes) {
    return notes ? std::to_string(notes->size()) : "null";
}

// Joins the stored lines with "|" for a report, still enciphered as they are in the file. It
// returns a text in every outcome: "missing" without a file, or the kind of error if reading
// throws.
std::string LevelData::ReadRawFileSnippet(const std::filesystem::path& path, int maxChars, int maxLines) {
    try {
        std::optional<std::vector<std::string>> lines = SaveFileLines::Read(path);
        if (!lines)
            return "missing";
        const std::size_t charLimit = static_cast<std::size_t>(std::max(0, maxChars));
        // At least one line is taken, even if the caller asks for none.
        const std::size_t lineLimit = maxLines < 2 ? 1 : static_cast<std::size_t>(maxLines);
        std::string joined;
        std::size_t taken = 0;
        for (const std::string& line : *lines) {
            if (taken > 0)
                joined += '|';
            joined += line;
            // Tested after the line was added, so the text can run past the character limit by
            // part of a line; the cut below brings it back to the limit.
            if (++taken >= lineLimit || joined.size() >= charLimit)
                break;
        }
        if (joined.size() > charLimit)
            joined.resize(charLimit);
        return joined;
    } catch (const std::exception& e) {
        // The reference is to a polymorphic type, so typeid names the class that was actually
        // thrown and not std::exception.
        return "read_error:" + platform::TypeNames::Demangled(typeid(e));
    }
}
