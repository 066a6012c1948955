// The daily-challenge record: month texts, trophy values and counters, the server merge and the legacy
// import.
#include "challenges/UserDCMgr.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "challenges/DailyChallengeMgr.h"
#include "core/DCData.h"
#include "core/DebugMgr.h"
#include "core/GameModeMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/PreferenceBackend.h"
#include "platform/Random.h"
#include "progress/AchievementMgr.h"
#include "progress/BadgeMgr.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"

namespace {

// Keeps the daily-challenge record in two stores: a progress and a difficulty text per month, held
// by DCData, and one trophy text in the preferences with a 16-bit value per month. Recording a day
// raises its digit, and the new star total then updates the user's stars, the trophy value and the
// counters. In the other direction, a month without progress gets digits generated from its trophy
// value. The server merge keeps the higher value and recounts the trophies. Caches hold the last
// month and the trophy text, and a batch gathers month writes during a merge.
constexpr const char* kReplaceTag = "DailyChallengeMgr";
constexpr const char* kLegacyTag = "LegacyMigration";
// 160 is a won month with 60 stars, 60 an unwon month with as many. Stars top out at 31 * 3 = 93,
// so they stay below the mark.
constexpr int kWonOffset = 100;          // A trophy value above it marks a won month.
constexpr int kFirstCountedYear = 2026;  // Months before it count as gold, whatever their stars.

// The last month read and the trophy text. The data folder and the preference store can change under a
// run (--data-dir at start-up, every test), so each cache remembers what it was read from.
struct Caches {
    // An empty text counts as not loaded, even when the year, month and folder match.
    std::string dcProgress;
    std::string dcDifficulty;
    int dcProgressYear = 0;
    int dcProgressMonth112 = 0;
    std::filesystem::path monthFolder;
    // Holds nothing until the first read. The generation beside it tells whether the preferences
    // were loaded anew since then.
    std::optional<std::u16string> rawTrophyData;
    std::uint64_t trophyGeneration = 0;
};

// While a merge reads many months: the file read once at its start, the months it stores written in one
// rewrite at its end.
struct MonthBatch {
    std::vector<std::array<std::string, 2>> months;  // By position.
    std::vector<DCData::MonthTexts> pending;
    // The data folder at the start of the batch. Under another root the batch is neither used nor
    // written.
    std::filesystem::path folder;
};

// Holds a value only between BeginMonthBatch and FlushMonthBatch; otherwise ReadMonth and
// SaveMonth go straight to DCData.
std::optional<MonthBatch>& Batch() {
    static std::optional<MonthBatch> batch;
    return batch;
}

// The batch's place for a month, or nullopt when the month goes to the file itself.
std::optional<std::size_t> BatchSlot(int year, int month112) {
    const std::optional<MonthBatch>& batch = Batch();
    // The range checks come before GetMonthPosition, which throws for a month the calendar never
    // had.
    if (!batch || batch->folder != platform::DataFolder::Root() || month112 < 1 || month112 > 12 ||
        year > DailyChallengeMgr::YEAR_LAST || year < DailyChallengeMgr::YEAR_ZERO ||
        (year == DailyChallengeMgr::YEAR_ZERO && month112 < DailyChallengeMgr::MONTH_ZERO))
        return std::nullopt;
    const auto position = static_cast<std::size_t>(DailyChallengeMgr::GetMonthPosition(year, month112));
    // A month past those read at the start has no slot and goes to the file.
    if (position >= batch->months.size())
        return std::nullopt;
    return position;
}

std::array<std::string, 2> ReadMonth(int year, int month112) {
    if (const std::optional<std::size_t> slot = BatchSlot(year, month112))
        return Batch()->months[*slot];
    return DCData::ReadData(year, month112);
}

void SaveMonth(const std::string& progress, const std::string& difficulty, int year, int month112) {
    if (const std::optional<std::size_t> slot = BatchSlot(year, month112)) {
        MonthBatch& batch = *Batch();
        // The batch's own copy is updated too, so a later read in the same merge sees the new
        // texts before they reach the file.
        batch.months[*slot] = {progress, difficulty};
        batch.pending.push_back({year, month112, progress, difficulty});
        return;
    }
    DCData::SaveData(progress, difficulty, year, month112);
}

// Replaces a batch that is still open and drops its pending months, so a FlushMonthBatch must come
// between two calls.
void BeginMonthBatch(int lastPosition) {
    Batch() = MonthBatch{DCData::ReadAllData(lastPosition), {}, platform::DataFolder::Root()};
}

// Ends the batch before writing, so that a failed write leaves no batch behind; throws as SaveAllData.
void FlushMonthBatch() {
    std::optional<MonthBatch> batch = std::move(Batch());
    // Moving from an optional leaves it holding a value, so only the reset really ends the batch.
    Batch().reset();
    // Months gathered under one data folder are not written into another.
    if (batch && !batch->pending.empty() && batch->folder == platform::DataFolder::Root())
        DCData::SaveAllData(batch->pending);
}

Caches& Cache() {
    static Caches caches;
    return caches;
}

// Says only that the entry belongs to this month and folder. Its texts may still be empty, so
// callers test those as well.
bool MonthCached(int year, int month112) {
    const Caches& c = Cache();
    return c.dcProgressYear == year && c.dcProgressMonth112 == month112 &&
           c.monthFolder == platform::DataFolder::Root();
}

// The texts are replaced together with the month and folder they are checked against, so a later
// lookup cannot pair them with another month.
void CacheMonth(int year, int month112, std::string progress, std::string difficulty) {
    Caches& c = Cache();
    c.dcProgress = std::move(progress);
    c.dcDifficulty = std::move(difficulty);
    c.dcProgressYear = year;
    c.dcProgressMonth112 = month112;
    c.monthFolder = platform::DataFolder::Root();
}

// Year 0 and month 0 match no real month, so the next lookup goes to the store.
void DropMonthCache() {
    CacheMonth(0, 0, {}, {});
}

// A stored text cut short (a damaged line) would refuse every later digit: pad it with "not won".
std::string Padded(std::string text) {
    // An empty text becomes zeros throughout, index 0 included, which does no harm because days
    // start at index 1. A longer text is left as it is.
    if (text.size() < DCData::DEFAULT_MONTH_TEXT.size())
        text.resize(DCData::DEFAULT_MONTH_TEXT.size(), '0');
    return text;
}

// May return a reference to its argument, so the result must be copied or used at once when the
// argument is a temporary.
const std::string& OrDefault(const std::string& text) {
    return text.empty() ? DCData::DEFAULT_MONTH_TEXT : text;
}

struct DayId {
    int year = 0;
    int month112 = 0;
    int day = 0;
};

// yyyyMMdd: eight digits, characters 1-4, 5-6 and 7-8; anything that is no day of a calendar month throws.
DayId ParseLevelId(int levelID) {
    if (levelID < 10000000 || levelID > 99999999)
        throw std::invalid_argument("Invalid daily challenge level id: " + std::to_string(levelID));
    // 20260315 gives 2026, then 202603 % 100 = 3, then 15.
    const DayId id{levelID / 10000, levelID / 100 % 100, levelID % 100};
    if (id.month112 < 1 || id.month112 > 12 || id.day < 1 ||
        id.day > DailyChallengeMgr::DaysInMonth(id.year, id.month112))
        throw std::invalid_argument("Invalid daily challenge level id: " + std::to_string(levelID));
    DailyChallengeMgr::GetMonthPosition(id.year, id.month112);  // Throws for a month the calendar never had.
    return id;
}

// Expects a value above kWonOffset. For March 2026, 193 means 93 stars = 3 * 31, hence GOLD, and
// 131 means 31 stars, hence BRONZE.
UserDCMgr::TrophyType KindOfValue(int year, int month112, int value) {
    if (year < kFirstCountedYear)
        return UserDCMgr::TrophyType::GOLD;
    return UserDCMgr::GetTrophyType(year, month112, value - kWonOffset);
}

const char* CountKey(UserDCMgr::TrophyType type) {
    switch (type) {
        case UserDCMgr::TrophyType::GOLD:
            return UserDCMgr::SP_DC_TROPHIES_GOLD;
        case UserDCMgr::TrophyType::SILVER:
            return UserDCMgr::SP_DC_TROPHIES_SILVER;
        case UserDCMgr::TrophyType::BRONZE:
            return UserDCMgr::SP_DC_TROPHIES_BRONZE;
    }
    return UserDCMgr::SP_DC_TROPHIES_GOLD;
}

// A tally over a whole trophy text. Store overwrites all four counters, whereas AddTrophy and
// RemoveTrophy step one of them, so a recount does not depend on the numbers stored before.
struct TrophyCounts {
    int total = 0;
    int gold = 0;
    int silver = 0;
    int bronze = 0;

