// The month map: laying out the days, a day press and starting the day's board.
#include "map/MapDCController.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "ads/AdsSetup.h"
#include "ads/FirebaseMgr.h"
#include "ads/PreGameInterstitialGuard.h"
#include "board/DifficultySelectorMgr.h"
#include "challenges/DailyChallengeMgr.h"
#include "challenges/FortunePanel.h"
#include "challenges/UserDCMgr.h"
#include "core/GameData.h"
#include "core/GameModeMgr.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/RunState.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/Tavrin.h"
#include "core/ToastMgr.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tweens.h"
#include "map/Map_Events.h"
#include "platform/Localization.h"
#include "progress/Avatar.h"

namespace {

using Mode = GameModeMgr::Mode;
using Difficulty = DifficultyMgr::Difficulty;
constexpr const char* TAG = "MapDCController";

// The key is looked up first, with the English text as its fallback. Without a live ToastMgr the
// message is dropped.
void Toast(const char* key, const char* fallback, ToastMgr::MessageSeverity severity) {
    if (ToastMgr* toasts = ToastMgr::Instance())
        toasts->ShowMessage(platform::Localization::Translate(key, fallback), severity);
}

}  // namespace

void MapDCController::Awake() {
    // The early return keeps a duplicate from taking over the handle while its object is being
    // destroyed.
    if (MapDCController* live = instance.Get(); live != nullptr && live != this) {
        engine::Destroy(GetObject());
        return;
    }
    instance = this;
}

void MapDCController::Start() {
    const auto custom = DailyChallengeMgr::GetCustomInstance();
    const DailyChallengeMgr& current = DailyChallengeMgr::Instance();
    // Set ahead of the early return below, so IsCurrentMonth answers correctly even when the map
    // is not laid out. LoadUI works it out again, since it can also be called on its own.
    isCurrentMonthDailyChallenge = custom->GetYearMonth112() == current.GetYearMonth112();
    if (GetComponent<engine::RectTransform>() == nullptr) {
        Tavrin::LogE("No RectTransform component. Use RectTransform for MapMaker.");
        return;
    }
    LoadUI();
}

void MapDCController::OnDisable() {
    engine::Tweens::KillByTarget(this);
}

void MapDCController::OnDestroy() {
    engine::Tweens::KillByTarget(this);
    // The test lets a duplicate be destroyed without clearing the live controller's handle.
    if (instance.Get() == this)
        instance = nullptr;
}

// Stores handles and refreshes nothing. InitializeMap shows the win panel and trophy of a finished
// month through them, so they must be set before the build that should show them.
void MapDCController::SetExternalGameObjects(FortunePanel* fPanel, DifficultySelectorMgr* dsPanel,
                                             engine::Object* wPanel, engine::Image* wTrophy) {
    fortunePanel = fPanel;
    difficultySelectorPanel = dsPanel;
    winPanel = wPanel;
    winTrophy = wTrophy;
}

// Copies the shown month's figures into the fields first, because InitializeMap and the methods it
// calls work from those fields. Call this, not InitializeMap alone, when the month or its progress
// has changed.
void MapDCController::LoadUI() {
    const auto custom = DailyChallengeMgr::GetCustomInstance();
    year = custom->GetYear();
    month112 = custom->GetMonth112();
    today = custom->GetDay();
    daysInMonth = custom->GetDaysInMonth();
    levelBase = custom->GetLevelBase();
    isCurrentMonthDailyChallenge =
        custom->GetYearMonth112() == DailyChallengeMgr::Instance().GetYearMonth112();
    dcProgress = UserDCMgr::GetDCProgress(year, month112);
    InitializeMap();
}

