// The daily-challenge history: every month the player can look back on, newest first, three to a row under
// a header per year, with the totals of trophies and stars; a tapped month opens (the current month
// through the menu, a past month won with gold or unlocked before in the month map) or offers to be
// unlocked for a gem or a rewarded ad. The unlocked months are progress data in the preferences; the rest
// is UI state. The list is built once per panel, one month a frame.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Template.h"

class MainScene;
class NumberCounter;

class DailyChallengePanel : public engine::Component {
  public:
    // One character per month position: '1' unlocked, '0' not; padded with '0' when a later one is set.
    static constexpr const char* SP_UNLOCKED_CHALLENGES = "kvx.asdcp_DCP_001";

    void TrophyButton_OnClick(int year, int month112);
    void UnlockDCBuy();
    void UnlockDCReward();
    // Unlocks and opens the month (the pending one of UnlockDCReward, or the one an ad was asked for).
    void UnlockMonth(int year, int month112);
    static int GetYearMonth(int year, int month112) { return year * 100 + month112; }
    static bool IsMonthUnlocked(int position);

    bool IsLoaded() const { return loaded; }
    int YearToUnlock() const { return yearToUnlock; }
    int Month112ToUnlock() const { return month112ToUnlock; }

    // Set in the scene.
    engine::Handle<engine::Object> dcHistoryPanel;
    engine::Handle<engine::Object> contentList;
    engine::Template trophyRowPrefab;   // Carries a TrophyRowMgr.
    engine::Template trophyYearPrefab;  // Carries one text.
    engine::Handle<NumberCounter> trophyCounter;
    engine::Handle<NumberCounter> starCounter;
    engine::Handle<MainScene> mainScene;
    engine::Handle<engine::Object> unlockChallengePanel;
    engine::Handle<engine::Object> dcpReward;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine LoadUIAsync();
    void AddYearHeader(int year);

    bool isAlive = true;
    bool loaded = false;
    int yearToUnlock = 0;
    int month112ToUnlock = 0;
};
