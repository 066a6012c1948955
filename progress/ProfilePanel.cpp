// The profile dialog: building the local record, drawing a record, the badges and the counter pop-ups.
#include "progress/ProfilePanel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "challenges/EventMgr.h"
#include "challenges/UserDCMgr.h"
#include "challenges/UserEventHistory.h"
#include "core/GameModeMgr.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "platform/Culture.h"
#include "platform/Localization.h"
#include "progress/AchievementMgr.h"
#include "progress/BadgeDetailButton.h"
#include "progress/Rank.h"
#include "progress/UserDataViewer.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "widgets/Close_Panel.h"

namespace {

using Mode = GameModeMgr::Mode;
using BadgeId = BadgeMgr::BadgeId;
// Draws a player's record, either handed in beforehand or built from the local managers. OnEnable
// puts the chosen record into activeData, LoadUI draws it, and the counter buttons consult it
// again when clicked. A record must be set before the panel is enabled or go through
// UpdateProfileData, which redraws an open panel. externalBadgesDbValues caches the parsed badge
// text, so both ways of setting a record reset it. The close button drops the record and the
// cache, and the next opening falls back to the local player.
constexpr const char* kLoading = "...";

// The if constexpr discards the branch that does not fit T, so an Object is switched directly and
// a component through the object that holds it. An empty handle is skipped, which lets a scene
// leave parts out.
template <class T>
void SetShown(const engine::Handle<T>& part, bool shown) {
    if (T* p = part.Get()) {
        if constexpr (std::is_same_v<T, engine::Object>)
            p->SetActive(shown);
        else
            p->GetObject()->SetActive(shown);
    }
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get())
        t->SetText(value);
}

std::string N0(int value) {
    return platform::Culture::Current().FormatN0(static_cast<std::int64_t>(value));
}

void SetInteractable(const engine::Handle<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get())
        b->SetInteractable(on);
}

}  // namespace

// Records.

void ProfilePanel::SetProfileData(std::optional<ProfilePanelData> data) {
    // Only stores the record: a panel that is already open keeps its drawing until it is enabled
    // again. Passing nullopt makes the next OnEnable build the local record.
    hasPreloadedData = data.has_value();
    preloadedData = std::move(data);
    externalBadgesDbValues.reset();
}

void ProfilePanel::UpdateProfileData(std::optional<ProfilePanelData> data) {
    // Unlike SetProfileData, nullopt here means no news and leaves the present record in place.
    if (!data)
        return;
    preloadedData = std::move(data);
    hasPreloadedData = true;
    externalBadgesDbValues.reset();  // A new record: its badge text is parsed afresh.
    // A closed panel only keeps the record, and OnEnable picks it up later. An open one has to
    // copy it into activeData first, because LoadUI reads nothing else.
    if (IsActiveAndEnabled()) {
        activeData = preloadedData;
        LoadUI();
    }
}

void ProfilePanel::SetProfileData(Avatar::ID avatarId, const std::string& descriptor, int maxLevelUnlocked,
                                  int stars, int played, int trophies, int medals, int achievements,
                                  int highscore, int weeklyscore, bool isSelected, bool isFramed,
                                  bool isLocked) {
    ProfilePanelData data;
    data.AvatarID = avatarId;
    data.ProfileDescriptor = descriptor;
    data.MaxLevelUnlocked = maxLevelUnlocked;
    data.Stars = stars;
    data.Won = played;
    data.Trophies = trophies;
    data.Medals = medals;
    data.Achievements = achievements;
    data.Highscore = highscore;
    data.WeeklyScore = weeklyscore;
    data.IsSelected = isSelected;
    data.IsFramed = isFramed;
    data.IsLocked = isLocked;
    // These flags describe a record that is not the local player's. Without a breakdown the stars
    // button stays off, and with LoadBadgesFromLocal false so does the high-score button, whose
    // pop-up reads this device's scores. The same flag lets an all-zero record count as
    // unavailable.
    data.HasStarsBreakdown = false;
    data.TrackActiveAvatar = false;
    data.ShowWeeklyScore = false;
    data.ShowRankProgressPercentage = false;
    data.LoadBadgesFromLocal = false;
    SetProfileData(std::move(data));
}

