// The daily-challenge month map: numbers the month's days, shows their state (stars, the day to play
// next, the locked days), the countdown at tomorrow and the win panel of a finished month, and handles a
// day press: a new day opens the fortune wheel, another unfinished day asks the overwrite dialog, the
// unfinished day itself resumes after an interstitial. The month's progress is read, not owned; the rest
// is UI state. One live controller; a second destroys its own object.
#pragma once

#include <string>
#include <vector>

#include "board/DifficultySelectorMgr.h"
#include "challenges/FortunePanel.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "map/MapDCDayButton.h"

class MapDCController : public engine::Component {
  public:
    // Raised while the month map lays out the current month and finds every day up to today completed
    // (never for a past month). The notification monitor listens while enabled.
    static inline engine::Event<> OnCurrentMonthUpToDate{"MapDCController.OnCurrentMonthUpToDate"};

    static MapDCController* Instance() { return instance.Get(); }
    static inline int activeDay = 0;       // The day to play next; 0 when none.
    static inline int maxDayUnlocked = 0;  // Today for the current month, the month's length otherwise.

    void LoadUI();  // Reads the month's progress and rebuilds the map.
    void SetExternalGameObjects(FortunePanel* fPanel, DifficultySelectorMgr* dsPanel, engine::Object* wPanel,
                                engine::Image* wTrophy);
    void InitializeMap();
    void SetButtonActive(int index, bool active, bool isPassed);
    void ShowNextDayCountdown();
    void ProceedToGameplay(int localLevelID, int difficultySavedValue);
    void SetMapPositionToActiveButtonDirect();
    void SetControlActivity(bool activity);
    void LogDailyChallengeBreadcrumb(const std::string& stage, int levelId, const std::string& details);
    // A day press: day 1 to the month's length and its level id.
    void LevelButton_OnClick(int day, int levelID);
    // The day's difficulty value from the month's difficulty text: its digit at the day, 0 to 5; any other
    // character is reported and read as 0.
    static int DifficultyValueOf(const std::string& difficulties, int day);

    const std::vector<engine::Handle<MapDCDayButton>>& MapLevelButtons() const { return mapLevelButtons; }
    MapDCDayButton* ActiveButton() const { return activeButton.Get(); }
    bool IsCurrentMonth() const { return isCurrentMonthDailyChallenge; }
    int Year() const { return year; }
    int Month112() const { return month112; }

    static void ResetForTest();

    // Set in the template.
    engine::Handle<engine::Object> buttonGroup;  // Its children are the day buttons, day 1 first.
    engine::Handle<engine::Object> nextDayCountdown;
    engine::Handle<engine::ScrollRect> sRect;
    engine::Handle<engine::RectTransform> content;
    bool scrollToActiveButton = true;
    bool animatedScroll = true;

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine SetMapPositionToActiveButton();
    float ActiveButtonPosition() const;

    static inline engine::Handle<MapDCController> instance;

    bool isCurrentMonthDailyChallenge = false;
    int year = 0;
    int month112 = 0;
    int today = 0;
    int daysInMonth = 0;
    int levelBase = 0;
    std::string dcProgress;
    std::vector<engine::Handle<MapDCDayButton>> mapLevelButtons;
    engine::Handle<MapDCDayButton> activeButton;
    engine::Handle<FortunePanel> fortunePanel;
    engine::Handle<DifficultySelectorMgr> difficultySelectorPanel;
    engine::Handle<engine::Object> winPanel;
    engine::Handle<engine::Image> winTrophy;
};
