// The event scene's controller: the current seasonal event's title, time left and colours, its postcard
// and level grid, the player's score, stars and medal (with a one-time celebration), the leaderboard and
// the player's own row, and starting or resuming event levels. Synchronises the event on opening, offers
// the ticket when the player has none, and shows other players' profiles from a small cache.
// UI state only, except the last-shown record (a preference) that lets counters count up from what the
// scene last showed and plays the celebration once.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/DifficultySelectorMgr.h"
#include "challenges/EventGrid_Layout.h"
#include "challenges/FortunePanel.h"
#include "challenges/RowLeaderboardMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "online/LeaderboardPlayer.h"
#include "online/ProfilePlayer.h"
#include "online/WebImageHelper.h"
#include "progress/ProfilePanel.h"
#include "progress/ProfilePanelData.h"
#include "widgets/NumberCounter.h"

class EventScene : public engine::Component {
  public:
    static constexpr const char* SP_LAST_DATA_SHOWN = "kvx.sus_ES_001";
    static constexpr const char* LAST_DATA_SHOWN_DEFAULT = "0|0|0|0|0";
    static constexpr std::size_t PROFILE_CACHE_MAX_ENTRIES = 10;
    static constexpr std::int64_t PROFILE_CACHE_TTL_MILLIS = 600000;
    static constexpr std::int64_t ONE_DAY_MILLIS = 86400000;

    struct ProfileCacheEntry {
        int UserId = 0;
        ProfilePanelData Data;
        std::int64_t CachedAtMillis = 0;  // Device clock, Unix ms.
    };

    // The live controller; else the first in the scene; else a new object "EventScene" carrying one.
    static EventScene* Instance();

    // Set in the scene.
    engine::Handle<engine::Text> timeLeftText;
    engine::Handle<engine::Text> titleText;
    engine::Handle<NumberCounter> scoreNC;
    engine::Handle<NumberCounter> starsNC;
    engine::Handle<engine::Image> starsEmptyImage;
    engine::Handle<engine::Image> starsCompletedImage;
    engine::Handle<engine::Slider> starsSlider;
    engine::Handle<engine::Object> boardContainer;
    engine::Handle<engine::Object> statsContainer;
    engine::Handle<engine::Object> leaderboardContainer;
    engine::Handle<engine::Object> zoomIn;
    engine::Handle<WebImageHelper> postcardWebImageHelper;
    engine::Handle<EventGrid_Layout> eventGridLayout;  // Looked up in the scene when not set.
    std::vector<engine::Handle<engine::Image>> themedBackgrounds;
    std::vector<engine::Handle<engine::Image>> themedTitleBackgrounds;
    std::vector<engine::Handle<engine::Image>> themedIcons;
    std::vector<engine::Handle<engine::Text>> themedTexts;
    engine::Handle<engine::Object> admittancePanel;
    engine::Handle<FortunePanel> fortunePanel;
    engine::Handle<DifficultySelectorMgr> difficultySelectorPanel;
    engine::Handle<engine::Object> notificationPanel;
    float notificationPanelDelay = 0.35f;
    engine::Handle<engine::Object> profilePanel;
    engine::Handle<engine::Object> profilePanelNoStats;
    std::vector<engine::Handle<engine::Text>> profilePanelNoStatsNicknames;  // Optional.
    engine::Handle<engine::Object> profilePanelNoStatsHighlight;             // Optional.
    engine::Handle<engine::Object> profilePanelNoStatsMark;                  // Optional.
    engine::Handle<engine::Object> medal;
    engine::Handle<engine::Object> victoryEffects;
    engine::Handle<RowLeaderboardMgr> rowPlayer;
    engine::Handle<engine::Text> totalPlayersText;
    engine::Handle<engine::Object> leaderboard;
    engine::Template rowTemplate;
    engine::Handle<engine::Text> totalPlayersLeaderboardText;

    void ButtonLevel_OnClick(int levelNumber);
    void ButtonBack_OnClick();
    void ButtonInfo_OnClick();
    void ButtonZoom(bool zoomOut);
    void LoadUserData();
    void LoadLeaderboard();
    void RefreshEventGrid();
    void LoadStarProgress(int stars);
    void OnLeaderboardRowClicked(const LeaderboardPlayer* player);
    void OpenLocalProfilePanel();
    static void ForcePanelIdleState(engine::Object* panelRoot);
    void On_WebserviceCallbackFinished(const std::string& wsName, int callbackCode);

    // The profile cache: a fresh entry moves to the front; an old one is removed.
    std::optional<ProfilePanelData> TryGetCachedProfile(int userId);
    void PutCachedProfile(int userId, const std::optional<ProfilePanelData>& data);
    std::size_t ProfileCacheSize() const { return profileCacheMap.size(); }

    static ProfilePanelData BuildLoadingProfileData(const LeaderboardPlayer& player);
    static ProfilePanelData BuildProfileData(const ProfilePlayer& profile);

    bool IsTimerMode() const { return timerMode; }
    const std::string& LastDataShown() const { return lastDataShown; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void ReadLastDataShown();
    void ApplyColours();
    void ShowTimeLeft();
    void ShowMedal(bool completed, int stars);
    void SetPlayerRow(RowLeaderboardMgr& row);
    std::string TotalPlayersLabel() const;
    void ProceedToGameplay(int levelNumber, int difficulty);
    void OpenProfilePanel(const std::optional<ProfilePanelData>& data);
    void HideNoStatsPanel();
    engine::Routine ShowNotificationPanelLater();

    static inline engine::Handle<EventScene> instance;

    std::string lastDataShown;
    int lastShownScore = 0;
    int lastShownStars = 0;
    bool lastShownCompleted = false;
    bool timerMode = false;
    std::int64_t shownTimeLeftSecond = -1;  // The second the time-left text shows in timer mode.
    engine::Handle<engine::Image> medalImage;
    engine::Handle<engine::Animator> medalAnimator;
    engine::Handle<ProfilePanel> profilePanelComponent;
    int profileRequestToken = 0;
    std::map<int, std::list<ProfileCacheEntry>::iterator> profileCacheMap;
    std::list<ProfileCacheEntry> profileCacheLru;  // Most recently used first.
    // The star pictures, loaded once: the counter asks for them at every value it shows.
    engine::Sprite starBlack, starBronze, starSilver, starGold;
    bool woke = false;  // False for a second controller, which only destroys its object.
};