    void Add(UserDCMgr::TrophyType type) {
        ++total;
        switch (type) {
            case UserDCMgr::TrophyType::GOLD:
                ++gold;
                break;
            case UserDCMgr::TrophyType::SILVER:
                ++silver;
                break;
            case UserDCMgr::TrophyType::BRONZE:
                ++bronze;
                break;
        }
    }
    void Store() const {
        UserDCMgr::SetTotalTrophyCount(total);
        UserDCMgr::SetTrophyCount(UserDCMgr::TrophyType::GOLD, gold);
        UserDCMgr::SetTrophyCount(UserDCMgr::TrophyType::SILVER, silver);
        UserDCMgr::SetTrophyCount(UserDCMgr::TrophyType::BRONZE, bronze);
    }
};

bool IsStarDigit(char c) {
    return c >= '0' && c <= '3';
}

}  // namespace

// ---- Month texts ---------------------------------------------------------------------------------------

std::string UserDCMgr::GetDCProgress(int year, int month112) {
    // Answers from the cache, else from the batch or file. A month read without stars is filled
    // from its trophy value, and the generated digits are saved so that the next read finds them.
    // A failure is reported and answered with the cached text or the default one.
    try {
        if (MonthCached(year, month112) && !Cache().dcProgress.empty())
            return Cache().dcProgress;
        const std::array<std::string, 2> month = ReadMonth(year, month112);
        CacheMonth(year, month112, Padded(month[0]), month[1]);
        if (!HasAnyProgress(Cache().dcProgress)) {
            if (std::optional<std::string> generated = GenerateProgressFromTrophyData(year, month112)) {
                // Cached before the save, so the catch below can still return the generated digits
                // when the write fails.
                Cache().dcProgress = *generated;
                SaveMonth(*generated, OrDefault(Cache().dcDifficulty), year, month112);
            }
        }
        return Cache().dcProgress;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UserDCMgr.GetDCProgress");
        return MonthCached(year, month112) && !Cache().dcProgress.empty() ? Cache().dcProgress
                                                                          : DCData::DEFAULT_MONTH_TEXT;
    }
}

// Unlike GetDCProgress, this generates nothing and lets a failed read reach the caller. A reload
// replaces the cached progress as well, since both texts share one cache entry.
std::string UserDCMgr::GetDCDifficulty(int year, int month112) {
    if (MonthCached(year, month112) && !Cache().dcDifficulty.empty())
        return Cache().dcDifficulty;
    const std::array<std::string, 2> month = ReadMonth(year, month112);
    CacheMonth(year, month112, Padded(month[0]), Padded(month[1]));
    return Cache().dcDifficulty;
}

