// The achievements: catalogue loading, the re-check and unlocks, the merge with the server and the lists.
#include "progress/AchievementMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "challenges/UserDCMgr.h"
#include "challenges/UserEventHistory.h"
#include "core/GameModeMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "engine/ui/Resources.h"
#include "platform/Files.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "progress/DailyPrizeMgr.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"

namespace {

using AchievementItem = AchievementMgr::AchievementItem;
using AchievementType = AchievementMgr::AchievementType;
using AchievementRarity = AchievementMgr::AchievementRarity;

// A whole-number field of a record; a number an int cannot hold (3e86, 1.5, 2^40) refuses the record rather
// than converting to an undefined value.
int IntField(const nlohmann::json& j, const char* name, int defaultValue) {
    // A missing field gives the default, but one that is present with a null, text or other
    // non-number value throws.
    const auto found = j.find(name);
    if (found == j.end())
        return defaultValue;
    const nlohmann::json& value = *found;
    // A double holds these two limits exactly, so the comparisons below lose nothing at the edges.
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    // is_number_integer is also true for unsigned values, which the parser uses for whole numbers
    // without a minus sign; they go to the next branch, where one above the int64 range is still
    // compared correctly.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        const std::int64_t n = value.get<std::int64_t>();
        if (n >= kMin && n <= kMax)
            return static_cast<int>(n);
    } else if (value.is_number_unsigned()) {
        const std::uint64_t n = value.get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(kMax))
            return static_cast<int>(n);
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // Tested before the cast, since casting a double outside int's range is undefined. 3.0
        // passes as 3; 1.5 differs from its whole part and falls through to the throw.
        if (std::isfinite(d) && d == std::trunc(d) && d >= kMin && d <= kMax)
            return static_cast<int>(d);
    } else {
        throw std::invalid_argument(std::string(name) + " is not a number");
    }
    throw std::out_of_range(std::string(name) + " " + value.dump() + " is not a whole number an int holds");
}

// One record of the catalogue folder; fields left out keep the new-record defaults.
AchievementItem ParseItem(const std::string& text) {
    // Malformed text throws here, as a field of the wrong type does below; ReadCatalogue catches
    // it, so one bad file costs one record.
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_object())
        throw std::invalid_argument("not an object");
    AchievementItem item;
    // The one field with no default: the id is the record's place in the status and steps lists.
    if (!j.contains("id"))
        throw std::invalid_argument("no id");
    item.id = IntField(j, "id", 0);
    item.title = j.value("title", item.title);
    item.titleLeanPath = j.value("titleLeanPath", item.titleLeanPath);
    item.description = j.value("description", item.description);
    item.descriptionLeanPath = j.value("descriptionLeanPath", item.descriptionLeanPath);
    // Type and rarity numbers outside the enum are kept as read. MeasuredValue later answers "not
    // known" for such a type, and such a rarity gets white and no label.
    item.type = static_cast<AchievementType>(IntField(j, "type", static_cast<int>(item.type)));
    item.rarity = static_cast<AchievementRarity>(IntField(j, "rarity", static_cast<int>(item.rarity)));
    item.incremental = j.value("incremental", item.incremental);
    item.targetValue = IntField(j, "targetValue", item.targetValue);
    item.icon = j.value("icon", item.icon);
    item.order = IntField(j, "order", item.order);
    return item;
}

// Every readable record of the folder, in file-name order; a damaged record is reported and left out.
std::vector<AchievementItem> ReadCatalogue() {
    std::vector<AchievementItem> items;
    const std::filesystem::path folder = platform::ResourceFolder::Resolve(AchievementMgr::CATALOGUE_FOLDER);
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The error_code forms end the loop on a folder that cannot be opened or stepped through,
    // instead of throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path());
    }
    // An error part-way through the folder gives an empty catalogue, not the files listed so far.
    if (ec || files.empty()) {
        Tavrin::LogE("AchievementMgr", "No achievement catalogue under " + folder.string());
        return items;
    }
    // Directory order is unspecified. Sorting fixes which of two records with the same id comes
    // first, and KeepValidIds keeps that one.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        // Inside the loop, so a damaged file does not stop those after it.
        try {
            const std::optional<std::string> text = platform::Files::ReadAll(file);
            if (!text)
                throw std::runtime_error("unreadable");
            items.push_back(ParseItem(*text));
        } catch (...) {
            Tavrin::HandleException(std::current_exception(),
                                    "Achievement record " + file.filename().string() + " does not read");
        }
    }
    return items;
}