// Gathers the local record from the managers. The totals are summed from the same parts the
// pop-ups list, so a counter and its breakdown agree: 3 gold, 2 silver and 4 bronze trophies give
// 9.
ProfilePanelData ProfilePanel::BuildLocalProfileData() {
    ProfilePanelData data;
    data.WonClassic = UserStatsMgr::GetWon(Mode::CLASSIC);
    data.WonMap = UserStatsMgr::GetWon(Mode::MAP);
    data.WonDC = UserStatsMgr::GetWon(Mode::DAILY_CHALLENGE);
    data.WonEvent = UserStatsMgr::GetWon(Mode::EVENT);
    data.Won = data.WonClassic + data.WonMap + data.WonDC + data.WonEvent;
    data.StarsClassic = UserMgr::GetStars(Mode::CLASSIC);
    data.StarsMap = UserMgr::GetStars(Mode::MAP);
    data.StarsDC = UserMgr::GetStars(Mode::DAILY_CHALLENGE);
    data.StarsEvent = UserMgr::GetStars(Mode::EVENT);
    data.Stars = data.StarsClassic + data.StarsMap + data.StarsDC + data.StarsEvent;
    data.TrophiesGold = UserDCMgr::GetTrophyCount(UserDCMgr::TrophyType::GOLD);
    data.TrophiesSilver = UserDCMgr::GetTrophyCount(UserDCMgr::TrophyType::SILVER);
    data.TrophiesBronze = UserDCMgr::GetTrophyCount(UserDCMgr::TrophyType::BRONZE);
    data.Trophies = data.TrophiesGold + data.TrophiesSilver + data.TrophiesBronze;
    const std::array<int, 3> medals = GetMergedEventMedalCounters();
    data.MedalsGold = medals[0];
    data.MedalsSilver = medals[1];
    data.MedalsBronze = medals[2];
    data.Medals = medals[0] + medals[1] + medals[2];

    data.AvatarID = UserMgr::GetAvatarID();
    data.ProfileDescriptor = UserMgr::GetProfileDescriptor(
        platform::Localization::Translate("Common/Player/defaultNickname", "Player"));
    data.MaxLevelUnlocked = UserMgr::GetMaxLevelUnlocked();
    data.Achievements = AchievementMgr::GetCompletedAchievementsCount();
    data.WeeklyScore = UserStatsMgr::GetTotalScore(UserStatsMgr::StatsHistoryDataIndex::CURRENT_WEEK);
    const std::vector<int> highScores = UserMgr::GetAllUserHighScore();
    // The best score over all difficulties. The empty case needs its own answer, as max_element
    // would return end(), which must not be dereferenced.
    data.Highscore = highScores.empty() ? 0 : *std::max_element(highScores.begin(), highScores.end());

    data.IsFramed = true;
    data.HasStarsBreakdown = true;
    data.TrackActiveAvatar = true;
    data.ShowWeeklyScore = true;
    data.ShowRankProgressPercentage = true;
    data.LoadBadgesFromLocal = true;
    data.IsSelected = false;
    data.IsLocked = false;
    data.IsRemoteLoading = false;

    // The record carries no badges itself; LoadBadges asks BadgeMgr for them later. Granting here,
    // before the drawing, lets a badge gained from the old coins appear in this same opening.
    BadgeMgr::GrantLegacyBadgesFromCoins(UserMgr::GetCoins());
    return data;
}