// Works on DCData directly, past the cache and the batch, and caches the month only once it is
// saved. A month that already has stars is left alone, because generated digits are a spread of
// the total and not the days really played.
void UserDCMgr::EnsureProgressFromTrophy(int year, int month112) {
    try {
        const std::array<std::string, 2> month = DCData::ReadData(year, month112);
        if (HasAnyProgress(month[0]))
            return;
        std::optional<std::string> generated = GenerateProgressFromTrophyData(year, month112);
        if (!generated)
            return;
        DCData::SaveData(*generated, OrDefault(month[1]), year, month112);
        CacheMonth(year, month112, *generated, month[1]);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UserDCMgr.EnsureProgressFromTrophy");
    }
}

// Index 0 is no day, so the search starts at 1: x0010 has progress, x0000 has none. A text of
// fewer than two characters has none either.
bool UserDCMgr::HasAnyProgress(std::string_view progress) {
    return progress.size() >= 2 && progress.find_first_not_of('0', 1) != std::string_view::npos;
}

// Characters that are not digits add nothing, which also skips the leading x: x0312 gives 6.
int UserDCMgr::GetTotalStars(std::string_view dcProgress) {
    int total = 0;
    for (char c : dcProgress) {
        if (c >= '0' && c <= '9')
            total += c - '0';
    }
    return total;
}

// Counts the days with a digit other than 0, so x3012 gives 3 wins. The month's real length limits
// the count: in a 28-day month indexes 29 to 31 are ignored.
int UserDCMgr::CountWinsFromProgress(std::string_view progress, int year, int month112) {
    if (progress.size() < 2)
        return 0;
    // The index equals the day, so size - 1 is the last day the text holds. The check above keeps
    // that subtraction from wrapping.
    const std::size_t last = std::min(
        static_cast<std::size_t>(DailyChallengeMgr::DaysInMonth(year, month112)), progress.size() - 1);
    int wins = 0;
    for (std::size_t i = 1; i <= last; ++i) {
        if (progress[i] != '0')
            ++wins;
    }
    return wins;
}

int UserDCMgr::CalculateWinsForMonth(int year, int month112) {
    const std::string progress = GetDCProgress(year, month112);
    if (HasAnyProgress(progress))
        return CountWinsFromProgress(progress, year, month112);
    // A blank month can come straight from the cache, without a new look at the trophy value. This
    // second try covers that case and saves nothing.
    const std::optional<std::string> generated = GenerateProgressFromTrophyData(year, month112);
    return generated ? CountWinsFromProgress(*generated, year, month112) : 0;
}

// A '2' replaces a '1' but not a '3', unless the overwrite is forced. An index outside the text is
// logged and the text comes back unchanged.
std::string UserDCMgr::ReplaceIfHigher(std::string input, int index, char newValue, bool forceOverwirte) {
    if (index < 0 || static_cast<std::size_t>(index) >= input.size()) {
        Tavrin::LogE(kReplaceTag, "Index is out of range!");
        return input;
    }
    char& at = input[static_cast<std::size_t>(index)];
    // Compared as unsigned, so the order of bytes above 127 does not depend on whether char is
    // signed.
    if (forceOverwirte || static_cast<unsigned char>(newValue) > static_cast<unsigned char>(at))
        at = newValue;
    return input;
}

// ---- Recording play ------------------------------------------------------------------------------------

void UserDCMgr::UpdateDCProgress(int levelID, int stars) {
    // An id that is no calendar day makes ParseLevelId throw, which ends here as a report with
    // nothing recorded.
    try {
        const DayId id = ParseLevelId(levelID);
        UpdateDCProgress(id.year, id.month112, id.day, stars);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UserDCMgr.UpdateDCProgress");
    }
}

// Stars are held to 0 to 3 so that they fit one digit. Two stars on a day that has three leave the
// text as it was, and SetDCProgress then sees an equal total and stores nothing.
void UserDCMgr::UpdateDCProgress(int year, int month112, int day, int stars) {
    const char digit = static_cast<char>('0' + std::clamp(stars, 0, 3));
    SetDCProgress(year, month112, ReplaceIfHigher(GetDCProgress(year, month112), day, digit, false));
}

// Compares star totals, not single days, and stores only a rise. Going from 40 to 43 adds 3 to the
// user's stars and offers 43, or 143 for a won month, to the trophy text. The month file is
// written first, so a failed write leaves stars and trophies untouched.
void UserDCMgr::SetDCProgress(int year, int month112, const std::string& newDCProgress) {
    try {
        const int stored = GetTotalStars(GetDCProgress(year, month112));
        const int offered = GetTotalStars(newDCProgress);
        if (stored >= offered)
            return;
        // GetDCProgress left this month in the cache, with its difficulty.
        const std::string difficulty = OrDefault(Cache().dcDifficulty);
        DCData::SaveData(newDCProgress, difficulty, year, month112);
        CacheMonth(year, month112, newDCProgress, difficulty);
        UserMgr::AddStars(GameModeMgr::Mode::DAILY_CHALLENGE, offered - stored);
        const auto lastDay = static_cast<std::size_t>(DailyChallengeMgr::DaysInMonth(year, month112));
        // The won mark depends on the digit of the month's last day: with 31 days, index 31 must
        // be above '0'. The size test covers a text too short to hold that day.
        const bool won = lastDay < newDCProgress.size() && newDCProgress[lastDay] > '0';
        SetDailyChallengeTrophyData(year, month112, won ? offered + kWonOffset : offered);
        TavrinPrefs::Save();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UserDCMgr.SetDCProgress");
    }
}