void MapDCController::InitializeMap() {
    const auto custom = DailyChallengeMgr::GetCustomInstance();
    const int completed = custom->GetDaysCompleted();
    if (isCurrentMonthDailyChallenge) {
        maxDayUnlocked = today;
        // On the 14th with 9 days completed, day 10 is active, days up to 14 are unlocked and 15
        // onwards are locked. With 14 completed nothing is left to play and activeDay is 0.
        if (completed < today) {
            activeDay = completed + 1;
        } else {
            activeDay = 0;
            // Raised on each rebuild that finds the month up to date, and before the buttons are
            // rebuilt: a listener sees the new activeDay and maxDayUnlocked, but still the old
            // button list.
            OnCurrentMonthUpToDate.Raise();
        }
    } else {
        maxDayUnlocked = daysInMonth;
        // In a past month of 30 days with 12 completed, day 13 is active and all 30 are unlocked;
        // with 30 completed there is no active day.
        activeDay = completed < daysInMonth ? completed + 1 : 0;
    }

    mapLevelButtons.clear();
    // Dropped so that a month with no day left to play does not scroll to the active button of the
    // previous build.
    activeButton = nullptr;
    if (engine::Object* group = buttonGroup.Get()) {
        for (engine::Object* child : group->Children()) {
            // Children without a day button are left out and use up no day, so index + 1 remains
            // the day number.
            if (auto* button = child->GetComponent<MapDCDayButton>())
                mapLevelButtons.emplace_back(button);
        }
    }
    for (std::size_t i = 0; i < mapLevelButtons.size(); ++i) {
        MapDCDayButton* button = mapLevelButtons[i].Get();
        if (button == nullptr)
            continue;
        const int day = static_cast<int>(i) + 1;
        // In a 30-day month the button at index 30 would be day 31 and is hidden.
        if (day > daysInMonth) {
            button->GetObject()->SetActive(false);
            continue;
        }
        // Brings back days hidden by an earlier build for a shorter month.
        button->GetObject()->SetActive(true);
        if (engine::Button* press = button->button.Get()) {
            // A rebuild (each server answer) replaces the listener, so one press runs the flow once.
            press->OnClick().RemoveOwner(this);
            const int levelID = levelBase + day;
            // Passing this as the owner is what lets RemoveOwner find the listener on the next
            // rebuild.
            press->OnClick().Add([this, day, levelID] { LevelButton_OnClick(day, levelID); }, this);
        }
        // The last argument is named isPassed but here means unlocked: it is true for days that
        // can be reached, completed or not.
        SetButtonActive(static_cast<int>(i), day == activeDay, maxDayUnlocked >= day);
        if (engine::Text* number = button->numberText.Get())
            number->SetText(std::to_string(day));
    }
    if (scrollToActiveButton) {
        if (animatedScroll)
            StartRoutine(SetMapPositionToActiveButton());
        else
            SetMapPositionToActiveButtonDirect();
    }
    ShowNextDayCountdown();

    // The second test keeps a month with no days from counting as finished, since 0 completed
    // would equal 0 days.
    if (completed == daysInMonth && daysInMonth > 0) {
        if (engine::Image* trophy = winTrophy.Get())
            trophy->SetSprite(custom->GetTrophy(false));
        if (engine::Object* panel = winPanel.Get())
            panel->SetActive(true);
        // Depends on the total being exactly one, so a rebuild of the finished month raises it
        // again until a second trophy is won.
        if (UserDCMgr::GetTotalTrophyCount() == 1)
            Avatar::RaiseAvatarUnlocked(Avatar::ID::Quennet);
    }
}

// index is zero-based while the progress text is read at the day number, so index 4 takes the
// digit at position 5.
void MapDCController::SetButtonActive(int index, bool active, bool isPassed) {
    if (index < 0 || static_cast<std::size_t>(index) >= mapLevelButtons.size())
        return;
    MapDCDayButton* button = mapLevelButtons[static_cast<std::size_t>(index)].Get();
    if (button == nullptr)
        return;
    int stars = 0;
    try {
        const auto at = static_cast<std::size_t>(index + 1);
        // A text that is too short and a character that is not a digit end the same way: reported,
        // with stars still at 0 because the assignment comes after the throw. The button's state
        // is set regardless.
        if (at >= dcProgress.size() || dcProgress[at] < '0' || dcProgress[at] > '9')
            throw std::out_of_range("No star digit for day " + std::to_string(index + 1));
        stars = dcProgress[at] - '0';
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
    }
    button->SetState(active, stars, isPassed);
    if (active)
        activeButton = button;
}