// Counts one medal per history entry and returns them as gold, silver, bronze. Two gold entries
// and one bronze give {2, 0, 1}. BuildLocalProfileData relies on that order.
std::array<int, 3> ProfilePanel::GetMergedEventMedalCounters() {
    std::array<int, 3> counts{0, 0, 0};
    for (const auto& [eventId, entries] : UserEventHistory::GetUserEventHistoryMap()) {
        if (eventId == 0 || entries.empty())
            continue;
        for (const UserEventHistory::UserEventHistoryData& entry : entries) {
            // The try sits inside the entry loop, so an entry that throws loses only itself and
            // the counting goes on with the next.
            try {
                switch (EventMgr::GetMedalType(eventId, std::max(entry.Stars, 0))) {
                    case EventMgr::EventMedalType::GOLD:
                        ++counts[0];
                        break;
                    case EventMgr::EventMedalType::SILVER:
                        ++counts[1];
                        break;
                    case EventMgr::EventMedalType::BRONZE:
                        ++counts[2];
                        break;
                    default:
                        break;
                }
            } catch (const std::exception& e) {
                Tavrin::HandleException(e);  // An id outside the calendar counts nothing.
            }
        }
    }
    return counts;
}

// Guesses from the values that a record came without statistics: the level is at most 1 and the
// counters below are all 0. A record still loading is excluded because its zeros are placeholders,
// and a local one because a new player's zeros are real. With level 1 and a single win the record
// counts as available. WeeklyScore takes no part in the test.
bool ProfilePanel::IsStatsUnavailable(const ProfilePanelData& d) {
    if (d.IsRemoteLoading || d.LoadBadgesFromLocal || d.MaxLevelUnlocked > 1)
        return false;
    for (int counter : {d.Stars,      d.StarsClassic, d.StarsMap,       d.StarsDC,        d.StarsEvent,
                        d.Won,        d.WonClassic,   d.WonMap,         d.WonDC,          d.WonEvent,
                        d.Trophies,   d.TrophiesGold, d.TrophiesSilver, d.TrophiesBronze, d.Medals,
                        d.MedalsGold, d.MedalsSilver, d.MedalsBronze,   d.Achievements,   d.Highscore}) {
        if (counter != 0)
            return false;
    }
    return true;
}

int ProfilePanel::GetHighScoreValue(const std::vector<int>& scores, int difficulty) {
    // Difficulties 0 and 1 both read the first score, 2 reads the second and 5 the fifth. A
    // negative difficulty, or one past the end of the list, gives 0.
    const int index = difficulty == 0 ? 0 : difficulty - 1;
    if (index < 0 || index >= static_cast<int>(scores.size()))
        return 0;
    return std::max(scores[static_cast<std::size_t>(index)], 0);
}

int ProfilePanel::RankProgressPercent(float progress) {
    const float scaled = progress * 100.0f;
    const float floor = std::floor(scaled);
    const float rest = scaled - floor;
    int whole = static_cast<int>(floor);
    if (rest > 0.5f || (rest == 0.5f && whole % 2 != 0))
        ++whole;
    return whole;
}

// Opening and closing.

void ProfilePanel::OnEnable() {
    // The order matters: the buttons must exist before handlers can be attached to them, and
    // LoadUI needs both the buttons and activeData.
    MakeCounterButtons();
    WireClickHandlers();
    // The preloaded record is not used up here. A panel disabled and enabled again without the
    // close button shows the same record once more.
    activeData = hasPreloadedData && preloadedData ? preloadedData : BuildLocalProfileData();
    LoadUI();
}

void ProfilePanel::OnDisable() {
    RemoveClickHandlers();
}

// Makes the counter pictures clickable. Running at each enabling is harmless, since a button added
// earlier is found again instead of being added twice. Where a picture is missing, the button
// field keeps what the scene set.
void ProfilePanel::MakeCounterButtons() {
    const std::pair<const engine::Handle<engine::Image>*, engine::Handle<engine::Button>*> counters[] = {
        {&starsImage, &starsButton},
        {&wonImage, &wonButton},
        {&trophiesImage, &trophiesButton},
        {&medalsImage, &medalsButton},
        {&highscoreImage, &highscoreButton}};
    for (const auto& [image, button] : counters) {
        engine::Image* picture = image->Get();
        if (picture == nullptr)
            continue;
        engine::Button* b = picture->GetComponent<engine::Button>();
        if (b == nullptr) {
            b = picture->GetObject()->AddComponent<engine::Button>();
            b->SetTargetGraphic(picture);
        }
        *button = b;
    }
}