// Sorted by id and cut before the first id that breaks 0, 1, 2, ...: status, steps and the pending order
// index by id, so a gap, a repeat or a negative id would send a look-up past the lists.
void KeepValidIds(std::vector<AchievementItem>& items) {
    // Stable, so records with the same id stay in file-name order.
    std::stable_sort(items.begin(), items.end(),
                     [](const AchievementItem& a, const AchievementItem& b) { return a.id < b.id; });
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Ids 0, 1, 3 fail at i = 2 and leave two records; ids 0, 1, 1, 2 also leave two. A
        // negative id sorts to the front and empties the catalogue.
        if (items[i].id != static_cast<int>(i)) {
            Tavrin::LogE("AchievementMgr", "Achievement catalogue: id " + std::to_string(items[i].id) +
                                               " found where id " + std::to_string(i) +
                                               " belongs; the catalogue ends before it");
            items.resize(i);
            return;
        }
    }
}

// A stored or received list made to fit the catalogue: cut when longer, padded with 0 when shorter.
// Absent when the text does not read.
std::optional<std::vector<int>> ReadList(const std::optional<std::string>& text, std::size_t count) {
    // Starting from count zeros does the padding: with a count of 4, "5|0|7" becomes 5, 0, 7, 0. A
    // missing or empty text leaves all zeros, that is, all locked.
    std::vector<int> list(count, 0);
    if (!text || text->empty())
        return list;
    const std::optional<std::vector<int>> parsed = TavrinTools::String2ArrayInt(*text, '|');
    if (parsed) {
        for (std::size_t i = 0; i < count && i < parsed->size(); ++i)
            list[i] = (*parsed)[i];
    }
    return list;
}

// Gives back count entries even when the stored text throws, which the look-ups by id rely on.
std::vector<int> ReadStoredList(const char* key, std::size_t count) {
    try {
        return *ReadList(TavrinPrefs::GetString(key, std::nullopt), count);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                std::string("Stored achievement list ") + key + " does not read; all locked");
        return std::vector<int>(count, 0);
    }
}

// Reads the player's present figure for a type. known tells a real 0 from a type that has no
// figure.
int MeasuredValue(AchievementType type, bool& known) {
    known = true;
    switch (type) {
        case AchievementType::WIN:
            return UserStatsMgr::GetWon(GameModeMgr::Mode::ALL);
        case AchievementType::CURRENCY:
            return UserMgr::GetGems();
        case AchievementType::DAILY_PRIZE:
            return DailyPrizeMgr::GetCurrentStreak();
        case AchievementType::MAP_LEVEL:
            // The highest unlocked level itself is not counted: 8 unlocked gives 7, and 1 gives 0,
            // which CheckAchievementHigher turns down.
            return UserMgr::GetMaxLevelUnlocked() - 1;
        case AchievementType::STAR:
            return UserMgr::GetStars(GameModeMgr::Mode::ALL);
        case AchievementType::TROPHY:
            return UserDCMgr::GetTotalTrophyCount();
        case AchievementType::MEDAL:
            return UserEventHistory::GetStats(UserEventHistory::StatIndex::GOLD_MEDAL) +
                   UserEventHistory::GetStats(UserEventHistory::StatIndex::SILVER_MEDAL) +
                   UserEventHistory::GetStats(UserEventHistory::StatIndex::BRONZE_MEDAL);
        case AchievementType::GOLD_MEDAL:
            return UserEventHistory::GetStats(UserEventHistory::StatIndex::GOLD_MEDAL);
        case AchievementType::GOLD_TROPHY:
            return UserDCMgr::GetTrophyCount(UserDCMgr::TrophyType::GOLD);
    }
    // Reached by a type number from the catalogue that matches no case above.
    known = false;
    return 0;
}

// The whole part of steps x 100 / target in single precision, clamped; 0 for an infinite or undefined one.
int Percentage(int steps, int target) {
    const float value = static_cast<float>(steps) * 100.0f / static_cast<float>(target);
    // Before the clamp, which would turn an infinite value (5 steps, target 0) into 100, and
    // before the cast, which is undefined for a NaN. In range the fraction is dropped: 2 of 3
    // gives 66. Above it, 15 of 10 is cut to 100.
    if (!std::isfinite(value))
        return 0;
    return static_cast<int>(std::clamp(value, 0.0f, 100.0f));
}

}  // namespace

