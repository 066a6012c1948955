// The fortune wheel panel in front of a new daily-challenge or event level: the wheel draws the level's
// difficulty (or the player buys a hand pick for a gem), the choice is stored at once, and Play writes the
// level's starting board, may show an interstitial and loads the board. A level reopened with a stored
// choice shows Play straight away. The choice is progress data (the month's difficulty text, or the
// event difficulty memory in user-data row 5); the rest is UI state.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsSetup.h"
#include "core/DifficultyMgr.h"
#include "core/GameModeMgr.h"
#include "core/UserData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "shell/ImageSpin.h"

class FortunePanel : public engine::Component {
  public:
    // The wheel keeps at most this many of its own level members in row 5.
    static constexpr int MAX_REMEMBERED_EVENT_LEVELS = 25;

    // Prepares the panel for a level; difficultyValue 1 to 5 is a choice already made, anything else none.
    void SetData(GameModeMgr::Mode gameMode, int levelID, int difficultyValue);
    // The player picked difficulty 1 to 5 on the selector. A value outside 0 to 5 is reported and EASY taken.
    void SetManualDifficulty(int difficultyIndex);

    void ButtonSpin_OnClick();
    void ButtonPlay_OnClick();
    void ButtonBuy_OnClick();

    int GetRewardIndex() const { return selectedRewardIndex; }
    RewardedIntentStats::RewardedPlacement GetRewardedPlacement() const;
    int GetNextReward();  // The drawn slice, 0 to 4.
    static DifficultyMgr::Difficulty GetDifficultyFromRewardIndex(int selectedRewardIndex);
    void SaveLevelsDifficultyData(int levelID, DifficultyMgr::Difficulty difficulty);
    void LoadEventLevelsDifficultyData();
    void CreateNewDCLevel(DifficultyMgr::Difficulty difficulty);
    void CreateNewEventLevel(DifficultyMgr::Difficulty difficulty);
    void ProceedToGameplay(GameModeMgr::Mode gameMode, DifficultyMgr::Difficulty difficulty, int levelID);
    void LogDailyChallengeBreadcrumb(const std::string& stage, const std::string& details);
    void TrackRewardedOpportunityVisible();

    // The slice the draw falls on for r (1 to 99) under the odds row.
    static int SliceFor(int r, const std::array<int, 4>& row);
    // The event difficulty memory: member names in order with each value's JSON text.
    using MemberList = std::vector<std::pair<std::string, std::string>>;
    // The memory after the wheel stores difficulty for the level: its member set or added at the end, and
    // when it already holds the limit of the wheel's own members the oldest of them removed first. Members
    // of the event record ("eventId", "year", "levels") are kept as they are and never counted.
    static MemberList WithLevelDifficulty(MemberList members, int levelID, int difficulty);
    const MemberList& EventLevelsDifficultyData() const { return eventLevelsDifficultyData; }

    // Set in the scene.
    UserData::RowData rowData = UserData::RowData::EVENT_LEVELS_DFFICULTY;
    engine::Handle<engine::Button> spinButton;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Object> ContinueOptions;
    engine::Handle<engine::Object> difficultySelector;
    engine::Handle<engine::Object> fortuneSpinWheel;
    engine::Handle<engine::Object> changeDifficulty;

    // The draw's source: a whole number in [min, max). The platform's generator unless a test sets another.
    std::function<int(int, int)> randomRange;

    // Run-time state.
    engine::Handle<ImageSpin> imageSpin;
    int levelID = 0;
    GameModeMgr::Mode gameMode = GameModeMgr::Mode::DAILY_CHALLENGE;
    DifficultyMgr::Difficulty levelDifficulty = DifficultyMgr::Difficulty::EASY;
    int selectedRewardIndex = -1;  // -1 while nothing is chosen, else slice 0 to 4.
    bool rewardedOpportunityTracked = false;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void RefreshOnOpen();
    void OnSpinStarted();
    void OnSpinEnded();
    void FailAndHide(const char* key, const char* fallback);
    void Hide();
    std::string MemoryAsJson() const;

    MemberList eventLevelsDifficultyData;
    bool eventLevelsDifficultyLoaded = false;
};