void ProfilePanel::WireClickHandlers() {
    // Clears this panel's handlers first, so wiring twice cannot make one click run a handler
    // twice.
    RemoveClickHandlers();
    const engine::Handle<ProfilePanel> self(this);
    const auto wire = [&](const engine::Handle<engine::Button>& button, void (ProfilePanel::*handler)()) {
        if (engine::Button* b = button.Get()) {
            // The handler keeps a handle and checks it at click time instead of holding a bare
            // pointer to the panel. The second argument names the panel as owner, which is the key
            // RemoveClickHandlers uses to take off these handlers and leave other owners' alone.
            b->OnClick().Add(
                [self, handler] {
                    if (ProfilePanel* p = self.Get())
                        (p->*handler)();
                },
                this);
        }
    };
    wire(starsButton, &ProfilePanel::OnStarsClicked);
    wire(wonButton, &ProfilePanel::OnWonClicked);
    wire(trophiesButton, &ProfilePanel::OnTrophiesImageClicked);
    wire(medalsButton, &ProfilePanel::OnMedalsImageClicked);
    wire(highscoreButton, &ProfilePanel::OnHighscoreClicked);
}

void ProfilePanel::RemoveClickHandlers() {
    for (const auto* button : {&starsButton, &wonButton, &trophiesButton, &medalsButton, &highscoreButton}) {
        if (engine::Button* b = button->Get())
            b->OnClick().RemoveOwner(this);
    }
}

// Hides at most one open pop-up per call and tells whether it did. High scores are tried first,
// then trophies and medals, then the won panel, which also serves the stars.
bool ProfilePanel::TryCloseDetailPanel() {
    if (HighScoreDetailPanel* p = highScoreDetailPanel.Get(); p != nullptr && p->GetObject()->ActiveSelf()) {
        p->Hide();
        return true;
    }
    if (TrophyMedalDetailPanel* p = trophyMedalDetailPanel.Get();
        p != nullptr && p->GetObject()->ActiveSelf()) {
        p->Hide();
        return true;
    }
    if (WonDetailPanel* p = wonDetailPanel.Get(); p != nullptr && p->GetObject()->ActiveSelf()) {
        p->Hide();
        return true;
    }
    return false;
}

void ProfilePanel::BtnClose_OnClick() {
    // While a pop-up is open, the press is spent on closing it and the dialog stays; the next
    // press closes the dialog.
    if (TryCloseDetailPanel())
        return;
    preloadedData.reset();
    hasPreloadedData = false;
    // With activeData empty the counter handlers return at once, so a click that arrives during
    // the closing animation opens no pop-up.
    activeData.reset();
    externalBadgesDbValues.reset();
    if (AvatarLoader* avatar = avatarLoader.Get())
        avatar->trackActiveAvatar = false;
    if (HighScoreDetailPanel* p = highScoreDetailPanel.Get())
        p->Hide();
    if (TrophyMedalDetailPanel* p = trophyMedalDetailPanel.Get())
        p->Hide();
    if (WonDetailPanel* p = wonDetailPanel.Get())
        p->Hide();
    // With a Close_Panel on the object the closing is left to its animation; without one the
    // object is switched off directly.
    if (Close_Panel* closer = GetComponent<Close_Panel>())
        closer->CallAnimationClose();
    else
        GetObject()->SetActive(false);
}

// Drawing.