// An empty path gives an empty sprite without asking Resources.
engine::Sprite AchievementMgr::AchievementItem::LoadIcon() const {
    return icon.empty() ? engine::Sprite() : engine::Resources::LoadSprite(icon);
}

AchievementMgr& AchievementMgr::Instance() {
    if (!instance) {
        // The instance is set before Load runs, so a call to Instance() made while loading gets
        // this object rather than starting a second load.
        instance.reset(new AchievementMgr());
        instance->Load();
    }
    return *instance;
}

// Sets up what the rest relies on: ids equal to positions, and both lists as long as the
// catalogue. The catalogue must be cut first, because its size sets theirs. checking is left
// alone, so a Reset inside a running check does not end that check's guard.
void AchievementMgr::Load() {
    achievements = ReadCatalogue();
    KeepValidIds(achievements);
    vecAchievementStatus = ReadStoredList(SP_STATUS, achievements.size());
    vecAchievementIncrementalSteps = ReadStoredList(SP_INCREMENTAL_STEPS, achievements.size());
}

void AchievementMgr::StoreLists() const {
    // The texts ArrayInt2String gives (invariant digits joined by "|"), built in one buffer: a list is
    // stored at every check, and the store leaves an unchanged one as it is.
    thread_local std::string text;
    const auto store = [](const char* key, const std::vector<int>& list, bool save) {
        text.clear();
        // Room for the longest 32-bit int, "-2147483648", at 11 characters. to_chars writes no
        // terminator, hence the append by end pointer.
        char digits[16];
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i > 0)
                text += '|';
            const auto end = std::to_chars(digits, digits + sizeof digits, list[i]).ptr;
            text.append(digits, end);
        }
        TavrinPrefs::SetString(key, text, save);
    };
    // The first list is written without a save and the second with one, so a single save covers
    // both.
    store(SP_STATUS, vecAchievementStatus, false);
    store(SP_INCREMENTAL_STEPS, vecAchievementIncrementalSteps, true);
}

// Runs one check at a time. A call made from an unlock listener is queued and returns at once; the
// outer call works the queue off in order of arrival. No type means all types.
void AchievementMgr::CheckAll(std::optional<AchievementType> type) {
    AchievementMgr& mgr = Instance();
    if (mgr.checking) {
        mgr.deferredChecks.push_back(type);
        return;
    }
    mgr.checking = true;
    std::optional<AchievementType> next = type;
    for (;;) {
        // Caught per check, so a throwing listener ends that check alone: the queue still drains
        // and checking is cleared. A thrown check does not get as far as its own StoreLists.
        try {
            Instance().RunCheck(next);
        } catch (...) {
            Tavrin::HandleException(std::current_exception(), "AchievementMgr.CheckAll");
        }
        // Asked for again after the run rather than reusing mgr, because a reference would dangle
        // if ResetForTest had replaced the object.
        AchievementMgr& live = Instance();
        if (live.deferredChecks.empty())
            break;
        next = live.deferredChecks.front();
        live.deferredChecks.pop_front();
    }
    // Cleared only once the queue is empty; any earlier, a listener's call would start a check
    // inside this one.
    Instance().checking = false;
}

void AchievementMgr::RunCheck(std::optional<AchievementType> type) {
    // By index, with a copy of each item: an unlock listener may reset the record meanwhile.
    for (std::size_t i = 0; i < achievements.size(); ++i) {
        // A status other than 0 is already unlocked and is not measured again. The size is tested
        // on each pass because a listener may Reset, which reloads the catalogue and both lists.
        if (i >= vecAchievementStatus.size() || vecAchievementStatus[i] != 0)
            continue;
        if (type && achievements[i].type != *type)
            continue;
        const AchievementItem item = achievements[i];
        CheckAchievement(item);
    }
    // Stored after the loop even when nothing unlocked, as the steps of incremental achievements
    // may have moved.
    StoreLists();
}

bool AchievementMgr::CheckAchievement(const AchievementItem& item) {
    bool known = false;
    const int value = MeasuredValue(item.type, known);
    if (!known)
        return false;  // A type this version does not know never unlocks.
    // A currency target of 0 or less is met by running down instead of saving up: with target 0, 5
    // gems do not unlock it and 0 gems do.
    if (item.type == AchievementType::CURRENCY && item.targetValue <= 0)
        return CheckAchievementLower(item, value);
    return CheckAchievementHigher(item, value);
}

