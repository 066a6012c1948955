// The daily-challenge record's trophy reads and counts, reset and start-up migration steps.
#include "challenges/UserDCMgr.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "challenges/DailyChallengeMgr.h"
#include "core/DCData.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"

namespace {

// The code points of a UTF-8 text; a damaged sequence throws.
std::vector<int> DecodeUtf8(const std::string& text) {
    std::vector<int> codes;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 1;
        int code = lead;
        if (lead >= 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0x80) {
            throw std::invalid_argument("Trophy text: stray UTF-8 continuation byte at " + std::to_string(i));
        }
        if (i + static_cast<std::size_t>(length) > text.size())
            throw std::invalid_argument("Trophy text: cut UTF-8 sequence at " + std::to_string(i));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                throw std::invalid_argument("Trophy text: damaged UTF-8 sequence at " + std::to_string(i));
            code = (code << 6) | (next & 0x3F);
        }
        codes.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return codes;
}

}  // namespace

std::vector<int> UserDCMgr::GetTrophyValues() {
    const std::string stored = TavrinPrefs::GetString(SP_DC_TROPHIES, "");
    if (stored.empty())
        return {0};  // An absent text reads as one character of code 0.
    return DecodeUtf8(stored);
}

std::array<int, 2> UserDCMgr::GetDailyChallengeTrophyData(int year, int month112) {
    try {
        const int position = DailyChallengeMgr::GetMonthPosition(year, month112);
        const std::vector<int> values = GetTrophyValues();
        if (position < 0 || static_cast<std::size_t>(position) >= values.size())
            return {0, 0};
        const int value = values[static_cast<std::size_t>(position)];
        if (value > 100)
            return {1, value - 100};
        return {0, value};
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "GetDailyChallengeTrophyData");
        return {0, 0};
    }
}

int UserDCMgr::GetTotalTrophyCount() {
    return TavrinPrefs::GetInt(SP_DC_TROPHY_COUNT, 0);
}

int UserDCMgr::GetTrophyCount(TrophyType type) {
    int count = 0;
    const bool anyColourStored = TavrinPrefs::TryGetIntSilent(SP_DC_TROPHY_GOLD, count) ||
                                 TavrinPrefs::TryGetIntSilent(SP_DC_TROPHY_SILVER, count) ||
                                 TavrinPrefs::TryGetIntSilent(SP_DC_TROPHY_BRONZE, count);
    switch (type) {
        case TrophyType::GOLD:
            return anyColourStored ? TavrinPrefs::GetInt(SP_DC_TROPHY_GOLD, 0) : GetTotalTrophyCount();
        case TrophyType::SILVER:
            return anyColourStored ? TavrinPrefs::GetInt(SP_DC_TROPHY_SILVER, 0) : 0;
        case TrophyType::BRONZE:
            return anyColourStored ? TavrinPrefs::GetInt(SP_DC_TROPHY_BRONZE, 0) : 0;
    }
    return 0;
}

void UserDCMgr::Reset() {
    TavrinPrefs::DeleteKeys({SP_DC_PROGRESS_TO_SYNC, SP_DC_TROPHIES_TO_SYNC, SP_DC_TROPHIES,
                             SP_DC_TROPHY_COUNT, SP_DC_TROPHY_GOLD, SP_DC_TROPHY_SILVER,
                             SP_DC_TROPHY_BRONZE});
}

// Neither the month file's progress nor the trophy counters are kept yet: there is nowhere to move the
// old values to, so both leave the copied preferences as they are and report that nothing changed.
bool UserDCMgr::MigrateLegacyCurrentMonthProgressIfNeeded() {
    Tavrin::LogD("LegacyMigration", "DC progress: the month record is not kept yet; nothing moved.");
    return false;
}

bool UserDCMgr::RebuildLegacyTrophyCountersAfterMigration() {
    Tavrin::LogD("LegacyMigration", "DC trophies: the trophy counters are not kept yet; nothing recounted.");
    return false;
}

// The month's trophy value and the trophy colours come with the trophy record; the progress digit and
// the total count are kept here already.
void UserDCMgr::UpdateDCProgress(int levelID, int stars) {
    try {
        const int year = levelID / 10000;
        const int month112 = levelID / 100 % 100;
        const int day = levelID % 100;
        if (month112 < 1 || month112 > 12 || day < 1 || day > DailyChallengeMgr::DaysInMonth(year, month112))
            throw std::invalid_argument("Invalid daily challenge level id: " + std::to_string(levelID));
        const std::array<std::string, 2> month = DCData::ReadData(year, month112);
        std::string progress = month[0];
        if (progress.size() < 32)
            progress = DCData::DEFAULT_MONTH_TEXT;
        const int digit = std::clamp(stars, 0, 3);
        const auto at = static_cast<std::size_t>(day);
        if (digit > progress[at] - '0') {
            progress[at] = static_cast<char>('0' + digit);
            DCData::SaveData(progress, month[1], year, month112);
            TavrinPrefs::SetInt(SP_DC_PROGRESS_TO_SYNC, 1, false);
        }
        if (day == DailyChallengeMgr::DaysInMonth(year, month112))
            TavrinPrefs::SetInt(SP_DC_TROPHY_COUNT, GetTotalTrophyCount() + 1, true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UserDCMgr.UpdateDCProgress");
    }
}