void ProfilePanel::LoadUI() {
    // Covers a call made before a record was chosen. The reference below points into activeData,
    // so nothing called while drawing may replace or reset it.
    if (!activeData)
        activeData = BuildLocalProfileData();
    const ProfilePanelData& d = *activeData;
    const bool loading = d.IsRemoteLoading;
    // Loading and unavailable cannot both hold, as IsStatsUnavailable is false for a loading
    // record. Loading puts dots in place of the numbers; unavailable hides the rank parts and
    // shows the notice, while the counters still draw their zeros.
    const bool unavailable = IsStatsUnavailable(d);

    SetShown(remoteLoadingIndicator, loading);
    SetShown(statsNotAvailable, unavailable);

    if (AvatarLoader* avatar = avatarLoader.Get()) {
        const bool wasTracking = avatar->IsTracking();
        avatar->trackActiveAvatar = d.TrackActiveAvatar;
        // The restart is done only when the wanted state differs from the present one and the
        // avatar is active. An inactive avatar finds the new flag when it is next enabled.
        if (avatar->IsActiveAndEnabled() && wasTracking != d.TrackActiveAvatar) {
            avatar->SetEnabled(false);  // Its enabling is what starts or stops the following.
            avatar->SetEnabled(true);
        }
        // Another player's avatar id comes from the server: the avatar's own look-up draws Default for an
        // id that is none.
        avatar->SetAvatar(d.AvatarID, d.IsSelected, d.IsFramed, d.IsLocked);
    }

    // The name is outside text (another player's comes from the server): escaped where markup is read.
    for (const auto* name : {&profileDescriptorText, &profileDescriptorFramedText}) {
        if (engine::Text* t = name->Get())
            t->SetText(UserDataViewer::NicknameFor(*t, d.ProfileDescriptor));
    }
    // Both labels have received the name above; the frame decides which of the two is visible.
    SetShown(profileDescriptorText, !d.IsFramed);
    SetShown(profileDescriptorFramedText, d.IsFramed);

    // The rank follows the highest unlocked level here (the rank-up dialog uses the highest completed).
    SetShown(rankText, !unavailable);
    SetText(rankText, Rank::GetRankTitle(d.MaxLevelUnlocked));
    if (engine::Image* icon = rankIcon.Get()) {
        const engine::Sprite sprite = Rank::GetRankSprite(Rank::GetRankByLevel(d.MaxLevelUnlocked));
        icon->SetSprite(sprite);
        icon->SetEnabled(!unavailable && !sprite.IsEmpty());
    }
    // Progress is the level's place between the two ends of its rank's range. With a range of 10
    // to 18, level 12 gives 2 / 8 = 0.25, drawn as 25%. A span of 0 or less gives 0 instead of a
    // division by zero, and the clamp holds a level outside the range at an end of the bar.
    const std::array<int, 2> range = Rank::GetRankRange(d.MaxLevelUnlocked);
    const int span = range[1] - range[0];
    const float progress =
        span <= 0 ? 0.0f
                  : std::clamp(static_cast<float>(d.MaxLevelUnlocked - range[0]) / static_cast<float>(span),
                               0.0f, 1.0f);
    if (engine::Slider* slider = rankProgressSlider.Get()) {
        // The limits are set before the value, so that the value meets this scale and not whatever
        // the scene had. The achievements slider below follows the same order.
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(1.0f);
        slider->SetValue(progress);
        slider->GetObject()->SetActive(!unavailable);
    }
    SetShown(rankProgressText, !unavailable && d.ShowRankProgressPercentage);
    SetText(rankProgressText,
            platform::Culture::Current().FormatInteger(RankProgressPercent(progress)) + "%");

    SetText(starsText, loading ? kLoading : N0(d.Stars));
    SetText(wonText, loading ? kLoading : N0(d.Won));
    SetText(trophiesText, loading ? kLoading : N0(d.Trophies));
    SetText(medalsText, loading ? kLoading : N0(d.Medals));

    const int catalogue = AchievementMgr::GetAchievementsCount();
    if (engine::Slider* slider = achievementsSlider.Get()) {
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(static_cast<float>(catalogue));
        slider->SetValue(loading ? 0.0f : static_cast<float>(d.Achievements));
    }
    const platform::Culture& culture = platform::Culture::Current();
    SetText(
        achievementProgressText,
        loading ? kLoading : culture.FormatInteger(d.Achievements) + "/" + culture.FormatInteger(catalogue));

    SetText(highscoreText, loading ? kLoading : N0(d.Highscore));

    // When the scene has a weekly section, the whole of it is switched, caption and all; otherwise
    // only the number is. The text is rewritten only for a record that shows it.
    if (weeklyReportSection)
        SetShown(weeklyReportSection, d.ShowWeeklyScore);
    else
        SetShown(weeklyScoreText, d.ShowWeeklyScore);
    if (d.ShowWeeklyScore)
        SetText(weeklyScoreText, loading ? kLoading : N0(d.WeeklyScore));

    // An empty badge text does not count as a source, but a badge list does even when it has no
    // entries. With no source the slots are left as they are and hiding the section is enough.
    const bool hasBadgeSource =
        d.Badges.has_value() || (d.BadgesDbString && !d.BadgesDbString->empty()) || d.LoadBadgesFromLocal;
    if (hasBadgeSource)
        LoadBadges(d);
    else
        SetShown(badgesSection, false);

    // No pop-up can be opened while the numbers are dots. Stars also need a breakdown to list, and
    // high scores a local record, because OnHighscoreClicked reads UserMgr and would otherwise
    // show the local player's scores under another name.
    SetInteractable(starsButton, !loading && d.HasStarsBreakdown);
    SetInteractable(wonButton, !loading);
    SetInteractable(trophiesButton, !loading);
    SetInteractable(medalsButton, !loading);
    SetInteractable(highscoreButton, !loading && d.LoadBadgesFromLocal);
}