bool AchievementMgr::CheckAchievementHigher(const AchievementItem& item, int value) {
    // Nothing achieved yet: returns before the steps are written, so they keep their last positive
    // value.
    if (value <= 0)
        return false;
    AchievementMgr& mgr = Instance();
    const auto id = static_cast<std::size_t>(item.id);
    if (item.id < 0 || id >= mgr.vecAchievementIncrementalSteps.size())
        return false;
    // The raw figure is kept, not a percentage; Percentage works that out when a list is built.
    // The target itself counts as reached: 10 of 10 unlocks.
    if (item.incremental)
        mgr.vecAchievementIncrementalSteps[id] = value;
    if (value < item.targetValue)
        return false;
    AchievementUnlocked(item);
    return true;
}

// The mirror of CheckAchievementHigher: 0 is a valid figure here, so only a negative one is
// refused, and a value at or below the target unlocks.
bool AchievementMgr::CheckAchievementLower(const AchievementItem& item, int value) {
    if (value < 0)
        return false;
    AchievementMgr& mgr = Instance();
    const auto id = static_cast<std::size_t>(item.id);
    if (item.id < 0 || id >= mgr.vecAchievementIncrementalSteps.size())
        return false;
    if (item.incremental)
        mgr.vecAchievementIncrementalSteps[id] = value;
    if (value > item.targetValue)
        return false;
    AchievementUnlocked(item);
    return true;
}

void AchievementMgr::AchievementUnlocked(const AchievementItem& item) {
    AchievementMgr& mgr = Instance();
    const auto id = static_cast<std::size_t>(item.id);
    if (item.id < 0 || id >= mgr.vecAchievementStatus.size())
        return;
    const std::int64_t serverNow = Tavrin::GetServerTimeByTZ();
    // The day as one yyyyMMdd number, from the server clock when it gives a positive time, else
    // from GetServerDate.
    const int date =
        serverNow > 0 ? platform::CivilTime::FromUnixMs(serverNow).DateNumber() : Tavrin::GetServerDate();
    // Written before the event goes out, so listeners find the achievement completed and checks
    // they queue skip it.
    mgr.vecAchievementStatus[id] = date;  // Stored by the CheckAll that is running.
    SetUnlockedNews(true);
    AchievementUnlocked_Method(item);
}

// Listeners run inside the check, so a CheckAll from one of them is queued, and a Reset from one
// of them changes the lists under the running loop.
void AchievementMgr::AchievementUnlocked_Method(const AchievementItem& item) {
    OnAchievementUnlocked_Callback.Raise(item);
}

bool AchievementMgr::AreUnlockedNews() {
    return TavrinPrefs::GetBool(SP_UNLOCKED_NEWS, false);
}

void AchievementMgr::SetUnlockedNews(bool value) {
    if (value) {
        // Saved on the spot. The false branch deletes the key instead of storing false, since
        // AreUnlockedNews reads a missing key as false.
        TavrinPrefs::SetBool(SP_UNLOCKED_NEWS, true, true);
    } else {
        TavrinPrefs::DeleteKey(SP_UNLOCKED_NEWS);
        TavrinPrefs::Save();
    }
}

int AchievementMgr::GetAchievementsCount() {
    return static_cast<int>(Instance().achievements.size());
}

int AchievementMgr::GetCompletedAchievementsCount() {
    const std::vector<int>& status = Instance().vecAchievementStatus;
    // Any status from 1 up counts, including one that is no valid day.
    return static_cast<int>(std::count_if(status.begin(), status.end(), [](int s) { return s >= 1; }));
}

std::optional<platform::CivilTime> AchievementMgr::StatusDate(int status) {
    if (status <= 0)
        return std::nullopt;
    // 20240315 splits into 2024, 202403 % 100 = 3 and 15. A status of 1 gives month 0, which is no
    // date: the achievement is unlocked but has no day to show.
    const int year = status / 10000;
    const int month = status / 100 % 100;
    const int day = status % 100;
    if (!platform::CivilTime::IsValidDate(year, month, day))
        return std::nullopt;
    return platform::CivilTime{year, month, day, 0, 0};
}

// Builds the view the lists and the dialog share. For a locked item the percentage is left at its
// default, and the callers fill it in.
AchievementMgr::AchievementListItem AchievementMgr::MakeListItem(const AchievementItem& item) const {
    AchievementListItem view;
    view.id = item.id;
    // The catalogue's own title and description serve as fallbacks when the path has no
    // translation.
    view.title = platform::Localization::Translate(item.titleLeanPath, item.title);
    view.description = platform::Localization::Translate(item.descriptionLeanPath, item.description);
    view.incremental = item.incremental;
    view.rarity = item.rarity;
    view.icon = item.LoadIcon();
    const auto id = static_cast<std::size_t>(item.id);
    if (id < vecAchievementStatus.size() && vecAchievementStatus[id] >= 1) {
        view.completed = true;
        view.completedDate = StatusDate(vecAchievementStatus[id]);
        view.completedPercentage = 100;
    }
    return view;
}