void UserDCMgr::UpdateDCDifficulty(int levelID, DifficultyMgr::Difficulty difficulty) {
    try {
        const DayId id = ParseLevelId(levelID);
        const char digit = static_cast<char>('0' + std::clamp(static_cast<int>(difficulty), 0, 5));
        // Forced, so an easier replay also replaces the digit; stars, in contrast, only rise.
        const std::string text = ReplaceIfHigher(GetDCDifficulty(id.year, id.month112), id.day, digit, true);
        Cache().dcDifficulty = text;
        // GetDCDifficulty left this month in the cache with its progress, so the two texts saved
        // together belong to one month.
        DCData::SaveData(OrDefault(Cache().dcProgress), text, id.year, id.month112);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UserDCMgr.UpdateDCDifficulty");
    }
}

// ---- Trophies ------------------------------------------------------------------------------------------

std::string UserDCMgr::EncodeTrophyText(std::u16string_view text) {
    // Writes each value as one UTF-8 character of one to three bytes. 93 takes a single byte; 193
    // is 0xC1 and becomes C3 81.
    std::string utf8;
    utf8.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        const auto code = static_cast<unsigned>(unit);
        // Surrogate codes have no UTF-8 form of their own, and DecodeTrophyText refuses them too,
        // so nothing is written that could not be read back.
        if (code >= 0xD800 && code <= 0xDFFF)
            throw std::invalid_argument("Trophy text: a surrogate code " + std::to_string(code));
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return utf8;
}

// The inverse of EncodeTrophyText. A character's index is its month position, so damage throws:
// skipping a bad byte would shift the later months.
std::u16string UserDCMgr::DecodeTrophyText(std::string_view utf8) {
    std::u16string text;
    text.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = 1;
        unsigned code = lead;
        // Lead bytes from F0 on belong to longer sequences, whose characters do not fit one 16-bit
        // unit and so cannot be one month's value.
        if (lead >= 0xF0)
            throw std::invalid_argument("Trophy text: a character past 16 bits at " + std::to_string(i));
        if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0x80) {
            throw std::invalid_argument("Trophy text: stray UTF-8 continuation byte at " + std::to_string(i));
        }
        // Checked before the loop below, which would otherwise read past the end of the text.
        if (i + static_cast<std::size_t>(length) > utf8.size())
            throw std::invalid_argument("Trophy text: cut UTF-8 sequence at " + std::to_string(i));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                throw std::invalid_argument("Trophy text: damaged UTF-8 sequence at " + std::to_string(i));
            // For C3 81 the lead leaves 3, and 3 * 64 + 1 = 193.
            code = (code << 6) | (next & 0x3F);
        }
        // Three bytes can spell a surrogate code. Letting it in would make EncodeTrophyText throw
        // at the next write.
        if (code >= 0xD800 && code <= 0xDFFF)
            throw std::invalid_argument("Trophy text: a surrogate code at " + std::to_string(i));
        text += static_cast<char16_t>(code);
        i += static_cast<std::size_t>(length);
    }
    return text;
}

// Decodes the text once for each load of the preferences; another generation number forces a new
// read. Callers get a copy, so their changes count only after SetRawTrophyData.
std::u16string UserDCMgr::GetRawTrophyData() {
    Caches& c = Cache();
    const std::uint64_t generation = platform::PreferenceBackend::Instance().LoadGeneration();
    if (!c.rawTrophyData || c.trophyGeneration != generation) {
        const std::string stored = TavrinPrefs::GetString(SP_DC_TROPHIES, "");
        std::u16string text = DecodeTrophyText(stored);
        if (text.empty())
            text = std::u16string(1, u'\0');  // An absent text reads as one character of code 0.
        // Reached only when decoding succeeded, so a damaged text throws again at the next read
        // and is never cached.
        c.rawTrophyData = std::move(text);
        c.trophyGeneration = generation;
    }
    return *c.rawTrophyData;
}

void UserDCMgr::SetRawTrophyData(std::u16string newData) {
    // Encoding goes first because it can throw; the preference and the cache then both keep the
    // old text.
    const std::string stored = EncodeTrophyText(newData);
    TavrinPrefs::SetString(SP_DC_TROPHIES, stored, false);
    Cache().rawTrophyData = std::move(newData);
    // The cache already holds the new text, so it takes the current generation and need not be
    // decoded again.
    Cache().trophyGeneration = platform::PreferenceBackend::Instance().LoadGeneration();
    // HasDCtoSync reads this flag, so a changed trophy text alone also counts as something to
    // send.
    TavrinPrefs::SetInt(SP_DC_PROGRESS_SYNC, 1, false);
}

// Returns the won flag and the stars: 160 gives {1, 60} and 45 gives {0, 45}. A month past the end
// of the text reads as {0, 0}, and so does a failure after its report.
std::array<int, 2> UserDCMgr::GetDailyChallengeTrophyData(int year, int month112) {
    try {
        const auto position = static_cast<std::size_t>(DailyChallengeMgr::GetMonthPosition(year, month112));
        const std::u16string text = GetRawTrophyData();
        if (position >= text.size())
            return {0, 0};
        const int value = text[position];
        if (value > kWonOffset)
            return {1, value - kWonOffset};
        return {0, value};
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "GetDailyChallengeTrophyData");
        return {0, 0};
    }
}