// Badges.

std::vector<int> ProfilePanel::ParseBadgesDbString(const std::string& text) {
    // Splits the text at the bars and reads each cell as a whole number: "1|0|5" gives 1, 0, 5 and
    // is then brought to RECORD_LENGTH. Reading is all or nothing, so one bad cell gives an empty
    // list.
    std::vector<int> values;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        const std::string_view cell =
            std::string_view(text).substr(start, bar == std::string::npos ? bar : bar - start);
        // The invariant culture keeps the reading independent of the device's language, unlike the
        // texts drawn on screen.
        const std::optional<int> value = platform::Culture::Invariant().ParseInt(cell);
        if (!value)
            return {};  // Another player's record from the server that does not read shows no badge.
        values.push_back(*value);
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    values.resize(BadgeMgr::RECORD_LENGTH, 0);  // Missing cells 0, extra ones dropped.
    return values;
}

std::optional<ProfilePanelData::BadgeData> ProfilePanel::ResolveBadge(const ProfilePanelData& data,
                                                                      BadgeId id) {
    // The sources are asked in order: the record's badge list, its badge text, then the local
    // badges. An id missing from one falls through to the next. A result with HasBadge false means
    // the badge is known not to be held, while nullopt means no source knows it.
    if (data.Badges) {
        for (const ProfilePanelData::BadgeData& badge : *data.Badges) {
            if (badge.Id == id)
                return badge;
        }
    }
    if (data.BadgesDbString && !data.BadgesDbString->empty()) {
        // Parsed at the first badge and kept for the others. A text that failed to parse is kept
        // too, as an empty list, so it is not tried again and the size check below rejects every
        // id.
        if (!externalBadgesDbValues)
            externalBadgesDbValues = ParseBadgesDbString(*data.BadgesDbString);
        // Badge cells start after cell 0, hence the 1 added. In "7|0|3" the badge with index 0
        // reads the 0 and is not held; the one with index 1 reads the 3 and is held.
        const std::size_t cell = static_cast<std::size_t>(BadgeMgr::GetIndex(id)) + 1;
        if (cell < externalBadgesDbValues->size()) {
            const int value = (*externalBadgesDbValues)[cell];
            ProfilePanelData::BadgeData badge;
            badge.Id = id;
            badge.HasBadge = value > 0;
            if (!badge.HasBadge)
                return badge;
            const std::string title = BadgeMgr::GetTitle(id);
            const std::string description = BadgeMgr::GetDescription(id);
            const platform::Culture& culture = platform::Culture::Current();
            // The server's values reach the screen only through the badge pictures' own clamps.
            switch (id) {
                // For Years the value picks the picture and is also the number written on it. The
                // text has to be assigned before the detail data, which dereferences it.
                case BadgeId::Years:
                    badge.BadgeSprite = BadgeMgr::GetBadgeSprite(id, value);
                    badge.BadgeText = culture.FormatInteger(value);
                    badge.DetailData = BadgeDetailData(title, description, "", badge.BadgeSprite, true,
                                                       *badge.BadgeText, false);
                    break;
                // The value is an amount here, so it is grouped by thousands and does not
                // influence the picture.
                case BadgeId::GoldLegacy:
                    badge.BadgeSprite = BadgeMgr::GetBadgeSprite(id, 0);
                    badge.BadgeText = culture.FormatN0(static_cast<std::int64_t>(value));
                    badge.DetailData = BadgeDetailData(title, description, *badge.BadgeText,
                                                       badge.BadgeSprite, false, "", true);
                    break;
                // For the remaining badges the value matters only by being above 0; they carry no
                // text of their own.
                default:
                    badge.BadgeSprite = BadgeMgr::GetBadgeSprite(id, 0);
                    badge.DetailData =
                        BadgeDetailData(title, description, "", badge.BadgeSprite, false, "", false);
                    break;
            }
            return badge;
        }
    }
    if (data.LoadBadgesFromLocal) {
        const BadgeMgr::BadgeData local = BadgeMgr::GetBadgeData(id);
        ProfilePanelData::BadgeData badge;
        badge.Id = id;
        badge.HasBadge = local.HasBadge;
        badge.BadgeSprite = local.BadgeSprite;
        badge.BadgeText = local.BadgeText;
        // Details are copied only for a held badge, so one that is not held has nothing for a
        // pop-up to show.
        if (local.HasBadge)
            badge.DetailData = local.DetailData;
        return badge;
    }
    return std::nullopt;
}