int AchievementMgr::PendingPercentage(const AchievementItem& item) const {
    const auto id = static_cast<std::size_t>(item.id);
    const int steps = id < vecAchievementIncrementalSteps.size() ? vecAchievementIncrementalSteps[id] : 0;
    return Percentage(steps, item.targetValue);
}

// Newest unlock first; those of the same day stay in id order, because the sort is stable. Absent,
// not empty, when nothing is unlocked.
AchievementMgr::AchievementList AchievementMgr::GetCompletedList() {
    const AchievementMgr& mgr = Instance();
    std::vector<std::pair<int, AchievementListItem>> found;  // Status, item.
    for (const AchievementItem& item : mgr.achievements) {
        // Indexed without a range check, relying on Load: ids run 0, 1, 2, ... and the status list
        // has one entry for each.
        const int status = mgr.vecAchievementStatus[static_cast<std::size_t>(item.id)];
        if (status > 0)
            found.emplace_back(status, mgr.MakeListItem(item));
    }
    if (found.empty())
        return std::nullopt;
    // yyyyMMdd numbers order as their days; a status that is no date sorts by its number.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<AchievementListItem> list;
    for (auto& entry : found)
        list.push_back(std::move(entry.second));
    return list;
}

AchievementMgr::AchievementList AchievementMgr::GetPendingList() {
    const AchievementMgr& mgr = Instance();
    // Carries the catalogue's order beside the view, where the sort below needs it.
    struct Pending {
        int order;
        AchievementListItem item;
    };
    std::vector<Pending> found;
    for (const AchievementItem& item : mgr.achievements) {
        if (mgr.vecAchievementStatus[static_cast<std::size_t>(item.id)] != 0)
            continue;
        AchievementListItem view = mgr.MakeListItem(item);
        // The checks write steps for incremental records only, so the others normally come out at
        // 0 and are placed by order.
        view.completedPercentage = mgr.PendingPercentage(item);
        found.push_back({item.order, std::move(view)});
    }
    if (found.empty())
        return std::nullopt;
    // Closest to done first, then by the catalogue's order: 80% with order 5, 40% with order 1,
    // 40% with order 3. Full ties stay in id order.
    std::stable_sort(found.begin(), found.end(), [](const Pending& a, const Pending& b) {
        if (a.item.completedPercentage != b.item.completedPercentage)
            return a.item.completedPercentage > b.item.completedPercentage;
        return a.order < b.order;
    });
    std::vector<AchievementListItem> list;
    for (Pending& entry : found)
        list.push_back(std::move(entry.item));
    return list;
}

// The caller's item is left untouched when the id is not in the catalogue.
bool AchievementMgr::TryGetAchievementListItem(int id, AchievementListItem& item) {
    const AchievementMgr& mgr = Instance();
    const auto found = std::find_if(mgr.achievements.begin(), mgr.achievements.end(),
                                    [id](const AchievementItem& a) { return a.id == id; });
    if (found == mgr.achievements.end())
        return false;
    item = mgr.MakeListItem(*found);
    if (item.completed)
        return true;
    const auto index = static_cast<std::size_t>(id);
    // The percentage needs a positive target and a steps entry to divide; without either, an
    // incremental item gets a fixed 100.
    if (!found->incremental)
        item.completedPercentage = 0;
    else if (found->targetValue <= 0 || index >= mgr.vecAchievementIncrementalSteps.size())
        item.completedPercentage = 100;
    else
        item.completedPercentage = mgr.PendingPercentage(*found);
    return true;
}