// Raises a month's value and never lowers it, then brings the trophy counters in line when the
// offered value carries the won mark.
void UserDCMgr::SetDailyChallengeTrophyData(int year, int month112, int value) {
    std::size_t position = 0;
    try {
        position = static_cast<std::size_t>(DailyChallengeMgr::GetMonthPosition(year, month112));
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "SetDailyChallengeTrophyData");
        return;
    }
    // The upper bound lies just below the surrogate codes, which EncodeTrophyText would refuse.
    if (value < 0 || value > 0xD7FF) {  // No 16-bit character of the text could hold it.
        Tavrin::HandleException(std::invalid_argument("Trophy value out of range: " + std::to_string(value)),
                                "SetDailyChallengeTrophyData");
        return;
    }
    std::u16string text = GetRawTrophyData();
    bool changed = false;
    // Zeros fill the months in between. The growth alone counts as a change, even when the value
    // is 0.
    if (text.size() <= position) {
        text.resize(position + 1, u'\0');
        changed = true;
    }
    const int old = text[position];
    if (old < value) {
        text[position] = static_cast<char16_t>(value);
        changed = true;
    }
    if (changed)
        SetRawTrophyData(std::move(text));
    // An offer without the won mark leaves the counters alone, also when the text already holds a
    // won value.
    if (value <= kWonOffset)
        return;
    // The counters follow what the text keeps, the higher of the two; a month counts once in the total,
    // when its value first passes the won mark.
    // The kind goes first: while no kind's key exists, GOLD reads the total.
    const int kept = std::max(old, value);
    // In a 31-day month from 2026 on, 131 to 140 removes a bronze and adds a silver while the
    // total stays. From 60 to 160 nothing is removed, a silver is added and the total grows by
    // one.
    if (old > kWonOffset)
        RemoveTrophy(KindOfValue(year, month112, old));
    // Were the total raised first, the first gold of an empty record would read GOLD as 1 and
    // store 2.
    AddTrophy(KindOfValue(year, month112, kept));
    if (old <= kWonOffset)
        SetTotalTrophyCount(GetTotalTrophyCount() + 1);
    if (year == DailyChallengeMgr::YEAR_ZERO && month112 == DailyChallengeMgr::MONTH_ZERO)
        BadgeMgr::RefreshDailyFirstBadgeForSync();
}

// Gives the month of the first non-zero position as year * 100 + month, such as 202603, or 0 when
// no month has a value.
int UserDCMgr::GetOldestTrophyYearMonth() {
    const std::u16string text = GetRawTrophyData();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\0') {
            const auto [year, month] = DailyChallengeMgr::GetYearMonthFromPosition(static_cast<int>(i));
            return year * 100 + month;
        }
    }
    return 0;
}

// With 30 days, 90 stars or more are GOLD, exactly 30 BRONZE and all other totals SILVER. Totals
// below 30 are SILVER too, so the kind does not tell whether the month was won.
UserDCMgr::TrophyType UserDCMgr::GetTrophyType(int year, int month112, int stars) {
    const int days = DailyChallengeMgr::DaysInMonth(year, month112);
    if (stars >= 3 * days)
        return TrophyType::GOLD;
    if (stars == days)
        return TrophyType::BRONZE;
    return TrophyType::SILVER;
}

int UserDCMgr::GetTotalTrophyCount() {
    return TavrinPrefs::GetInt(SP_DC_TROPHIES_COUNT, 0);
}

void UserDCMgr::SetTotalTrophyCount(int count) {
    TavrinPrefs::SetInt(SP_DC_TROPHIES_COUNT, count, false);
}

int UserDCMgr::GetTrophyCount(TrophyType type) {
    int count = 0;
    // The number read into count is not used; only whether one of the keys exists matters.
    const bool anyKindStored = TavrinPrefs::TryGetIntSilent(SP_DC_TROPHIES_GOLD, count) ||
                               TavrinPrefs::TryGetIntSilent(SP_DC_TROPHIES_SILVER, count) ||
                               TavrinPrefs::TryGetIntSilent(SP_DC_TROPHIES_BRONZE, count);
    // A record without kind keys reads as all gold. Once one of the three is written, each kind
    // answers from its own key, with 0 when that is absent.
    if (!anyKindStored)
        return type == TrophyType::GOLD ? GetTotalTrophyCount() : 0;
    return TavrinPrefs::GetInt(CountKey(type), 0);
}

void UserDCMgr::SetTrophyCount(TrophyType type, int count) {
    TavrinPrefs::SetInt(CountKey(type), count, false);
}

// Builds on GetTrophyCount, so with no kind key and a total of 4, adding a gold stores 5.
void UserDCMgr::AddTrophy(TrophyType type) {
    SetTrophyCount(type, GetTrophyCount(type) + 1);
}

// Stops at zero, so a counter that was lower than the text implies does not turn negative.
void UserDCMgr::RemoveTrophy(TrophyType type) {
    const int count = GetTrophyCount(type);
    if (count > 0)
        SetTrophyCount(type, count - 1);
}

