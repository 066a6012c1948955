// The player's record of the current seasonal event: levels won, stars, score, ticket, completion, the
// leaderboard snapshot, and the per-level store of best scores, stars and difficulties. Progress data: the
// record in a preference, completed occurrences in row 4 of the user data file, the level store in row 5
// (shared with the fortune wheel). One shared instance, re-created when the event changes: hold no pointer
// to it across a call that may change the calendar or reset it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "challenges/EventMgr.h"
#include "online/LeaderboardPlayer.h"

struct Body_Event;

class UserEventData {
  public:
    static constexpr const char* TAG = "kvx.u_UED";
    static constexpr const char* SP_EVENT_DATA = "kvx.u_UED_001";
    static constexpr const char* SP_FULL_SYNC = "kvx.u_UED_010";

    struct EventLevelProgressData {
        int score = 0;        // Best score; 0 marks a score the plausibility check rejected.
        int stars = 0;        // Best stars, 0 to 3.
        int difficulty = -1;  // DifficultyMgr::Difficulty last played; -1 when unknown.
    };
    struct EventLevelProgressStore {
        int eventId = 0;
        int year = 0;
        std::map<int, EventLevelProgressData> levels;  // Event level number (1 to 25) to its results.
    };

    // The record of the current event, created on first use and re-created when the calendar names another
    // event or year than the record's; while no calendar exists or it names no event, the existing record.
    static UserEventData* Instance();
    // Deletes the stored record and the level store, and drops the instance (the player reset).
    static void Reset();

    // autoLoadValues false: an empty record, nothing read. True: the record of the current event, loaded
    // from storage or started from zero for a new event.
    explicit UserEventData(bool autoLoadValues);

    // A won event level with its leaderboard score, lives left and difficulty; the caller then saves.
    UserEventData& AddLevelFinished(int levelId, int scoreToAdd, int starsToAdd, int difficulty);
    // Stores the record and, once completed, its copy in row 4 and the local history's occurrence.
    void SaveEventData();

    void ResetData(EventMgr::EventId id);
    void ClearEventData();  // Deletes the stored record and the level store.
    std::unique_ptr<UserEventData> Clone() const;

    bool IsLevelCompleted(int levelNumber);
    int GetNextLevelNumber();
    bool IsLevelScoreRejected(int levelNumber);
    bool TryGetLevelDifficulty(int levelNumber, int& difficulty);
    void RefreshAggregatesFromLevelProgress();

    bool IsFullSync() const;
    static void SetFullSync(bool fullSync);
    // Merges the server's record of the event ("ue" reply); null is logged and ignored.
    void SyncEvent(const Body_Event* bodyEvent);
    // Removes one completed-event copy (key: event id + year x 100) from row 4.
    static void RemoveLocalEventDataHistory(int key);

    void SetLeaderboardPlayers(const std::vector<LeaderboardPlayer>& players);
    void UpdatePlayerInLeaderboard();

    // Start-up migration: rewrites a stored record whose first field is an event name (an older format)
    // into the numeric id; true when it rewrote it. An unknown name is logged and left.
    static bool MigrateLegacyCurrentEventDataFormatIfNeeded();

    EventMgr::EventId Id = EventMgr::EventId::NONE;
    int Year = 0;
    int LevelsCompleted = 0;
    int Stars = 0;
    int Score = 0;
    bool HasTicket = false;
    bool IsCompleted = false;
    bool IsSynchronized = false;
    int Position = 0;
    int TotalPlayers = 1;
    std::int64_t LeaderboardPlayerTimestamp = 0;
    std::vector<LeaderboardPlayer> LeaderboardPlayers;

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

    // The level store as it stands in memory (tests and the event screens read it).
    const EventLevelProgressStore& GetLevelProgressStore() const { return levelProgressStore; }

  private:
    void LoadLevelProgressData();
    void SaveLevelProgressData();
    void ClearLevelProgressData();
    void ApplyTotalsFromLevelProgress();
    std::string RecordText() const;

    EventLevelProgressStore levelProgressStore;

    static inline std::unique_ptr<UserEventData> _instance;
};