// Reuses the slot's button or adds one at first need. It is also called for badges not held, with
// no detail and interactable false, so that a slot drawn for an earlier record does not keep that
// record's details.
void ProfilePanel::ConfigureBadgeButton(engine::Object& slot, const std::optional<BadgeDetailData>& detail,
                                        bool interactable) {
    BadgeDetailButton* button = slot.GetComponent<BadgeDetailButton>();
    if (button == nullptr)
        button = slot.AddComponent<BadgeDetailButton>();
    button->Configure(badgeDetailPanel.Get(), detail, closeButton.Get(), interactable);
}

void ProfilePanel::LoadBadges(const ProfilePanelData& data) {
    bool anyShown = false;
    // The loop number serves as both badge id and place in badges, so the scene's slots must
    // follow the order of BadgeId. A short list or an empty slot is skipped, and a badge held
    // there does not make the section appear.
    for (int i = 0; i < BadgeMgr::BADGE_COUNT; ++i) {
        const BadgeId id = static_cast<BadgeId>(i);
        engine::Object* slot =
            static_cast<std::size_t>(i) < badges.size() ? badges[static_cast<std::size_t>(i)].Get() : nullptr;
        if (slot == nullptr)
            continue;
        const std::optional<ProfilePanelData::BadgeData> badge = ResolveBadge(data, id);
        const bool held = badge && badge->HasBadge;
        engine::Image* image = slot->GetComponentInChildren<engine::Image>(true);
        switch (id) {
            case BadgeId::Years:
            case BadgeId::GoldLegacy:
                // The continue leaves the whole loop step, passing over anyShown, which a badge
                // not held would not change.
                if (!held) {
                    slot->SetActive(false);
                    ConfigureBadgeButton(*slot, std::nullopt, false);
                    continue;
                }
                // Only Years changes its picture; GoldLegacy keeps the one from the scene. With no
                // sprite in the record the present picture stays, and the image is switched off
                // only if it has none at all.
                if (id == BadgeId::Years && image != nullptr) {
                    if (!badge->BadgeSprite.IsEmpty())
                        image->SetSprite(badge->BadgeSprite);
                    image->SetEnabled(!image->GetSprite().IsEmpty());
                }
                if (engine::Text* text = slot->GetComponentInChildren<engine::Text>(true))
                    text->SetText(badge->BadgeText.value_or(""));
                ConfigureBadgeButton(*slot, badge->DetailData, true);
                slot->SetActive(true);
                break;
            case BadgeId::DailyFirst:
            case BadgeId::EventFirst:
            case BadgeId::Transmutation:
            case BadgeId::Beta:
                // These two take their picture from the record, and do so even when not held if a
                // sprite came with it. DailyFirst and EventFirst keep the scene's picture.
                if ((id == BadgeId::Transmutation || id == BadgeId::Beta) && badge && image != nullptr &&
                    !badge->BadgeSprite.IsEmpty()) {
                    image->SetSprite(badge->BadgeSprite);
                    image->SetEnabled(true);
                }
                slot->SetActive(held);
                // The detail is read only when held is true, which already implies that badge has
                // a value.
                ConfigureBadgeButton(*slot, held ? badge->DetailData : std::nullopt, held);
                break;
        }
        anyShown = anyShown || held;
    }
    // One held badge with a slot is enough to show the section; with none it is hidden.
    SetShown(badgesSection, anyShown);
}

