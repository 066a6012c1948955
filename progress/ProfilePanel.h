// The profile dialog: one player's card (avatar, name, rank and its progress, counters, achievements,
// high score, this week's score and badges), each counter opening a breakdown pop-up. Shows the local
// player, or another player whose record arrives from the game server while a loading state shows.
// UI state only: the records it draws are rebuilt or handed in at each opening.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progress/AvatarLoader.h"
#include "progress/BadgeDetailPanel.h"
#include "progress/HighScoreDetailPanel.h"
#include "progress/ProfilePanelData.h"
#include "progress/TrophyMedalDetailPanel.h"
#include "progress/WonDetailPanel.h"

class ProfilePanel : public engine::Component {
  public:
    // Set in the scene; every part but the counter texts and images may be absent.
    engine::Handle<AvatarLoader> avatarLoader;
    engine::Handle<engine::Text> profileDescriptorText;
    engine::Handle<engine::Text> profileDescriptorFramedText;
    engine::Handle<engine::Text> rankText;
    engine::Handle<engine::Image> rankIcon;
    engine::Handle<engine::Slider> rankProgressSlider;
    engine::Handle<engine::Text> rankProgressText;
    engine::Handle<engine::Text> starsText;
    engine::Handle<engine::Image> starsImage;
    engine::Handle<engine::Text> wonText;
    engine::Handle<engine::Image> wonImage;
    engine::Handle<engine::Text> trophiesText;
    engine::Handle<engine::Image> trophiesImage;
    engine::Handle<engine::Text> medalsText;
    engine::Handle<engine::Image> medalsImage;
    engine::Handle<engine::Text> highscoreText;
    engine::Handle<engine::Image> highscoreImage;
    engine::Handle<engine::Slider> achievementsSlider;
    engine::Handle<engine::Text> achievementProgressText;
    engine::Handle<engine::Object> weeklyReportSection;
    engine::Handle<engine::Text> weeklyScoreText;
    engine::Handle<engine::Object> badgesSection;
    std::vector<engine::Handle<engine::Object>> badges;  // One slot per badge id, in id order.
    engine::Handle<BadgeDetailPanel> badgeDetailPanel;
    engine::Handle<TrophyMedalDetailPanel> trophyMedalDetailPanel;
    engine::Handle<WonDetailPanel> wonDetailPanel;
    engine::Handle<HighScoreDetailPanel> highScoreDetailPanel;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Object> remoteLoadingIndicator;
    engine::Handle<engine::Object> statsNotAvailable;

    // The record to show at the next opening (none: the local player); forgets the parsed badge record.
    void SetProfileData(std::optional<ProfilePanelData> data);
    // Replaces the record (ignored for none) and draws it at once when the dialog shows.
    void UpdateProfileData(std::optional<ProfilePanelData> data);
    // A record of plain values (no breakdowns, no tracking, no weekly score, not local).
    void SetProfileData(Avatar::ID avatarId, const std::string& descriptor, int maxLevelUnlocked, int stars,
                        int played, int trophies, int medals, int achievements, int highscore,
                        int weeklyscore, bool isSelected, bool isFramed, bool isLocked);

    void LoadUI();
    static ProfilePanelData BuildLocalProfileData();
    void BtnClose_OnClick();     // Closes the first counter pop-up showing, else the dialog.
    bool TryCloseDetailPanel();  // True when it closed a counter pop-up.
    // Another player's record with nothing to show: not loading, not local, level 1 or less, all zeros.
    static bool IsStatsUnavailable(const ProfilePanelData& data);

    void OnStarsClicked();
    void OnWonClicked();
    void OnTrophiesImageClicked();
    void OnMedalsImageClicked();
    void OnHighscoreClicked();

    static std::array<int, 3> GetMergedEventMedalCounters();  // Gold, silver, bronze.
    // Index 0 for difficulty 0, difficulty - 1 otherwise; negative as 0; 0 out of range.
    static int GetHighScoreValue(const std::vector<int>& scores, int difficulty);
    // A share 0..1 as a whole percentage, halves to the even neighbour.
    static int RankProgressPercent(float progress);

    const std::optional<ProfilePanelData>& ActiveData() const { return activeData; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void MakeCounterButtons();
    void WireClickHandlers();
    void RemoveClickHandlers();
    void LoadBadges(const ProfilePanelData& data);
    std::optional<ProfilePanelData::BadgeData> ResolveBadge(const ProfilePanelData& data,
                                                            BadgeMgr::BadgeId id);
    void ConfigureBadgeButton(engine::Object& slot, const std::optional<BadgeDetailData>& detail,
                              bool interactable);
    static std::vector<int> ParseBadgesDbString(const std::string& text);

    std::optional<ProfilePanelData> preloadedData;
    bool hasPreloadedData = false;
    std::optional<ProfilePanelData> activeData;
    std::optional<std::vector<int>> externalBadgesDbValues;  // Parsed once per record.
    engine::Handle<engine::Button> starsButton;
    engine::Handle<engine::Button> wonButton;
    engine::Handle<engine::Button> trophiesButton;
    engine::Handle<engine::Button> medalsButton;
    engine::Handle<engine::Button> highscoreButton;
};
