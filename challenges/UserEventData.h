// The record of the current seasonal event. For now the fields the player record reads and the reset;
// loading, finished levels and the merge come with the event record, which also creates the instance.
#pragma once

#include <memory>

class UserEventData {
  public:
    static constexpr const char* TAG = "kvx.u_UED";
    static constexpr const char* SP_EVENT_DATA = "kvx.u_UED_001";

    // The record held for the current event; nullptr while none is held.
    static UserEventData* Instance() { return instance.get(); }
    static void Reset();  // Deletes the stored record (no save) and drops the instance.
    // Start-up migration: rewrites a stored record whose first field is an event name (an older format)
    // into the numeric id; true when it rewrote it. An unknown name is logged and left.
    static bool MigrateLegacyCurrentEventDataFormatIfNeeded();

    // A won event level with its leaderboard score, stars and difficulty. The level entries and totals come
    // with the event record; while no event is held (Id 0) nothing changes.
    UserEventData& AddLevelFinished(int levelId, int scoreToAdd, int starsToAdd, int difficulty);
    // Stores id, completed levels, stars, score, ticket flag and completed flag joined with "|".
    void SaveEventData();

    int Id = 0;  // Event id; 0 = none.
    int Year = 0;
    int LevelsCompleted = 0;
    int Stars = 0;
    bool IsCompleted = false;
    int Score = 0;
    bool HasTicket = false;

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  protected:
    static inline std::unique_ptr<UserEventData> instance;
};