// Relies on mapLevelButtons being filled already, so it has to follow the button loop in
// InitializeMap.
void MapDCController::ShowNextDayCountdown() {
    engine::Object* marker = nextDayCountdown.Get();
    if (marker == nullptr)
        return;
    // On the last day of the month tomorrow has no button here, so the marker is hidden, as it is
    // for past months.
    const bool show = isCurrentMonthDailyChallenge && today < daysInMonth && today >= 1 &&
                      static_cast<std::size_t>(today) < mapLevelButtons.size();
    marker->SetActive(show);
    if (!show)
        return;
    // Today's number is also tomorrow's zero-based index: on the 14th, index 14 is day 15.
    const MapDCDayButton* tomorrow = mapLevelButtons[static_cast<std::size_t>(today)].Get();
    auto* rect = marker->GetComponent<engine::RectTransform>();
    // The anchored position is copied unconverted, so the marker lands on the day only if both are
    // placed in the same parent space with matching anchors.
    if (tomorrow != nullptr && rect != nullptr)
        rect->SetAnchoredPosition(
            tomorrow->GetObject()->GetComponent<engine::RectTransform>()->AnchoredPosition());
}

// Expects a live content, a live active button and a height well above zero; both scroll methods
// check these before calling, and nothing is checked again here.
float MapDCController::ActiveButtonPosition() const {
    const engine::RectTransform* box = content.Get();
    const MapDCDayButton* button = activeButton.Get();
    const float height = box->Height();
    const engine::Vector2 local = box->InverseTransformPoint(
        button->GetObject()->GetComponent<engine::RectTransform>()->WorldRect().Center());
    // The content's local origin is its pivot; the normalised position counts from its bottom edge.
    const float fromBottom = local.y + box->Pivot().y * height;
    // With a height of 2000, a pivot at the top (1) and a button centre at -500, fromBottom is
    // 1500 and the result 0.75.
    return std::clamp(fromBottom / height, 0.0f, 1.0f);
}

engine::Routine MapDCController::SetMapPositionToActiveButton() {
    co_await engine::WaitEndOfFrame();
    // Looked up after the wait, so the checks below judge the state at the end of the frame, not
    // at the time of the build.
    engine::ScrollRect* scroll = sRect.Get();
    if (scroll == nullptr) {
        Tavrin::LogW("scroll", "no scrolling rect to scroll map to");
        co_return;
    }
    if (activeButton.Get() == nullptr) {
        Tavrin::LogW("scroll", "no active button to scroll map to");
        co_return;
    }
    // The height is the divisor in ActiveButtonPosition; a content without a size yet would give a
    // meaningless position.
    if (content.Get() == nullptr || content->Height() < 0.5f) {
        Tavrin::LogW("scroll", "content size es 0, no se puede scrollear");
        co_return;
    }
    // Stops a scroll left from an earlier rebuild, which would otherwise drive the same position
    // at the same time.
    engine::Tweens::KillByTarget(this);
    const float target = ActiveButtonPosition();
    // The tween can outlast the scroll view, so each step resolves the handle again.
    const engine::Handle<engine::ScrollRect> handle(scroll);
    engine::Tweens::Float(scroll->VerticalNormalizedPosition(), target, 0.6f,
                          [handle](float value) {
                              if (engine::ScrollRect* s = handle.Get())
                                  s->SetVerticalNormalizedPosition(std::clamp(value, 0.0f, 1.0f));
                          })
        .SetEase(engine::Ease::InOutQuad)
        .SetTarget(this);
}

void MapDCController::SetMapPositionToActiveButtonDirect() {
    engine::ScrollRect* scroll = sRect.Get();
    // Applies the same conditions as the animated scroll, but leaves without logging.
    if (scroll == nullptr || activeButton.Get() == nullptr || content.Get() == nullptr ||
        content->Height() < 0.5f)
        return;
    scroll->SetVerticalNormalizedPosition(ActiveButtonPosition());
}

void MapDCController::SetControlActivity(bool activity) {
    for (const auto& handle : mapLevelButtons) {
        if (MapDCDayButton* button = handle.Get()) {
            // Turning the controls back on must not open locked days, so the day button's own
            // Interactable still has a say.
            if (engine::Button* press = button->button.Get())
                press->SetInteractable(activity && button->Interactable());
        }
    }
}

