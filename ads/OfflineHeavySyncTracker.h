// Measures how much the player plays without a connection between two full-screen ads: the levels won
// offline and the time spent offline since the last such ad, reporting each new degree of offline play
// once as "tvr_offline_heavy" with the counts in coarse buckets. Everything lives in the preference store,
// so a cycle runs across launches. A persistent singleton made by a start-up hook; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/BasePersistentSingleton.h"
#include "engine/Event.h"
#include "engine/Handle.h"

class InternetChecker;

class OfflineHeavySyncTracker : public BasePersistentSingleton<OfflineHeavySyncTracker> {
  public:
    static constexpr const char* SP_OFFLINE_WON_LEVELS = "kvx.a_ohst_001";
    static constexpr const char* SP_OFFLINE_ACCUM_MILLIS = "kvx.a_ohst_002";
    static constexpr const char* SP_OFFLINE_START_MILLIS = "kvx.a_ohst_003";
    static constexpr const char* SP_LAST_LOGGED_SEVERITY = "kvx.a_ohst_005";
    static constexpr const char* TAG = "kvx.a_ohst";
    static constexpr std::int64_t MILLIS_PER_MINUTE = 60000;
    static constexpr int HEAVY_OFFLINE_LEVELS_THRESHOLD = 10;
    static constexpr int HEAVY_OFFLINE_MINUTES_THRESHOLD = 180;
    static constexpr int HEAVY_OFFLINE_LEVELS_THRESHOLD_2 = 20;
    static constexpr int HEAVY_OFFLINE_MINUTES_THRESHOLD_2 = 360;
    static constexpr int HEAVY_OFFLINE_LEVELS_THRESHOLD_3 = 50;
    static constexpr int HEAVY_OFFLINE_MINUTES_THRESHOLD_3 = 720;

    // Start-up hook (after the first scene's objects woke): makes sure the tracker exists.
    static void EnsureInstance();
    // A level has been won (any mode): counted when offline, then evaluated.
    static void RegisterOfflineLevelWon();
    // A full-screen network ad has opened: the cycle ends, offline or not.
    static void RegisterAdShown();

    static int GetSeverity(int offlineLevelsWon, std::int64_t offlineMinutes);
    static std::string GetOfflineLevelsBucket(int offlineLevelsWon);
    static std::string GetOfflineMinutesBucket(std::int64_t offlineMinutes);
    static std::string GetRuleBucket(int offlineLevelsWon, std::int64_t offlineMinutes);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    static bool IsOnline();
    // The checker FindObjectOfType finds, kept between the calls while it lives on an active object of the
    // loaded scenes: walking the whole tree for it cost more than the rest of a win's bookkeeping.
    static const InternetChecker* FindChecker();

    static inline engine::Handle<InternetChecker> s_checker;
    static void SyncOfflineWindow(bool online);
    static std::int64_t OfflineMinutes();
    static void Evaluate();
    void Subscribe();
    void Unsubscribe();
};
