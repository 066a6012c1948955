// Event history: reading the two stored copies and their merge.
#include "challenges/UserEventHistory.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "core/UserData.h"

namespace {

UserData::RowData RowOf(UserEventHistory::HistoryType type) {
    return type == UserEventHistory::HistoryType::LOCAL ? UserData::RowData::EVENT_HISTORY_LOCAL
                                                        : UserData::RowData::EVENT_HISTORY_CLOUD;
}

}  // namespace

UserEventHistory::HistoryMap UserEventHistory::ReadHistory(HistoryType type) {
    UserData::RowData row = RowOf(type);
    std::optional<std::string> text = UserData::ReadData(row, true);
    if (!text || text->empty())
        return {};
    try {
        HistoryMap history;
        nlohmann::json root = nlohmann::json::parse(*text);
        for (const auto& [key, entries] : root.items()) {
            std::vector<UserEventHistoryData>& list = history[std::stoi(key)];
            for (const nlohmann::json& entry : entries) {
                list.push_back({entry.at("Year").get<int>(), entry.at("Stars").get<int>()});
            }
        }
        return history;
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
        try {
            UserData::DeleteData(row);
        } catch (const std::exception& deleteFailure) {
            Tavrin::HandleException(deleteFailure);
        }
        return {};
    }
}

UserEventHistory::HistoryMap UserEventHistory::GetUserEventHistoryMap() {
    HistoryMap merged = ReadHistory(HistoryType::CLOUD);
    HistoryMap local = ReadHistory(HistoryType::LOCAL);
    for (const auto& [eventId, entries] : local) {
        auto found = merged.find(eventId);
        if (found == merged.end()) {
            merged.emplace(eventId, entries);
            continue;
        }
        for (const UserEventHistoryData& entry : entries) {
            bool sameYear = false;
            for (UserEventHistoryData& kept : found->second) {
                if (kept.Year != entry.Year)
                    continue;
                if (entry.Stars > kept.Stars)
                    kept.Stars = entry.Stars;
                sameYear = true;
                break;
            }
            if (!sameYear)
                found->second.push_back(entry);
        }
    }
    return merged;
}

bool UserEventHistory::IsEventCompleted(int year, int eventId) {
    if (year <= 0 || eventId == 0)
        return false;
    HistoryMap history = GetUserEventHistoryMap();
    auto found = history.find(eventId);
    if (found == history.end())
        return false;
    for (const UserEventHistoryData& entry : found->second) {
        if (entry.Year == year)
            return true;
    }
    return false;
}

int UserEventHistory::GetStats(StatIndex index) {
    try {
        const std::optional<std::vector<int>> stats =
            TavrinTools::String2ArrayInt(TavrinPrefs::GetString(SP_EVENT_STATS, "0|0|0|0|0"), '|');
        const auto at = static_cast<std::size_t>(index);
        return stats && at < stats->size() ? (*stats)[at] : 0;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "UserEventHistory.GetStats");
        return 0;
    }
}

void UserEventHistory::Reset() {
    TavrinPrefs::DeleteKey(SP_EVENT_STATS);
}

// The history rows are read here but not written yet, and the counters are not kept: the copied old
// preferences stay in place for the history's own import.
bool UserEventHistory::MigrateLegacyHistoryPrefsIfNeeded() {
    return false;
}

bool UserEventHistory::MigrateLegacyStatsFormatIfNeeded() {
    return false;
}