int MapDCController::DifficultyValueOf(const std::string& difficulties, int day) {
    // Text positions are day numbers: in "0315" day 2 reads '1' and gives 1. A day outside the
    // text becomes '\0', which fails the range test below and is reported like any bad character.
    const char c = day >= 0 && static_cast<std::size_t>(day) < difficulties.size()
                       ? difficulties[static_cast<std::size_t>(day)]
                       : '\0';
    if (c >= '0' && c <= '5')
        return c - '0';
    Tavrin::HandleException(std::make_exception_ptr(std::out_of_range("day difficulty")),
                            "Invalid DC difficulty for day " + std::to_string(day));
    return 0;
}

// Sorts a press into four cases: a day too far ahead is refused, no saved board opens the fortune
// panel, another day's board raises the overwrite event, and this day's own board is resumed.
void MapDCController::LevelButton_OnClick(int day, int levelID) {
    const auto custom = DailyChallengeMgr::GetCustomInstance();
    const int completed = custom->GetDaysCompleted();
    LogDailyChallengeBreadcrumb("map_day_click", levelID,
                                fmt::format("day:{0} completed:{1} current_month:{2}", day, completed,
                                            isCurrentMonthDailyChallenge ? "True" : "False"));
    // With 9 days completed, days 1 to 10 get through and 11 is refused.
    if (completed + 1 < day) {
        if (SFX_Manager* sounds = SFX_Manager::Instance())
            sounds->PlayAudio(SFX_Manager::AudioClip::CLICK_LOCKED);
        Toast("Dialog/DailyChallenge/completePrevious", "Complete previous levels first",
              ToastMgr::MessageSeverity::NORMAL);
        return;
    }
    SFX_Manager::PlayClick();
    Tavrin::LogD(TAG, "load level: " + std::to_string(levelID));
    const int saved = LevelData::ReadData_Level_ID(Mode::DAILY_CHALLENGE);
    if (saved != levelID) {
        const int value = DifficultyValueOf(UserDCMgr::GetDCDifficulty(year, month112), day);
        // -1 means that no board is saved, so there is nothing to resume or overwrite.
        if (saved == -1) {
            LogDailyChallengeBreadcrumb("map_open_fortune", levelID,
                                        fmt::format("difficulty_value:{0}", value));
            if (FortunePanel* panel = fortunePanel.Get()) {
                // The data goes in before the panel is activated, so the panel does not appear
                // with another day's values.
                panel->SetData(Mode::DAILY_CHALLENGE, levelID, value);
                panel->GetObject()->SetActive(true);
            }
            DifficultySelectorMgr::SetLevelID(levelID);
            return;
        }
        LogDailyChallengeBreadcrumb("map_overwrite_prompt", levelID,
                                    fmt::format("difficulty_value:{0} unfinished_level:{1}", value, saved));
        // Nothing is deleted or started here; the saved level, the pressed one and its difficulty
        // are handed to whoever listens to the event.
        Map_Events::On_OverwriteLevel_Method(saved, levelID, value);
        return;
    }
    // From here on the saved board is the pressed day's own. Checking for the scene loader now
    // avoids showing an ad that could lead nowhere.
    if (SceneMgr::Instance() == nullptr)
        return;
    int difficulty = -1;
    // If the read throws, difficulty is still -1 and the validity test below decides, so there is
    // a single failure path for the player.
    try {
        difficulty = LevelData::ReadData_Difficulty(Mode::DAILY_CHALLENGE);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
    }
    // ProceedToGameplay casts the number to the enum without checking it, so it has to be
    // validated here.
    if (!DifficultyMgr::IsValidDifficulty(difficulty)) {
        Tavrin::LogE(TAG, "Invalid difficulty saved in DC (" + std::to_string(difficulty) + ")");
        Toast("Error/invalidData", "Invalid data", ToastMgr::MessageSeverity::ERROR);
        return;
    }
    const std::string details = fmt::format("difficulty_value:{0}", difficulty);
    // When the guard grants a skip, the resume goes straight to gameplay without asking for an ad.
    if (PreGameInterstitialGuard::ShouldSkipAndConsume(Mode::DAILY_CHALLENGE, levelID)) {
        LogDailyChallengeBreadcrumb("map_interstitial_skipped_guard", levelID, details);
        ProceedToGameplay(levelID, difficulty);
        return;
    }
    // Marked before the ad is requested, so the mark is in place whenever the callback runs. It is
    // cleared again below if no ad is shown, and in ProceedToGameplay if the board cannot be
    // ensured.
    PreGameInterstitialGuard::MarkPending(Mode::DAILY_CHALLENGE, levelID);
    // The ad's callback may come after the map is gone; the handle then resolves to null and
    // gameplay is not started.
    const engine::Handle<MapDCController> self(this);
    AdsSetup* ads = AdsSetup::Existing();
    // A true result means the callback will continue to gameplay, so this method must return;
    // carrying on as well would start the day twice. False, or no ads object, falls through to
    // start at once.
    if (ads != nullptr && ads->ShowInterstitialAd([self, levelID, difficulty, details] {
            if (MapDCController* map = self.Get()) {
                map->LogDailyChallengeBreadcrumb("map_interstitial_callback", levelID, details);
                map->ProceedToGameplay(levelID, difficulty);
            }
        })) {
        LogDailyChallengeBreadcrumb("map_interstitial_shown", levelID, details);
        return;
    }
    LogDailyChallengeBreadcrumb("map_interstitial_not_shown", levelID, details);
    PreGameInterstitialGuard::ClearPending(Mode::DAILY_CHALLENGE, levelID, "ad_not_shown");
    ProceedToGameplay(levelID, difficulty);
}