// Counter pop-ups.

void ProfilePanel::OnStarsClicked() {
    // The stars share the won pop-up, since both split by the same four modes. The click sound
    // comes after the checks, so a press that opens nothing stays silent.
    WonDetailPanel* panel = wonDetailPanel.Get();
    if (!activeData || panel == nullptr || !activeData->HasStarsBreakdown)
        return;
    SFX_Manager::PlayClick();
    panel->Show(activeData->StarsClassic, activeData->StarsMap, activeData->StarsDC, activeData->StarsEvent);
}

void ProfilePanel::OnWonClicked() {
    WonDetailPanel* panel = wonDetailPanel.Get();
    if (!activeData || panel == nullptr)
        return;
    SFX_Manager::PlayClick();
    panel->Show(activeData->WonClassic, activeData->WonMap, activeData->WonDC, activeData->WonEvent);
}

void ProfilePanel::OnTrophiesImageClicked() {
    // Trophies and medals share one pop-up; the DetailType passed to Show tells it which of the
    // two it is listing.
    TrophyMedalDetailPanel* panel = trophyMedalDetailPanel.Get();
    if (!activeData || panel == nullptr)
        return;
    SFX_Manager::PlayClick();
    panel->Show(TrophyMedalDetailPanel::DetailType::Trophy, activeData->TrophiesGold,
                activeData->TrophiesSilver, activeData->TrophiesBronze);
}

void ProfilePanel::OnMedalsImageClicked() {
    TrophyMedalDetailPanel* panel = trophyMedalDetailPanel.Get();
    if (!activeData || panel == nullptr)
        return;
    SFX_Manager::PlayClick();
    panel->Show(TrophyMedalDetailPanel::DetailType::Medal, activeData->MedalsGold, activeData->MedalsSilver,
                activeData->MedalsBronze);
}

void ProfilePanel::OnHighscoreClicked() {
    HighScoreDetailPanel* panel = highScoreDetailPanel.Get();
    if (!activeData || panel == nullptr || !activeData->LoadBadgesFromLocal)
        return;
    // The scores are read afresh at the click, since the record holds only the best one. With no
    // scores at all the pop-up stays closed.
    const std::vector<int> scores = UserMgr::GetAllUserHighScore();
    if (scores.empty())
        return;
    SFX_Manager::PlayClick();
    // Fills up a short list and lifts negatives to 0: scores of 120 and -5 are shown as 120, 0, 0,
    // 0, 0.
    const auto entry = [&](std::size_t i) { return i < scores.size() ? std::max(scores[i], 0) : 0; };
    panel->Show(entry(0), entry(1), entry(2), entry(3), entry(4));
}