// Turns a month's star total back into daily digits. A won month first gets one star per day and
// then the rest in rounds; an unwon one fills its days from the first with up to three each.
// Without stars there is nothing to spread, and the result is nullopt.
std::optional<std::string> UserDCMgr::GenerateProgressFromTrophyData(int year, int month112) {
    const std::array<int, 2> data = GetDailyChallengeTrophyData(year, month112);
    if (data[1] <= 0)
        return std::nullopt;
    const int monthDays = DailyChallengeMgr::DaysInMonth(year, month112);
    int days = monthDays;
    const DailyChallengeMgr& today = DailyChallengeMgr::Instance();
    // In the calendar's current month the stars go only to days up to today, since later ones
    // cannot have been played. In custom month mode the whole month is used.
    if (today.Ready && !today.isCustomYearMonthMode && today.year == year && today.month112 == month112)
        days = std::clamp(today.day, 1, monthDays);
    // The cap also guarantees an end to the rounds below: with more than 3 * days stars no day
    // would have room and n would never reach 0.
    int n = std::min(data[1], 3 * days);
    // 32 places make day 31 a valid index; index 0 stays unused.
    std::array<int, 32> digits{};
    if (data[0] == 1) {
        // 45 stars over 30 days give each day one, and the remaining 15 lift days 1 to 15 to two.
        const int ones = std::min(days, n);
        for (int d = 1; d <= ones; ++d)
            digits[static_cast<std::size_t>(d)] = 1;
        n -= ones;
        // The step d % days + 1 runs from 1 to days and then starts again at 1.
        for (int d = 1; n > 0; d = d % days + 1) {
            if (digits[static_cast<std::size_t>(d)] < 3) {
                ++digits[static_cast<std::size_t>(d)];
                --n;
            }
        }
    } else {
        // 7 stars become 3, 3 and 1 on the first three days.
        for (int d = 1; d <= days && n > 0; ++d) {
            const int given = std::min(n, 3);
            digits[static_cast<std::size_t>(d)] = given;
            n -= given;
        }
    }
    // The text has an x and 31 digits whatever the month, so a shorter month ends in zeros.
    std::string progress = "x";
    for (int d = 1; d <= 31; ++d)
        progress += static_cast<char>('0' + digits[static_cast<std::size_t>(d)]);
    return progress;
}

std::array<int, 2> UserDCMgr::GetTrophyPanelData(int year, int month112) {
    const std::array<int, 2> data = GetDailyChallengeTrophyData(year, month112);
    // In test mode an unwon month up to this limit shows as won with a random star count. Nothing
    // is stored, so two calls for one month may differ.
    if (Tavrin::TEST_MODE && data[0] == 0 && year * 100 + month112 <= DebugMgr::DC_TROPHY_MIN_UNLOCKED_TROPHY)
        return {1, platform::Random::Range(33, 93)};
    return data;
}

// ---- The server's copy ---------------------------------------------------------------------------------

void UserDCMgr::SyncDailyChallenge(int yearMonth, const std::string& cloudDCProgress,
                                   const std::string& cloudDCTrophies) {
    // The progress text covers a single month, so it is merged only when that is the calendar's
    // current one. The trophy text is merged after it and so meets the value that the progress
    // merge may have raised.
    const DailyChallengeMgr& today = DailyChallengeMgr::Instance();
    if (yearMonth > 0 && !cloudDCProgress.empty() && today.Ready && yearMonth == today.GetYearMonth112())
        SyncDailyChallengeMapProgress(cloudDCProgress);
    if (!cloudDCTrophies.empty())
        SyncDailyChallengeTrophies(cloudDCTrophies);
}

void UserDCMgr::SyncDailyChallengeMapProgress(const std::string& cloudDCProgress) {
    // Takes the higher digit for each day up to today, then leaves the file, the stars and the
    // trophy value to SetDCProgress.
    try {
        const DailyChallengeMgr& today = DailyChallengeMgr::Instance();
        if (!today.Ready)
            throw std::logic_error("The calendar has no current month");
        std::string local = GetDCProgress(today.year, today.month112);
        std::string cloud = cloudDCProgress;
        const auto lastDay = static_cast<std::size_t>(today.day);
        bool changed = false;
        for (std::size_t i = 1; i <= lastDay && i < local.size() && i < cloud.size(); ++i) {
            // Other characters count as no stars on both sides. Without this a letter from the
            // server would compare above each digit and win.
            if (!IsStarDigit(local[i]))
                local[i] = '0';
            if (!IsStarDigit(cloud[i]))
                cloud[i] = '0';
            // Local x120 and server x201 merge to x221, given that at least three days have
            // passed.
            if (cloud[i] > local[i]) {
                local[i] = cloud[i];
                changed = true;
            }
        }
        // Days after today are cleared, so they add nothing to the total that SetDCProgress
        // compares.
        for (std::size_t i = lastDay + 1; i < local.size(); ++i)
            local[i] = '0';
        if (!changed)
            return;
        TavrinPrefs::SetInt(SP_DC_PROGRESS_SYNC, 1, false);
        SetDCProgress(today.year, today.month112, local);
        TavrinPrefs::Save();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UserDCMgr.SyncDailyChallengeMapProgress");
    }
}