// The common last step of a resume, reached directly or from the ad's callback.
// difficultySavedValue must already be a valid Difficulty value.
void MapDCController::ProceedToGameplay(int localLevelID, int difficultySavedValue) {
    const auto difficulty = static_cast<Difficulty>(difficultySavedValue);
    // The mode is switched before the board is ensured and is not switched back if that fails.
    GameModeMgr::SetGameMode(Mode::DAILY_CHALLENGE);
    LogDailyChallengeBreadcrumb("map_proceed_gameplay_start", localLevelID,
                                fmt::format("difficulty:{0}", DifficultyMgr::GetDifficultyName(difficulty)));
    if (LevelData::EnsureLevelData(Mode::DAILY_CHALLENGE, difficulty, localLevelID)) {
        LogDailyChallengeBreadcrumb("map_ensure_level_ok", localLevelID, "");
        // Filled before the scene is requested, so the level, mode and difficulty are in place by
        // the time gameplay loads.
        GameData::Instance().SetData(Mode::DAILY_CHALLENGE, difficulty, localLevelID);
        LogDailyChallengeBreadcrumb("map_before_load_gameplay", localLevelID, "");
        if (SceneMgr* loader = SceneMgr::Instance())
            loader->LoadScene(MyScenes::GAMEPLAY);
        return;
    }
    // Without this, the mark of a start that came to nothing would remain for this level.
    PreGameInterstitialGuard::ClearPending(Mode::DAILY_CHALLENGE, localLevelID, "ensure_level_failed");
    LogDailyChallengeBreadcrumb("map_ensure_level_failed", localLevelID, "");
    Toast("Error/invalidData", "Invalid data", ToastMgr::MessageSeverity::ERROR);
}

void MapDCController::LogDailyChallengeBreadcrumb(const std::string& stage, int levelId,
                                                  const std::string& details) {
    // The saved level is read again for each breadcrumb, inside the try, so an unreadable board
    // file costs the log entry and nothing more.
    try {
        // A press on day 7, with level id 407 and no saved board, reads: dc_open
        // stage:map_day_click level:407 saved_level:-1 day:7 completed:6 current_month:True.
        std::string text = fmt::format("dc_open stage:{0} level:{1} saved_level:{2}", stage, levelId,
                                       LevelData::ReadData_Level_ID(Mode::DAILY_CHALLENGE));
        if (!details.empty())
            text += " " + details;
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(text);
    } catch (...) {
        // A breadcrumb never stops the day from opening.
    }
}

// Resets the static state of the class except the listeners of OnCurrentMonthUpToDate, which stay
// subscribed.
void MapDCController::ResetForTest() {
    instance = nullptr;
    activeDay = 0;
    maxDayUnlocked = 0;
}

namespace {
// Initialising the constant performs the registration; its value is not read.
const bool kRunStateRegistered = RunState::Register(&MapDCController::ResetForTest);
}  // namespace