// Merges position by position, the larger status winning. Local 20240310, 0 and server 20240305,
// 20240312 both become 20240310, 20240312, and both flags are set, as each side lacked something.
void AchievementMgr::SyncData(const std::optional<std::string>& cloudAchievementStatusData) {
    AchievementMgr& mgr = Instance();
    const std::size_t count = mgr.achievements.size();
    std::vector<int> cloud;
    try {
        // A reply without a list reads as all zeros, so any local unlock then counts as ahead.
        cloud = *ReadList(cloudAchievementStatusData, count);
    } catch (...) {
        // The rest of the reply still merges; the local unlocks then go up with the next post.
        Tavrin::HandleException(std::current_exception(), "Achievement list from the server does not read");
        cloud.assign(count, 0);
    }
    bool localChanged = false;
    bool localAhead = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (cloud[i] > mgr.vecAchievementStatus[i]) {
            mgr.vecAchievementStatus[i] = cloud[i];
            localChanged = true;
        } else if (mgr.vecAchievementStatus[i] > cloud[i]) {
            // Raising the server's copy too makes cloud the merged list, which is what goes up
            // with the next post.
            cloud[i] = mgr.vecAchievementStatus[i];
            localAhead = true;
        }
    }
    if (localChanged)
        TavrinPrefs::SetString(SP_STATUS, TavrinTools::ArrayInt2String(mgr.vecAchievementStatus, '|'), false);
    // The upload is kept only while the server lacks something; otherwise one left from before is
    // dropped, as the server now has it all.
    if (localAhead)
        TavrinPrefs::SetString(SP_STATUS_TO_SYNC, TavrinTools::ArrayInt2String(cloud, '|'), false);
    else
        TavrinPrefs::DeleteKey(SP_STATUS_TO_SYNC);
    // The writes above do not save on their own; this one save covers them and the deletion.
    TavrinPrefs::Save();
}

// Absent when the last SyncData found nothing to send.
std::optional<std::string> AchievementMgr::GetAchievementsToSync() {
    return TavrinPrefs::GetString(SP_STATUS_TO_SYNC, std::nullopt);
}

void AchievementMgr::Reset() {
    // Deleted before Load, which reads the status and steps keys again and so starts from zeros.
    TavrinPrefs::DeleteKeys({SP_INCREMENTAL_STEPS, SP_STATUS_TO_SYNC, SP_STATUS, SP_UNLOCKED_NEWS});
    // In place: whoever holds the instance (a CheckAll that is running) goes on with the fresh record.
    Instance().deferredChecks.clear();
    // Reads the catalogue folder again as well, so references into the old achievements do not
    // survive this call.
    Instance().Load();
}

// Channels are written as n / 255.0f because the colour takes fractions: 76 becomes about 0.298.
// White is for numbers outside the enum, which the catalogue can hold.
engine::Color AchievementMgr::GetRarityColor(AchievementRarity rarity) {
    switch (rarity) {
        case AchievementRarity::COMMON:
            return {240 / 255.0f, 240 / 255.0f, 240 / 255.0f};
        case AchievementRarity::UNCOMMON:
            return {76 / 255.0f, 201 / 255.0f, 110 / 255.0f};
        case AchievementRarity::RARE:
            return {79 / 255.0f, 216 / 255.0f, 255 / 255.0f};
        case AchievementRarity::ULTRA_RARE:
            return {255 / 255.0f, 74 / 255.0f, 74 / 255.0f};
        case AchievementRarity::LEGENDARY:
            return {255 / 255.0f, 201 / 255.0f, 74 / 255.0f};
    }
    return engine::Color::White();
}

// Absent for an unknown rarity, so callers can tell it from a label: the row hides its badge and
// the dialog shows empty text.
std::optional<std::string> AchievementMgr::GetRarityLabel(AchievementRarity rarity) {
    switch (rarity) {
        case AchievementRarity::COMMON:
            return platform::Localization::Translate("Achievements/Rarity/rarity01", "Common");
        case AchievementRarity::UNCOMMON:
            return platform::Localization::Translate("Achievements/Rarity/rarity02", "Uncommon");
        case AchievementRarity::RARE:
            return platform::Localization::Translate("Achievements/Rarity/rarity03", "Rare");
        case AchievementRarity::ULTRA_RARE:
            return platform::Localization::Translate("Achievements/Rarity/rarity04", "Ultra rare");
        case AchievementRarity::LEGENDARY:
            return platform::Localization::Translate("Achievements/Rarity/rarity05", "Legendary");
    }
    return std::nullopt;
}

// Drops the object and leaves the stored lists alone, unlike Reset; the next Instance() loads
// afresh from the folder and the preferences.
void AchievementMgr::ResetForTest() {
    instance.reset();
}

namespace {
// Present for the side effect of its initialiser, which hands ResetForTest to RunState without a
// call from elsewhere.
const bool kRunStateRegistered = RunState::Register(&AchievementMgr::ResetForTest);
}  // namespace