void UserDCMgr::SyncDailyChallengeTrophies(const std::string& cloudDCTrophies) {
    // Merges month by month, stores the merged text, counts wins from the month texts, and only
    // then stores stars, counters and wins. A failure on the way is reported and skips the
    // remaining steps.
    try {
        const DailyChallengeMgr& today = DailyChallengeMgr::Instance();
        const auto current = static_cast<std::size_t>(
            DailyChallengeMgr::GetMonthPosition(today.GetYear(), today.GetMonth112()));
        // Decoded before the first write, so a damaged server text throws while the record is
        // still unchanged.
        std::u16string cloud = DecodeTrophyText(cloudDCTrophies);
        std::u16string local = GetRawTrophyData();
        const bool queueFree = TavrinPrefs::GetString(SP_DC_TROPHIES_SYNC, "").empty();
        // The queue holds one month. While it is taken, other months in which this device is ahead
        // are not queued in this pass.
        bool queued = !queueFree;
        bool changed = false;
        int starSum = 0;
        int wins = 0;
        TrophyCounts counts;
        std::size_t i = 0;
        for (; i <= current; ++i) {
            // When both texts have ended there is nothing left to merge. When only one has, a zero
            // is added to it, so its missing month compares as no stars.
            if (i >= cloud.size()) {
                if (i >= local.size())
                    break;
                cloud += u'\0';
                changed = true;
            }
            if (i >= local.size()) {
                local += u'\0';
                changed = true;
            }
            // Raw values are compared, so a won month beats an unwon one: 101 for a single star is
            // above 93.
            if (cloud[i] > local[i]) {
                local[i] = cloud[i];
                changed = true;
            } else if (cloud[i] < local[i] && !queued) {
                // The entry is the position, a bar and the encoded value, which
                // GetDCTrophiesToSync splits again.
                TavrinPrefs::SetString(SP_DC_TROPHIES_SYNC,
                                       std::to_string(i) + "|" + EncodeTrophyText(local.substr(i, 1)), false);
                queued = true;
                changed = true;
            }
            const auto [year, month112] = DailyChallengeMgr::GetYearMonthFromPosition(static_cast<int>(i));
            const int value = local[i];
            if (value <= kWonOffset) {
                starSum += value;
            } else {
                // The mark is no star: 160 adds 60 to the sum and one trophy to the tally.
                starSum += value - kWonOffset;
                counts.Add(KindOfValue(year, month112, value));
            }
        }
        // One past the last merged position: current + 1 after a full pass, less when both texts
        // ended early.
        const std::size_t merged = i;
        // The merged text first: the wins below generate the progress of months the server restored, and
        // must spread the merged star totals, not the ones this device had before.
        if (changed)
            SetRawTrophyData(local);
        // Every month up to the current one is read, and many get a generated progress: one read and one
        // rewrite of the month file for all of them.
        BeginMonthBatch(static_cast<int>(current));
        try {
            for (std::size_t k = 0; k < merged; ++k) {
                const auto [year, month112] =
                    DailyChallengeMgr::GetYearMonthFromPosition(static_cast<int>(k));
                wins += CalculateWinsForMonth(year, month112);
            }
            if (merged <= current)  // The loop stopped short of the current month, which still counts once.
                wins += CalculateWinsForMonth(today.GetYear(), today.GetMonth112());
        } catch (...) {
            // Flushed on this path too, so months generated before the failure are kept and no
            // batch stays open for later reads.
            FlushMonthBatch();
            throw;
        }
        FlushMonthBatch();
        // These totals replace what the device had, so they wait until the wins are counted and
        // the month file is written.
        UserMgr::SyncStars(GameModeMgr::Mode::DAILY_CHALLENGE, starSum);
        counts.Store();
        AchievementMgr::CheckAll(AchievementMgr::AchievementType::TROPHY);
        AchievementMgr::CheckAll(AchievementMgr::AchievementType::GOLD_TROPHY);
        UserStatsMgr::SyncWon(GameModeMgr::Mode::DAILY_CHALLENGE, wins);
        TavrinPrefs::Save();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UserDCMgr.SyncDailyChallengeTrophies");
    }
}

// The flag is raised by a trophy text change, a progress merge or the legacy import, and removed
// by ClearSyncFlags.
bool UserDCMgr::HasDCtoSync() {
    return TavrinPrefs::GetInt(SP_DC_PROGRESS_SYNC, 0) == 1;
}

// Returns a month position and its encoded value: the queued month when there is one, else the
// calendar's current month with its stars. A failure gives two empty texts.
std::array<std::string, 2> UserDCMgr::GetDCTrophiesToSync() {
    const std::string pending = TavrinPrefs::GetString(SP_DC_TROPHIES_SYNC, "");
    if (!pending.empty()) {
        const std::size_t bar = pending.find('|');
        if (bar == std::string::npos)
            return {pending, ""};
        // Only the first bar splits. A value of 124 encodes as a bar itself, so 3|| correctly
        // gives 3 and |.
        return {pending.substr(0, bar), pending.substr(bar + 1)};
    }
    try {
        const DailyChallengeMgr& today = DailyChallengeMgr::Instance();
        const int position = DailyChallengeMgr::GetMonthPosition(today.GetYear(), today.GetMonth112());
        const int stars = GetDailyChallengeTrophyData(today.GetYear(), today.GetMonth112())[1];
        return {std::to_string(position), EncodeTrophyText(std::u16string(1, static_cast<char16_t>(stars)))};
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UserDCMgr.GetDCTrophiesToSync");
        return {"", ""};
    }
}

void UserDCMgr::ClearSyncFlags() {
    TavrinPrefs::DeleteKeys({SP_DC_PROGRESS_SYNC, SP_DC_TROPHIES_SYNC});
}

// Removes a flag only if what would be sent now still equals what was sent, so stars won while the
// request was running stay marked for the next one. The overload without arguments removes both
// unasked.
void UserDCMgr::ClearSyncFlags(const std::array<std::string, 2>& trophiesSent, int year, int month112,
                               const std::string& progressSent) {
    std::vector<std::string> keys;
    const std::string pending = TavrinPrefs::GetString(SP_DC_TROPHIES_SYNC, "");
    if (pending.empty() || GetDCTrophiesToSync() == trophiesSent)
        keys.emplace_back(SP_DC_TROPHIES_SYNC);
    if (GetDCProgress(year, month112) == progressSent)
        keys.emplace_back(SP_DC_PROGRESS_SYNC);
    if (!keys.empty())
        TavrinPrefs::DeleteKeys(keys);
}

// ---- Start-up and reset --------------------------------------------------------------------------------

