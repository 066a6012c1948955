// The achievements on the player's record: the catalogue of definitions the app carries, for each one
// whether and on which day it was unlocked and the last measured value of incremental ones, the re-check the
// owners of measured values ask for, the merge with the server's copy by maximum, and the lists the
// achievement and profile screens show. Progress data, kept in the preference store; the instance holds the
// catalogue and the two lists read from it.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/ui/Color.h"
#include "engine/ui/Sprite.h"
#include "platform/CivilTime.h"

class AchievementMgr {
  public:
    enum class AchievementType {
        WIN = 0,
        CURRENCY = 1,
        DAILY_PRIZE = 2,
        MAP_LEVEL = 3,
        STAR = 4,
        TROPHY = 5,
        MEDAL = 6,
        GOLD_MEDAL = 7,
        GOLD_TROPHY = 8
    };
    enum class AchievementRarity { COMMON = 0, UNCOMMON = 1, RARE = 2, ULTRA_RARE = 3, LEGENDARY = 4 };

    // One definition, a record of the catalogue folder. The defaults are those of a new record.
    struct AchievementItem {
        int id = 0;  // The catalogue's ids are exactly 0 to count - 1.
        std::string title = "<title>";
        std::string titleLeanPath = "Achievements/Title/placeholder";
        std::string description = "<description>";
        std::string descriptionLeanPath = "Achievements/Description/placeholder";
        AchievementType type = AchievementType::WIN;
        AchievementRarity rarity = AchievementRarity::COMMON;
        bool incremental = true;
        int targetValue = 1;
        std::string icon;  // Sprite path, shown when unlocked and in the unlock pop-up.
        int order = 1;     // Tie-break of the pending list.

        engine::Sprite LoadIcon() const;  // An empty sprite when the art has none under the path.
    };

    // The view record of one achievement for the screens.
    struct AchievementListItem {
        int id = 0;
        std::string title;        // Localised.
        std::string description;  // Localised.
        bool incremental = false;
        AchievementRarity rarity = AchievementRarity::COMMON;
        bool completed = false;  // Unlocked.
        // The unlock day; absent while locked, and for an unlock whose stored status is no calendar date.
        std::optional<platform::CivilTime> completedDate;
        int completedPercentage = 0;  // 0 to 100.
        engine::Sprite icon;
    };
    using AchievementList = std::optional<std::vector<AchievementListItem>>;  // Absent when empty.

    static constexpr const char* CATALOGUE_FOLDER = "Achievements";  // Under the resource folder.
    static constexpr const char* SP_STATUS = "kvx.m_AcM_050";
    static constexpr const char* SP_INCREMENTAL_STEPS = "kvx.m_AcM_002";
    static constexpr const char* SP_STATUS_TO_SYNC = "kvx.m_AcM_051";
    static constexpr const char* SP_UNLOCKED_NEWS = "kvx.m_AcM030";

    // Raised with each new unlock, from inside CheckAll: listeners only queue what they show.
    using AchievementUnlocked_Callback = engine::Event<AchievementItem>;
    static inline AchievementUnlocked_Callback OnAchievementUnlocked_Callback{
        "AchievementMgr.OnAchievementUnlocked_Callback"};

    // The one instance, created and loaded on first use; Reset reloads it in place.
    static AchievementMgr& Instance();

    // Re-measures every locked achievement of the type (of every type when none is given), then stores both
    // lists. A call made while one runs (from an unlock listener, say) runs right after it instead of inside.
    static void CheckAll(std::optional<AchievementType> type = std::nullopt);
    // The measuring steps of CheckAll; each tells whether the item unlocked.
    static bool CheckAchievement(const AchievementItem& item);
    static bool CheckAchievementHigher(const AchievementItem& item, int value);
    static bool CheckAchievementLower(const AchievementItem& item, int value);
    // Dates the unlock, sets the unseen mark and raises the event.
    static void AchievementUnlocked(const AchievementItem& item);
    static void AchievementUnlocked_Method(const AchievementItem& item);

    static bool AreUnlockedNews();
    static void SetUnlockedNews(bool value);  // false deletes the key.

    static int GetAchievementsCount();
    static int GetCompletedAchievementsCount();
    static AchievementList GetCompletedList();  // Newest first; equal dates in id order.
    static AchievementList GetPendingList();    // Closest to done first, then by order, then by id.
    static bool TryGetAchievementListItem(int id, AchievementListItem& item);

    // Merges the server's status list by maximum per id. Raises nothing and sets no unseen mark.
    static void SyncData(const std::optional<std::string>& cloudAchievementStatusData);
    static std::optional<std::string> GetAchievementsToSync();  // The merged list to upload, or none.

    // Forgets everything: deletes the four keys (no save) and reloads the instance in place (all locked).
    static void Reset();
    // Test seam: reads the catalogue and both stored lists again, in place.
    static void ReloadForTest() { Instance().Load(); }

    static engine::Color GetRarityColor(AchievementRarity rarity);  // White for an unknown value.
    // The rarity's localised label; none for an unknown value.
    static std::optional<std::string> GetRarityLabel(AchievementRarity rarity);

    // Read access for the screens and tests.
    const std::vector<AchievementItem>& Achievements() const { return achievements; }
    const std::vector<int>& Status() const { return vecAchievementStatus; }
    const std::vector<int>& Steps() const { return vecAchievementIncrementalSteps; }

    // Reads a status as a calendar date; none for 0 and for a number that is no date.
    static std::optional<platform::CivilTime> StatusDate(int status);

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    AchievementMgr() = default;

    void Load();
    void RunCheck(std::optional<AchievementType> type);
    void StoreLists() const;
    AchievementListItem MakeListItem(const AchievementItem& item) const;
    int PendingPercentage(const AchievementItem& item) const;

    static inline std::unique_ptr<AchievementMgr> instance;

    std::vector<AchievementItem> achievements;  // Sorted by id: the position is the id.
    std::vector<int> vecAchievementStatus;      // 0 locked, else the unlock day yyyyMMdd.
    std::vector<int> vecAchievementIncrementalSteps;
    bool checking = false;                                      // A CheckAll is running.
    std::deque<std::optional<AchievementType>> deferredChecks;  // Asked for while it ran.
};
