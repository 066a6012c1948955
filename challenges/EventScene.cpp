// The event scene's controller: opening, the player's data and the leaderboard, level taps, server
// replies, remote profiles and the scene's controls.
#include "challenges/EventScene.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "ads/AdsSetup.h"
#include "challenges/EventMgr.h"
#include "challenges/UserEventData.h"
#include "core/DifficultyMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "core/ToastMgr.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/Resources.h"
#include "online/WSEvents.h"
#include "online/WSManager.h"
#include "platform/Clock.h"
#include "platform/Culture.h"
#include "platform/Localization.h"
#include "progress/Avatar.h"
#include "progress/UserMgr.h"
#include "shell/NotificationMgr.h"
#include "widgets/RichText.h"

namespace {

using Mode = GameModeMgr::Mode;
constexpr const char* TAG = "EventScene";
// State name that ForcePanelIdleState hands to the panel's animator, so it has to match a state
// defined there.
constexpr const char* kOpenState = "AnimatedPanel_Open";

// The key is looked up in the translations, with the English text as fallback. Without a ToastMgr
// the message is dropped silently, so callers must not rely on the toast for anything beyond
// informing the player.
void Toast(const char* key, const char* fallback, ToastMgr::MessageSeverity severity) {
    if (ToastMgr* toasts = ToastMgr::Instance())
        toasts->ShowMessage(platform::Localization::Translate(key, fallback), severity);
}

// SceneMgr is preferred; without one the enum's numeric value goes straight to the engine as a
// scene number, so the values of MyScenes must agree with the engine's scene numbering.
void LoadMyScene(MyScenes scene) {
    if (SceneMgr* loader = SceneMgr::Instance())
        loader->LoadScene(scene);
    else
        engine::SceneManager::LoadScene(static_cast<int>(scene));
}

// Accepts null so that callers can pass the result of a handle's Get() directly, even for objects
// that were not set in the scene or are gone.
void SetShown(engine::Object* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

// Folds "no manager" and "manager without an event" into one null result, so the other methods
// need a single check before they read event data.
EventMgr* CurrentEvent() {
    EventMgr* event = EventMgr::Instance();
    return event != nullptr && event->GetId() != EventMgr::EventId::NONE ? event : nullptr;
}

}  // namespace

// A controller found or created here is not stored by this method; the handle is filled only in
// Awake.
EventScene* EventScene::Instance() {
    if (EventScene* live = instance.Get())
        return live;
    EventScene* found = engine::FindObjectOfType<EventScene>();
    if (found == nullptr)
        found = engine::Object::Create("EventScene")->AddComponent<EventScene>();
    return found;
}

// ---- Opening ----

void EventScene::Awake() {
    // A second controller destroys its own object and leaves before woke is set. OnEnable, Start
    // and Update test that flag, so the duplicate neither subscribes to replies nor loads data in
    // the meantime.
    if (EventScene* live = instance.Get(); live != nullptr && live != this) {
        engine::Destroy(GetObject());
        return;
    }
    woke = true;
    instance = this;
    if (engine::Object* panel = profilePanel.Get())
        profilePanelComponent = panel->GetComponentInChildren<ProfilePanel>(true);
    if (engine::Object* m = medal.Get()) {
        medalImage = m->GetComponent<engine::Image>();
        medalAnimator = m->GetComponent<engine::Animator>();
    }
    // Loaded before the star counter gets its callback further down, because LoadStarProgress
    // assigns these sprites whenever it runs.
    starBlack = engine::Resources::LoadSprite("Sprites/General/star_black");
    starBronze = engine::Resources::LoadSprite("Sprites/General/star_bronze");
    starSilver = engine::Resources::LoadSprite("Sprites/General/star_silver");
    starGold = engine::Resources::LoadSprite("Sprites/General/star_gold");

    EventMgr* event = CurrentEvent();
    if (event != nullptr && event->GetStatus() == EventMgr::EventStatusType::ACTIVE)
        WSManager::Instance().DoEventSync();
    if (event == nullptr)
        return;

    // Has to come before the medal and counter steps below, which start from the values it reads.
    ReadLastDataShown();
    ApplyColours();
    if (engine::Text* title = titleText.Get())
        title->SetText(event->GetName());
    // With more than 86400000 ms left the text is set once in its largest unit: 25 hours is
    // 90000000 ms and takes this branch. At exactly one day or less, timer mode starts and Update
    // refreshes the text from then on.
    if (event->GetTimeLeft() > ONE_DAY_MILLIS) {
        if (engine::Text* left = timeLeftText.Get())
            left->SetText(TavrinTools::MillisToBiggestTimeUnit(event->GetTimeLeft(), "D", "H", "M", "S"));
    } else {
        timerMode = true;
        ShowTimeLeft();
    }
    if (WebImageHelper* postcard = postcardWebImageHelper.Get()) {
        const EventMgr::PostcardFiles files =
            EventMgr::GetPostcardFiles(static_cast<int>(event->GetId()), event->GetYear());
        postcard->SetFileNameWithFallback(files.Primary, files.Fallback);
    }
    // The medal was already celebrated on an earlier visit, so it appears at once, without
    // animation or effects. Enabling the image here also matters later: ShowMedal takes an enabled
    // image as a sign that the celebration is done.
    if (lastShownCompleted) {
        if (engine::Animator* animator = medalAnimator.Get())
            animator->SetEnabled(false);
        SetShown(victoryEffects.Get(), false);
        if (engine::Image* image = medalImage.Get()) {
            image->SetSprite(event->GetMedal(event->GetMedalType(lastShownStars)));
            image->SetEnabled(true);
        }
    }
    // The counters start from what the player last saw; LoadUserData later gives them the current
    // values, which lets them count up from there.
    if (NumberCounter* score = scoreNC.Get())
        score->InitValue(lastShownScore);
    if (NumberCounter* stars = starsNC.Get()) {
        // The counter keeps this callback, so it captures a handle rather than a bare pointer; if
        // the controller is gone by the time it runs, nothing happens.
        const engine::Handle<EventScene> self(this);
        stars->SetCallback([self](int value) {
            if (EventScene* scene = self.Get())
                scene->LoadStarProgress(value);
        });
        stars->InitValue(lastShownStars);
    }
    // Builds the rows from the record already held; a successful "ue" reply rebuilds them with
    // newer data.
    LoadLeaderboard();
}

void EventScene::ReadLastDataShown() {
    // The stored text holds event id, year, score, stars and a completed flag, separated by bars.
    // If id and year match the current event, an ending of |1500|12|1 gives score 1500, 12 stars
    // and completed. The fields are zeroed first and assigned only once everything has parsed, so
    // no failure leaves a half-read state.
    const EventMgr* event = CurrentEvent();
    lastShownScore = 0;
    lastShownStars = 0;
    lastShownCompleted = false;
    try {
        lastDataShown = TavrinPrefs::GetString(SP_LAST_DATA_SHOWN, LAST_DATA_SHOWN_DEFAULT);
        std::vector<long long> numbers;
        std::stringstream parts(lastDataShown);
        for (std::string part; std::getline(parts, part, '|');) {
            // Parsed with the invariant culture because LoadUserData writes plain digits; the
            // device's language must not change how they are read.
            const std::optional<std::int64_t> n = platform::Culture::Invariant().ParseLong(part);
            if (!n)
                throw std::invalid_argument("Invalid last data shown: " + lastDataShown);
            numbers.push_back(*n);
        }
        // The size test comes first because the later tests index into the vector. A record from
        // another event, or from the same event in another year, does not count, so its score and
        // medal are not carried over.
        const bool counts = numbers.size() >= 5 && numbers[0] >= EventMgr::FIRST_EVENT_ID &&
                            numbers[0] <= EventMgr::LAST_EVENT_ID && event != nullptr &&
                            numbers[0] == static_cast<long long>(event->GetId()) &&
                            numbers[1] == event->GetYear();
        if (counts) {
            lastShownScore = static_cast<int>(numbers[2]);
            lastShownStars = static_cast<int>(numbers[3]);
            lastShownCompleted = numbers[4] == 1;
            return;
        }
    } catch (...) {
        // Logged and swallowed, since a damaged preference should not stop the scene from opening.
        // Control then falls through to the cleanup below.
        Tavrin::LogW(TAG, "Unreadable last data shown: " + lastDataShown);
    }
    // Reached both for unreadable text and for a record that does not belong to the current event;
    // either way the stored value is dropped and the scene starts from zeros.
    TavrinPrefs::DeleteKey(SP_LAST_DATA_SHOWN);
    TavrinPrefs::Save();
    lastDataShown = LAST_DATA_SHOWN_DEFAULT;
}

void EventScene::ApplyColours() {
    const EventMgr* event = CurrentEvent();
    if (event == nullptr)
        return;
    for (auto& image : themedBackgrounds) {
        if (engine::Image* i = image.Get())
            i->SetColor(event->GetBackroundColor());
    }
    for (auto& image : themedTitleBackgrounds) {
        if (engine::Image* i = image.Get())
            i->SetColor(event->GetTitleBackroundColor());
    }
    for (auto& text : themedTexts) {
        if (engine::Text* t = text.Get())
            t->SetColor(event->GetTextColor());
    }
    // Icons share the text colour, so the two stay matched under each event's theme.
    for (auto& image : themedIcons) {
        if (engine::Image* i = image.Get())
            i->SetColor(event->GetTextColor());
    }
}

// In timer mode this runs every frame, but the text is rewritten only when the whole second
// changes: 59400 ms and 59100 ms both give second 59, so the second call returns early. The
// remembered second starts at -1, so the first call with time remaining always writes.
void EventScene::ShowTimeLeft() {
    const EventMgr* event = CurrentEvent();
    engine::Text* text = timeLeftText.Get();
    if (event == nullptr || text == nullptr)
        return;
    const std::int64_t left = event->GetTimeLeft();
    const std::int64_t second = left / 1000;
    if (second == shownTimeLeftSecond)
        return;
    shownTimeLeftSecond = second;
    text->SetText(TavrinTools::MillisToLocalTimeFormat(left));
}

void EventScene::OnEnable() {
    if (!woke)
        return;
    // Registered with this object as owner, which is the key OnDisable uses to remove it. The
    // lambda holds a bare this pointer, so the removal must stay paired with this call.
    WSEvents::On_WebserviceCallbackFinished.Add(
        [this](const std::string& wsName, int code) { On_WebserviceCallbackFinished(wsName, code); }, this);
}

void EventScene::OnDisable() {
    WSEvents::On_WebserviceCallbackFinished.RemoveOwner(this);
    ++profileRequestToken;  // Profile replies that arrive later are dropped.
}

void EventScene::OnDestroy() {
    // Only the registered controller clears the handle; a duplicate being destroyed must leave the
    // live one in place.
    if (instance.Get() == this)
        instance = nullptr;
}

void EventScene::Start() {
    if (!woke)
        return;
    // The rest of the scene depends on a current event, so without one the player gets a warning
    // and returns to the main menu.
    if (CurrentEvent() == nullptr) {
        Toast("Error/network_error", "Please check your network connection.",
              ToastMgr::MessageSeverity::WARNING);
        LoadMyScene(MyScenes::MAIN_MENU);
        return;
    }
    LoadUserData();
    const UserEventData* record = UserEventData::Instance();
    // A missing record is treated like a missing ticket. The notification prompt is considered
    // only on this path, so players who already hold a ticket are not asked here.
    if (record != nullptr && record->HasTicket)
        return;
    SetShown(admittancePanel.Get(), true);
    if (!NotificationMgr::HasAskedNotificationPermission())
        StartRoutine(ShowNotificationPanelLater());
}

engine::Routine EventScene::ShowNotificationPanelLater() {
    if (notificationPanelDelay > 0.0f)
        co_await engine::WaitSeconds(notificationPanelDelay);
    // Tested again after the wait, because the permission may have been asked while the routine
    // was suspended.
    if (NotificationMgr::HasAskedNotificationPermission())
        co_return;
    if (engine::Object* panel = notificationPanel.Get()) {
        panel->SetActive(true);
        ForcePanelIdleState(panel);
    }
}

void EventScene::Update() {
    if (!woke)
        return;
    // The time left counts down in the last day; nothing else of the scene runs on a timer.
    if (timerMode)
        ShowTimeLeft();
    if (engine::Input::GetKeyDown(engine::KeyCode::Back))
        ButtonBack_OnClick();
}

// ---- The player's data and the leaderboard ----

void EventScene::LoadUserData() {
    // Copies the player's record into the view and then remembers it as last shown. It runs from
    // Start and again after each successful "ue" reply, so every step must tolerate being
    // repeated.
    EventMgr* event = CurrentEvent();
    UserEventData* record = UserEventData::Instance();
    if (event == nullptr || record == nullptr)
        return;
    if (NumberCounter* score = scoreNC.Get())
        score->SetValue(record->Score);
    if (NumberCounter* stars = starsNC.Get())
        stars->SetValue(record->Stars);
    ShowMedal(record->IsCompleted, record->Stars);
    // An entirely empty record is not stored, so whatever was saved before stays untouched.
    if (record->Score > 0 || record->Stars > 0 || record->IsCompleted) {
        // The field order is a contract with ReadLastDataShown, which picks the values out by
        // position. A completed event with score 1500 and 12 stars ends in |1500|12|1 after its id
        // and year.
        lastDataShown = std::to_string(static_cast<int>(event->GetId())) + "|" +
                        std::to_string(event->GetYear()) + "|" + std::to_string(record->Score) + "|" +
                        std::to_string(record->Stars) + "|" + (record->IsCompleted ? "1" : "0");
        TavrinPrefs::SetString(SP_LAST_DATA_SHOWN, lastDataShown, true);
    }
    if (RowLeaderboardMgr* row = rowPlayer.Get())
        SetPlayerRow(*row);
    if (engine::Text* total = totalPlayersText.Get())
        total->SetText(TotalPlayersLabel());
    RefreshEventGrid();
}

// The image's enabled state doubles as the "already celebrated" flag: the effects, sound and
// avatar unlock run only when the medal goes from hidden to shown. That keeps repeated calls after
// server replies from replaying them.
void EventScene::ShowMedal(bool completed, int stars) {
    const EventMgr* event = CurrentEvent();
    engine::Image* image = medalImage.Get();
    engine::Animator* animator = medalAnimator.Get();
    if (!completed) {
        if (image != nullptr)
            image->SetEnabled(false);
        if (animator != nullptr)
            animator->SetEnabled(false);
        SetShown(victoryEffects.Get(), false);
        return;
    }
    if (image == nullptr || event == nullptr)
        return;
    // Set before the enabled test, so that extra stars can still upgrade the picture of a medal
    // that is already on show.
    image->SetSprite(event->GetMedal(event->GetMedalType(stars)));
    if (image->IsEnabled())
        return;
    if (animator != nullptr)
        animator->SetEnabled(true);
    image->SetEnabled(true);
    SetShown(victoryEffects.Get(), true);
    if (SFX_Manager* sounds = SFX_Manager::Instance())
        sounds->PlayAudio(SFX_Manager::AudioClip::ACHIEVEMENT);
    // The Default avatar stands for "this event unlocks none", so it raises no unlock.
    if (event->IsEventCompletedForFirstTime()) {
        const Avatar::ID avatar = Avatar::GetAvatarUnlocked(event->GetId());
        if (avatar != Avatar::ID::Default)
            Avatar::RaiseAvatarUnlocked(avatar);
    }
}

void EventScene::SetPlayerRow(RowLeaderboardMgr& row) {
    const EventMgr* event = CurrentEvent();
    const UserEventData* record = UserEventData::Instance();
    if (event == nullptr || record == nullptr)
        return;
    // An empty sprite until the event is completed, whatever the star count, unlike the other
    // leaderboard rows, which derive the medal from the stars alone.
    const engine::Sprite medalSprite =
        record->IsCompleted ? event->GetMedal(event->GetMedalType(record->Stars)) : engine::Sprite();
    row.SetData(record->Position, UserMgr::GetAvatarID(),
                UserMgr::GetProfileDescriptor(
                    platform::Localization::Translate("Common/Player/defaultNickname", "Player")),
                medalSprite, record->Score, true);
}

// Fills in every {0} of the translated pattern with the player count, grouped by the current
// culture; a missing record counts as 0. A pattern without the placeholder is returned unchanged.
std::string EventScene::TotalPlayersLabel() const {
    std::string pattern =
        platform::Localization::Translate("Events/leaderboardTotalPlayers", "Participants: {0}");
    const UserEventData* record = UserEventData::Instance();
    const std::string grouped = platform::Culture::Current().FormatN0(
        static_cast<double>(record != nullptr ? record->TotalPlayers : 0));
    for (std::size_t at = pattern.find("{0}"); at != std::string::npos; at = pattern.find("{0}", at)) {
        pattern.replace(at, 3, grouped);
        // Continues after the inserted text so that it is not searched again. In "Participants:
        // {0}" the placeholder is at 14; after inserting "12,500" the search resumes at 20.
        at += grouped.size();
    }
    return pattern;
}

// Rebuilds all rows from scratch. The checks come before the old rows are removed, so when the
// event or record is missing the existing list stays visible.
void EventScene::LoadLeaderboard() {
    engine::Object* parent = leaderboard.Get();
    const EventMgr* event = CurrentEvent();
    const UserEventData* record = UserEventData::Instance();
    if (parent == nullptr || event == nullptr || record == nullptr)
        return;
    // A copy of the child list, so destroying the objects cannot disturb the loop that walks it.
    const std::vector<engine::Object*> old = parent->Children();
    for (auto it = old.rbegin(); it != old.rend(); ++it)
        engine::Destroy(*it);

    const engine::Handle<EventScene> self(this);
    const int me = UserMgr::GetUserGameID();
    bool hasPlayer = false;
    const std::vector<LeaderboardPlayer> players =
        record->LeaderboardPlayers;  // Taps may replace the record.
    for (std::size_t i = 0; i < players.size(); ++i) {
        const LeaderboardPlayer& player = players[i];
        engine::Object* object = rowTemplate.Instantiate(parent);
        auto* row = object != nullptr ? object->GetComponent<RowLeaderboardMgr>() : nullptr;
        // The rank comes from the list index, so skipping a row that could not be made does not
        // shift the places of those after it.
        if (row == nullptr)
            continue;
        const bool isPlayer = player.id == me;
        hasPlayer = hasPlayer || isPlayer;
        // The list is taken to be in rank order: index 0 is shown as place 1.
        row->SetData(static_cast<int>(i) + 1, static_cast<Avatar::ID>(player.av), player.pd,
                     event->GetMedal(event->GetMedalType(player.st)), player.sc, isPlayer);
        // The tapped player is only borrowed for the duration of the call, so the handler must
        // copy whatever it needs for a later server reply.
        row->SetOnRowClick(player, [self](const LeaderboardPlayer& tapped) {
            if (EventScene* scene = self.Get())
                scene->OnLeaderboardRowClicked(&tapped);
        });
    }
    if (!players.empty())
        SetShown(zoomIn.Get(), true);
    // When the player is not among the listed entries, a row is added at the end, with the
    // position from the player's own record rather than the list index. Tapping it opens the local
    // profile instead of requesting one.
    if (!hasPlayer) {
        engine::Object* object = rowTemplate.Instantiate(parent);
        if (auto* row = object != nullptr ? object->GetComponent<RowLeaderboardMgr>() : nullptr) {
            SetPlayerRow(*row);
            row->SetOnRowClick([self] {
                if (EventScene* scene = self.Get())
                    scene->OpenLocalProfilePanel();
            });
        }
    }
    if (engine::Text* total = totalPlayersLeaderboardText.Get())
        total->SetText(TotalPlayersLabel());
}

void EventScene::RefreshEventGrid() {
    // Searched for only while the handle is empty, then kept, so later refreshes skip the scene
    // lookup.
    if (eventGridLayout.Get() == nullptr)
        eventGridLayout = engine::FindObjectOfType<EventGrid_Layout>(true);
    if (EventGrid_Layout* grid = eventGridLayout.Get())
        grid->RefreshGrid();
}

// Turns a star count into progress towards the next medal: the empty star shows the tier held, the
// completed star the one being earned. As the counter's callback it runs for intermediate values
// too, so the pictures change as the number climbs.
void EventScene::LoadStarProgress(int stars) {
    try {
        const EventMgr* event = CurrentEvent();
        if (event == nullptr)
            return;
        // Converted to float because integer division would turn any partial step, such as 10 of
        // 30, into 0.
        const float total = static_cast<float>(event->GetTotalLevels());
        const float value = static_cast<float>(stars);
        engine::Sprite empty;
        engine::Sprite completed;
        float bar = 1.0f;
        switch (event->GetMedalType(stars)) {
            case EventMgr::EventMedalType::NONE:
                empty = starBlack;
                completed = starBronze;
                bar = value / total;
                break;
            case EventMgr::EventMedalType::BRONZE:
                empty = starBronze;
                completed = starSilver;
                // Each tier spans as many stars as the event has levels, so the tiers already
                // passed are subtracted. With 30 levels, 45 stars at bronze give (45 - 30) / 30 =
                // 0.5, and 75 at silver give (75 - 60) / 30 = 0.5.
                bar = (value - total) / total;
                break;
            case EventMgr::EventMedalType::SILVER:
                empty = starSilver;
                completed = starGold;
                bar = (value - 2 * total) / total;
                break;
            // Nothing is left to earn above the tiers handled here, so the bar stays full.
            default:
                empty = starSilver;
                completed = starGold;
                bar = 1.0f;
                break;
        }
        if (engine::Image* image = starsEmptyImage.Get())
            image->SetSprite(empty);
        if (engine::Image* image = starsCompletedImage.Get())
            image->SetSprite(completed);
        if (engine::Slider* slider = starsSlider.Get())
            slider->SetValue(bar);
    } catch (...) {
        // Reported here so that an exception does not travel back into the counter that made the
        // call.
        Tavrin::HandleException(std::current_exception());
    }
}

// ---- Levels ----

void EventScene::ButtonLevel_OnClick(int levelNumber) {
    SFX_Manager::PlayClick();
    const EventMgr* event = CurrentEvent();
    UserEventData* record = UserEventData::Instance();
    if (event == nullptr || record == nullptr)
        return;
    if (event->GetTimeLeft() <= 0) {
        Toast("Events/eventFinished", "The event has finished.", ToastMgr::MessageSeverity::NORMAL);
        return;
    }
    // A level whose score was rejected restarts at the difficulty already recorded for it,
    // skipping both the difficulty choice and the ad. If no valid difficulty is recorded, the tap
    // is handled like any other.
    int recorded = -1;
    if (record->IsLevelScoreRejected(levelNumber) && record->TryGetLevelDifficulty(levelNumber, recorded) &&
        DifficultyMgr::IsValidDifficulty(recorded)) {
        ProceedToGameplay(levelNumber, recorded);
        return;
    }
    // Event levels are numbered from the event's base: base 1200 and level 5 give ID 1205. This ID
    // is what saved games are compared with.
    const int levelID = event->GetLevelBase() + levelNumber;
    // The saved event game is for another level or absent, so there is nothing to resume and the
    // panel opens instead. The selector gets the level ID even when no panel is set.
    if (LevelData::ReadData_Level_ID(Mode::EVENT) != levelID) {
        if (FortunePanel* panel = fortunePanel.Get()) {
            panel->SetData(Mode::EVENT, levelID, -1);
            panel->GetObject()->SetActive(true);
        }
        DifficultySelectorMgr::SetLevelID(levelID);
        return;
    }
    if (SceneMgr::Instance() == nullptr)
        return;
    int difficulty = -1;
    try {
        difficulty = LevelData::ReadData_Difficulty(Mode::EVENT);
    } catch (const std::exception& e) {
        // Reported without leaving the method: the difficulty stays at -1 and goes through the
        // validity check that follows.
        Tavrin::HandleException(e);
    }
    if (!DifficultyMgr::IsValidDifficulty(difficulty)) {
        Tavrin::LogE(TAG, "Invalid difficulty saved in event (" + std::to_string(difficulty) + ")");
        Toast("Error/invalidData", "Invalid data", ToastMgr::MessageSeverity::ERROR);
        return;
    }
    const engine::Handle<EventScene> self(this);
    AdsSetup* ads = AdsSetup::Existing();
    // When the ad call returns true, the callback carries on to the game, so this method must
    // return or the level would be started twice. Level and difficulty are captured by value
    // because the callback can run after this method has ended.
    if (ads != nullptr && ads->ShowInterstitialAd([self, levelNumber, difficulty] {
            if (EventScene* scene = self.Get())
                scene->ProceedToGameplay(levelNumber, difficulty);
        }))
        return;
    ProceedToGameplay(levelNumber, difficulty);
}

void EventScene::ProceedToGameplay(int levelNumber, int difficultyValue) {
    // Fetched anew because this may run from an ad callback, some time after the tap was checked.
    const EventMgr* event = CurrentEvent();
    if (event == nullptr)
        return;
    const auto difficulty = static_cast<DifficultyMgr::Difficulty>(difficultyValue);
    GameModeMgr::SetGameMode(Mode::EVENT);
    const int levelID = event->GetLevelBase() + levelNumber;
    // A saved game for a different level is removed before the level data is ensured. Resuming
    // keeps its save because the IDs match; a restart after a rejected score can arrive here with
    // another level's save.
    const int saved = LevelData::ReadData_Level_ID(Mode::EVENT);
    if (LevelData::FileExists(Mode::EVENT) && saved > 0 && saved != levelID)
        LevelData::DeleteFile(Mode::EVENT);
    if (LevelData::EnsureLevelData(Mode::EVENT, difficulty, levelID)) {
        // The choice is stored before the scene change, so it is in place when the gameplay scene
        // loads.
        GameData::Instance().SetData(Mode::EVENT, difficulty, levelID);
        LoadMyScene(MyScenes::GAMEPLAY);
        return;
    }
    Toast("Error/invalidData", "Invalid data", ToastMgr::MessageSeverity::ERROR);
}

// ---- Server replies ----

void EventScene::On_WebserviceCallbackFinished(const std::string& wsName, int callbackCode) {
    // Other services and failed calls are ignored, which leaves the view as it was.
    if (wsName != "ue" || callbackCode != 0)
        return;
    LoadUserData();
    LoadLeaderboard();
}

// ---- Profiles ----

ProfilePanelData EventScene::BuildLoadingProfileData(const LeaderboardPlayer& player) {
    // Fills the panel with what the leaderboard row already knows, avatar and descriptor, and
    // marks it as loading, so it can open at once while the full profile is requested.
    ProfilePanelData data;
    data.AvatarID = static_cast<Avatar::ID>(player.av);
    data.ProfileDescriptor = player.pd;
    data.MaxLevelUnlocked = 1;
    data.IsRemoteLoading = true;
    data.IsSelected = false;
    data.IsLocked = false;
    data.IsFramed = true;
    data.ShowWeeklyScore = false;
    data.ShowRankProgressPercentage = false;
    data.LoadBadgesFromLocal = false;
    data.TrackActiveAvatar = false;
    return data;
}

ProfilePanelData EventScene::BuildProfileData(const ProfilePlayer& p) {
    // Negative counts from the server are raised to 0 and the level to at least 1. Totals are
    // summed from the corrected parts: trophies of 2, -1 and 3 give 2 + 0 + 3 = 5.
    ProfilePanelData data;
    data.AvatarID = static_cast<Avatar::ID>(p.av);
    data.ProfileDescriptor = p.pd;
    data.MaxLevelUnlocked = std::max(p.ml, 1);
    data.Stars = std::max(p.sto, 0);
    data.WonClassic = std::max(p.wc, 0);
    data.WonMap = std::max(p.wm, 0);
    data.WonDC = std::max(p.wd, 0);
    data.WonEvent = std::max(p.we, 0);
    data.Won = data.WonClassic + data.WonMap + data.WonDC + data.WonEvent;
    data.TrophiesGold = std::max(p.tg, 0);
    data.TrophiesSilver = std::max(p.ts, 0);
    data.TrophiesBronze = std::max(p.tb, 0);
    data.Trophies = data.TrophiesGold + data.TrophiesSilver + data.TrophiesBronze;
    data.MedalsGold = std::max(p.mg, 0);
    data.MedalsSilver = std::max(p.ms, 0);
    data.MedalsBronze = std::max(p.mb, 0);
    data.Medals = data.MedalsGold + data.MedalsSilver + data.MedalsBronze;
    data.Achievements = std::max(p.au, 0);
    data.Highscore = std::max(p.hs, 0);
    data.WeeklyScore = 0;
    data.BadgesDbString = p.ba;
    data.IsSelected = false;
    data.IsLocked = false;
    data.IsFramed = true;
    data.IsRemoteLoading = false;
    data.ShowWeeklyScore = false;
    data.ShowRankProgressPercentage = false;
    // The badges come from the profile's own string; loading them locally would show this device's
    // player's badges on someone else's profile.
    data.LoadBadgesFromLocal = false;
    data.TrackActiveAvatar = false;
    return data;
}

std::optional<ProfilePanelData> EventScene::TryGetCachedProfile(int userId) {
    const auto found = profileCacheMap.find(userId);
    if (found == profileCacheMap.end())
        return std::nullopt;
    const std::int64_t now = platform::DeviceClock::NowUtcMs();
    // An entry exactly 600000 ms old is still used; one millisecond more and it is removed.
    if (now - found->second->CachedAtMillis > PROFILE_CACHE_TTL_MILLIS) {
        // The list node goes first, since its iterator is read from the map entry erased next.
        profileCacheLru.erase(found->second);
        profileCacheMap.erase(found);
        return std::nullopt;
    }
    // Splicing relinks the node without copying it, so the iterator held in the map stays valid.
    profileCacheLru.splice(profileCacheLru.begin(), profileCacheLru, found->second);
    return profileCacheLru.front().Data;
}

void EventScene::PutCachedProfile(int userId, const std::optional<ProfilePanelData>& data) {
    if (userId <= 0 || !data)
        return;
    const std::int64_t now = platform::DeviceClock::NowUtcMs();
    // A known user is refreshed in place: the data and its age are renewed and the entry becomes
    // the most recent, without growing the cache.
    if (const auto found = profileCacheMap.find(userId); found != profileCacheMap.end()) {
        found->second->Data = *data;
        found->second->CachedAtMillis = now;
        profileCacheLru.splice(profileCacheLru.begin(), profileCacheLru, found->second);
        return;
    }
    profileCacheLru.push_front(ProfileCacheEntry{userId, *data, now});
    profileCacheMap[userId] = profileCacheLru.begin();
    // Map and list must always hold the same users. An eleventh entry pushes out the one at the
    // back, the least recently used; its ID is read for the map before the node is popped.
    while (profileCacheLru.size() > PROFILE_CACHE_MAX_ENTRIES) {
        profileCacheMap.erase(profileCacheLru.back().UserId);
        profileCacheLru.pop_back();
    }
}

void EventScene::HideNoStatsPanel() {
    if (engine::Object* panel = profilePanelNoStats.Get(); panel != nullptr && panel->ActiveSelf())
        panel->SetActive(false);
}

// Takes a profile, or nothing for the local player. The data is set before the panel is shown, and
// a panel already open is switched off and on again so that it reopens for the new profile.
void EventScene::OpenProfilePanel(const std::optional<ProfilePanelData>& data) {
    engine::Object* panel = profilePanel.Get();
    if (panel == nullptr)
        return;
    if (ProfilePanel* component = profilePanelComponent.Get())
        component->SetProfileData(data);
    if (panel->ActiveSelf())
        panel->SetActive(false);
    panel->SetActive(true);
}

void EventScene::OnLeaderboardRowClicked(const LeaderboardPlayer* player) {
    SFX_Manager::PlayClick();
    if (player == nullptr)
        return;
    // Such players get the panel without statistics, and no request is sent. The regular profile
    // panel is closed first so the two are not shown together.
    if (player->uv == 0) {
        if (engine::Object* profile = profilePanel.Get(); profile != nullptr && profile->ActiveSelf())
            profile->SetActive(false);
        for (auto& nickname : profilePanelNoStatsNicknames) {
            // Where the text interprets markup, the name is escaped so that tags typed into it
            // appear as plain characters.
            if (engine::Text* text = nickname.Get())
                text->SetText(text->SupportRichText() ? RichText::Escape(player->pd) : player->pd);
        }
        SetShown(profilePanelNoStatsHighlight.Get(), true);
        SetShown(profilePanelNoStatsMark.Get(), true);
        if (engine::Object* panel = profilePanelNoStats.Get()) {
            if (panel->ActiveSelf())
                panel->SetActive(false);
            panel->SetActive(true);
        }
        return;
    }
    HideNoStatsPanel();
    if (std::optional<ProfilePanelData> cached = TryGetCachedProfile(player->id)) {
        OpenProfilePanel(cached);
        return;
    }
    OpenProfilePanel(BuildLoadingProfileData(*player));
    // Each request takes a new number, and disabling the scene raises it too, so a reply carrying
    // an older number is discarded. The row's ID is copied because the player pointer may not
    // outlive this call.
    const int token = ++profileRequestToken;
    const int rowId = player->id;
    const engine::Handle<EventScene> self(this);
    WSManager::Instance().DoGetProfile(
        rowId, [self, token, rowId](const std::optional<ProfilePlayer>& profile, int errorCode) {
            EventScene* scene = self.Get();
            if (scene == nullptr || token != scene->profileRequestToken || !scene->IsActiveAndEnabled())
                return;
            engine::Object* panel = scene->profilePanel.Get();
            // If the player has closed the panel in the meantime, the reply is dropped and not
            // cached.
            if (panel == nullptr || !panel->ActiveInHierarchy())
                return;
            ProfilePanel* component = scene->profilePanelComponent.Get();
            // The returned ID must match the requested one, which keeps one player's data from
            // being cached under another's ID.
            if (!profile || errorCode != 0 || component == nullptr || profile->id != rowId)
                return;
            const ProfilePanelData data = BuildProfileData(*profile);
            scene->PutCachedProfile(rowId, data);
            component->UpdateProfileData(data);
        });
}

void EventScene::OpenLocalProfilePanel() {
    SFX_Manager::PlayClick();
    HideNoStatsPanel();
    OpenProfilePanel(std::nullopt);
}

// ---- Controls ----

void EventScene::ButtonBack_OnClick() {
    SFX_Manager::PlayClick();
    LoadMyScene(MyScenes::MAIN_MENU);
}

void EventScene::ButtonInfo_OnClick() {
    SFX_Manager::PlayClick();
    SetShown(admittancePanel.Get(), true);
}

// True shows the board and statistics and hides the leaderboard; false does the reverse.
void EventScene::ButtonZoom(bool zoomOut) {
    SFX_Manager::PlayClick();
    SetShown(boardContainer.Get(), zoomOut);
    SetShown(statsContainer.Get(), zoomOut);
    SetShown(leaderboardContainer.Get(), !zoomOut);
}

void EventScene::ForcePanelIdleState(engine::Object* panelRoot) {
    if (panelRoot == nullptr)
        return;
    // The animator may sit on a child of the panel; a panel without one is left as it is.
    engine::Animator* animator = panelRoot->GetComponentInChildren<engine::Animator>(true);
    if (animator == nullptr)
        return;
    // The opening state, already at its end: the panel shows fully open without playing its animation.
    animator->Play(kOpenState);
}