bool UserDCMgr::TryNormalizeLegacyDCProgress(std::string_view rawProgress, std::string& normalizedProgress) {
    // Needs a leading x and at least one day; otherwise the output is left untouched. Characters
    // outside 0 to 3 become 0 and the length is brought to the default: x35 turns into x30
    // followed by zeros.
    if (rawProgress.size() < 2 || rawProgress[0] != 'x')
        return false;
    std::string text(rawProgress);
    const std::size_t last = std::min<std::size_t>(31, text.size() - 1);
    for (std::size_t i = 1; i <= last; ++i) {
        if (!IsStarDigit(text[i]))
            text[i] = '0';
    }
    text.resize(DCData::DEFAULT_MONTH_TEXT.size(), '0');
    normalizedProgress = std::move(text);
    return true;
}

// Moves a month stored in the preferences as 202603|x0123 into DCData and returns true only when
// that succeeded. The old key stays when the text is malformed, the month already has stars or the
// write fails.
bool UserDCMgr::MigrateLegacyCurrentMonthProgressIfNeeded() {
    const std::string raw = TavrinPrefs::GetString(SP_DC_PROGRESS, "");
    const std::size_t bar = raw.find('|');
    if (raw.empty() || bar == std::string::npos)
        return false;
    const std::optional<int> yearMonth =
        platform::Culture::Invariant().ParseInt(std::string_view(raw).substr(0, bar));
    if (!yearMonth || *yearMonth < 190001 || *yearMonth > 999912 || *yearMonth % 100 < 1 ||
        *yearMonth % 100 > 12)
        return false;
    std::string_view rest = std::string_view(raw).substr(bar + 1);
    // Drops whatever follows a second bar. Without one, find gives npos and substr keeps the whole
    // rest.
    rest = rest.substr(0, rest.find('|'));
    std::string progress;
    if (!TryNormalizeLegacyDCProgress(rest, progress))
        return false;
    try {
        const int year = *yearMonth / 100;
        const int month112 = *yearMonth % 100;
        const std::array<std::string, 2> stored = DCData::ReadData(year, month112);
        // Stars already in the month file take precedence over the legacy text.
        if (HasAnyProgress(stored[0]))
            return false;
        const std::string difficulty = OrDefault(stored[1]);
        DCData::SaveData(progress, difficulty, year, month112);
        CacheMonth(year, month112, progress, difficulty);
        TavrinPrefs::SetInt(SP_DC_PROGRESS_SYNC, 1, false);
        // Deleted only after SaveData has returned, so a failed write leaves the old text for
        // another try.
        TavrinPrefs::DeleteKey(SP_DC_PROGRESS);
        TavrinPrefs::Save();
        Tavrin::LogD(kLegacyTag, platform::Format("Migrated legacy DC progress from {0} to DCData ({1}).",
                                                  SP_DC_PROGRESS, *yearMonth));
        return true;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Legacy DC progress migration");
        return false;
    }
}

// Recounts the won months in the stored trophy text and overwrites the counters with the result.
// Returns false when no text is stored or a step throws.
bool UserDCMgr::RebuildLegacyTrophyCountersAfterMigration() {
    try {
        // Forces a fresh read, so the count rests on what the preferences hold now and not on a
        // text cached earlier.
        Cache().rawTrophyData.reset();
        if (TavrinPrefs::GetString(SP_DC_TROPHIES, "").empty())
            return false;
        const std::u16string text = GetRawTrophyData();
        std::string preview;
        // The log shows at most 16 values, as numbers: 0|131|45.
        for (std::size_t i = 0; i < text.size() && i < 16; ++i) {
            if (i > 0)
                preview += '|';
            preview += std::to_string(static_cast<int>(text[i]));
        }
        Tavrin::LogD(kLegacyTag, platform::Format("DC trophies raw loaded len={0} previewAscii={1}",
                                                  text.size(), preview));
        const platform::CivilTime now = platform::CivilTime::FromUnixMs(
            platform::DeviceClock::ToLocalWallClockMs(platform::DeviceClock::NowUtcMs()));
        // The fresh read gives at least one character, so this does not wrap.
        std::size_t last = text.size() - 1;
        // A device date before the calendar's first month has no position and would make
        // GetMonthPosition throw; the count then runs to the end of the text.
        if (now.year > DailyChallengeMgr::YEAR_ZERO ||
            (now.year == DailyChallengeMgr::YEAR_ZERO && now.month >= DailyChallengeMgr::MONTH_ZERO)) {
            const auto current = static_cast<std::size_t>(DailyChallengeMgr::GetMonthPosition(
                std::min(now.year, DailyChallengeMgr::YEAR_LAST), now.month));
            // Values stored for months after the device's current one are left out of the count.
            last = std::min(last, current);
        }
        TrophyCounts counts;
        for (std::size_t i = 0; i <= last; ++i) {
            const int value = text[i];
            if (value <= kWonOffset)
                continue;
            const auto [year, month112] = DailyChallengeMgr::GetYearMonthFromPosition(static_cast<int>(i));
            counts.Add(KindOfValue(year, month112, value));
        }
        counts.Store();
        TavrinPrefs::Save();
        return true;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Legacy DC trophies counter rebuild");
        return false;
    }
}

void UserDCMgr::Reset() {
    TavrinPrefs::DeleteKeys({SP_DC_PROGRESS_SYNC, SP_DC_TROPHIES_SYNC, SP_DC_TROPHIES, SP_DC_TROPHIES_COUNT,
                             SP_DC_TROPHIES_GOLD, SP_DC_TROPHIES_SILVER, SP_DC_TROPHIES_BRONZE});
    // The caches go with the keys, so later reads do not answer from the old record. The month
    // texts kept by DCData are not touched here.
    DropMonthCache();
    Cache().rawTrophyData.reset();
}

namespace {
// Registered during static initialisation. The handler empties the caches and drops an open batch
// without writing its pending months.
const bool kRunStateRegistered = RunState::Register([] {
    Cache() = Caches{};
    Batch().reset();
});
}  // namespace
