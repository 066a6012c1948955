// The fortune wheel panel: opening, the draw, the hand pick, storing the choice and starting the level.
#include "challenges/FortunePanel.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <typeinfo>

#include "ads/FirebaseMgr.h"
#include "ads/PreGameInterstitialGuard.h"
#include "challenges/AdsStatsMgr.h"
#include "challenges/DailyChallengeLevelGenerator.h"
#include "challenges/EventLevelGenerator.h"
#include "challenges/EventMgr.h"
#include "challenges/UserDCMgr.h"
#include "core/GameData.h"
#include "core/LevelData.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/Tavrin.h"
#include "core/ToastMgr.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "progress/UserMgr.h"

namespace {

using Difficulty = DifficultyMgr::Difficulty;
using Mode = GameModeMgr::Mode;

// Does nothing when no ToastMgr exists, so callers can report a failure and carry on without
// checking for one.
void Toast(const char* key, const char* fallback, ToastMgr::MessageSeverity severity) {
    if (ToastMgr* toasts = ToastMgr::Instance())
        toasts->ShowMessage(platform::Localization::Translate(key, fallback), severity);
}

// The wheel's own members are named by level ids in decimal; the event record's by words.
bool IsLevelMember(const std::string& name) {
    // At most nine digits, so any accepted name stays within 999999999 and fits an int. An empty
    // name is refused here because the loop below would accept it.
    if (name.empty() || name.size() > 9)
        return false;
    for (char c : name) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

}  // namespace

void FortunePanel::Awake() {
    imageSpin = GetComponentInChildren<ImageSpin>(true);
}

// Mode and level are set first, since loading the memory, the breadcrumb and the later saves read
// them. A difficulty of 4 becomes slice index 3; a value outside 1 to 5 leaves -1, and for an
// event level the stored memory is then asked instead.
void FortunePanel::SetData(Mode newGameMode, int newLevelID, int difficultyValue) {
    gameMode = newGameMode;
    levelID = newLevelID;
    selectedRewardIndex = difficultyValue >= 1 && difficultyValue <= 5 ? difficultyValue - 1 : -1;
    if (gameMode == Mode::EVENT && selectedRewardIndex < 0) {
        LoadEventLevelsDifficultyData();
        const std::string name = std::to_string(levelID);
        for (const auto& [member, value] : eventLevelsDifficultyData) {
            if (member != name)
                continue;
            try {
                const auto json = nlohmann::json::parse(value);
                // The memory holds difficulties, not slices, so a stored 3 becomes index 2. Text
                // that is not a whole number leaves the index at -1.
                if (json.is_number_integer())
                    selectedRewardIndex = json.get<int>() - 1;
            } catch (const std::exception&) {
                // Not a number: nothing chosen for this level.
            }
            break;
        }
    }
    LogDailyChallengeBreadcrumb("fortune_set_data", fmt::format("difficulty_value:{0}", difficultyValue));
    // An inactive panel is refreshed by OnEnable when it is switched on; one that is already
    // active gets no such call and must be refreshed here.
    if (IsActiveAndEnabled())
        RefreshOnOpen();
}

void FortunePanel::OnEnable() {
    // The spin events are static and shared by the wheels, so earlier handlers of this panel are
    // removed first. A second OnEnable would otherwise make each spin run the handlers twice.
    ImageSpin::OnSpinStarted.RemoveOwner(this);
    ImageSpin::OnSpinEnded.RemoveOwner(this);
    ImageSpin::OnSpinStarted.Add([this] { OnSpinStarted(); }, this);
    ImageSpin::OnSpinEnded.Add([this] { OnSpinEnded(); }, this);
    RefreshOnOpen();
}

// The handlers capture a plain pointer to this panel, so they must not outlive its active time. A
// spin that ends while the panel is disabled therefore does not reach OnSpinEnded.
void FortunePanel::OnDisable() {
    ImageSpin::OnSpinStarted.RemoveOwner(this);
    ImageSpin::OnSpinEnded.RemoveOwner(this);
}

// Rebuilds the buttons from selectedRewardIndex alone, undoing whatever the last use left behind:
// buttons locked by a spin, or the wheel and buy option hidden by a purchase. Spin and Play are
// never both switched on here.
void FortunePanel::RefreshOnOpen() {
    rewardedOpportunityTracked = false;
    const bool chosen = selectedRewardIndex >= 0;
    if (engine::Button* spin = spinButton.Get()) {
        spin->GetObject()->SetActive(!chosen);
        // Needed even though OnSpinEnded exists: it hides this button but does not unlock it, and
        // a panel closed in mid-spin never gets that call.
        spin->SetInteractable(true);
    }
    if (engine::Button* close = closeButton.Get())
        close->SetInteractable(true);
    if (engine::Object* play = ContinueOptions.Get())
        play->SetActive(chosen);
    // A panel reused after a hand pick shows the wheel again.
    if (engine::Object* wheel = fortuneSpinWheel.Get())
        wheel->SetActive(true);
    if (engine::Object* buy = changeDifficulty.Get())
        buy->SetActive(true);
    if (engine::Object* selector = difficultySelector.Get())
        selector->SetActive(false);
    // With a stored choice no spin will follow, so the wheel is placed on the chosen slice and the
    // rewarded opportunity is tracked now rather than in OnSpinEnded.
    if (chosen) {
        if (ImageSpin* wheel = imageSpin.Get())
            wheel->SetInitialOffset_Slice(selectedRewardIndex);
        TrackRewardedOpportunityVisible();
    }
}

// Locks both buttons while the wheel turns, so a second draw cannot replace the stored result and
// the panel is not closed from its button in mid-spin.
void FortunePanel::OnSpinStarted() {
    if (engine::Button* spin = spinButton.Get())
        spin->SetInteractable(false);
    if (engine::Button* close = closeButton.Get())
        close->SetInteractable(false);
}

// Play appears only now although the result was stored before the spin, so the wheel reveals it
// first.
void FortunePanel::OnSpinEnded() {
    if (engine::Button* close = closeButton.Get())
        close->SetInteractable(true);
    if (engine::Button* spin = spinButton.Get())
        spin->GetObject()->SetActive(false);
    if (engine::Object* play = ContinueOptions.Get())
        play->SetActive(true);
    TrackRewardedOpportunityVisible();
}

RewardedIntentStats::RewardedPlacement FortunePanel::GetRewardedPlacement() const {
    return gameMode == Mode::EVENT ? RewardedIntentStats::RewardedPlacement::FortuneEvent
                                   : RewardedIntentStats::RewardedPlacement::FortuneDailyChallenge;
}

// The row holds rising upper bounds, not separate shares: the first bound that r does not exceed
// gives the slice, and r above all four gives slice 4. With a row of 40, 70, 90, 95, r = 40 gives
// slice 0, 41 gives 1 and 96 gives 4.
int FortunePanel::SliceFor(int r, const std::array<int, 4>& row) {
    for (int k = 0; k < 4; ++k) {
        if (r <= row[static_cast<std::size_t>(k)])
            return k;
    }
    return 4;
}

int FortunePanel::GetNextReward() {
    try {
        const auto row =
            AdsStatsMgr::GetWheelRewardProbability(gameMode, UserMgr::GetMaxDifficultyUnlocked());
        // The upper end is exclusive, so r runs from 1 to 99. A last bound of 99 or more therefore
        // makes slice 4 impossible.
        const int r = randomRange ? randomRange(1, 100) : platform::Random::Range(1, 100);
        return SliceFor(r, row);
    } catch (const std::exception& e) {
        // A failure to read the odds is reported and answered with slice 0, so the spin still has
        // a result to store and show.
        Tavrin::HandleException(e);
        return 0;
    }
}

// Slices count from 0 and difficulties from 1, so slice 2 is difficulty value 3. A value that is
// not valid is reported and answered with EASY, which spares callers a failure path.
Difficulty FortunePanel::GetDifficultyFromRewardIndex(int index) {
    const int value = index + 1;
    if (DifficultyMgr::IsValidDifficulty(value))
        return static_cast<Difficulty>(value);
    Tavrin::HandleException(std::make_exception_ptr(std::out_of_range("reward index")),
                            "Invalid reward Index: " + std::to_string(index));
    return Difficulty::EASY;
}

void FortunePanel::ButtonSpin_OnClick() {
    SFX_Manager::PlayClick();
    // The draw is settled here, before any animation; the wheel is handed the finished slice
    // further down and has no say in the result.
    const int slice = GetNextReward();
    selectedRewardIndex = slice;
    const Difficulty difficulty = GetDifficultyFromRewardIndex(slice);
    LogDailyChallengeBreadcrumb("fortune_spin_result",
                                fmt::format("difficulty:{0}", DifficultyMgr::GetDifficultyName(difficulty)));
    // Stored before the wheel turns: closing the app during the spin keeps the result.
    SaveLevelsDifficultyData(levelID, difficulty);
    if (SFX_Manager* sounds = SFX_Manager::Instance())
        sounds->PlayAudio(SFX_Manager::AudioClip::WHEEL_SPIN);
    if (ImageSpin* wheel = imageSpin.Get())
        wheel->StartSpin(slice);
}

void FortunePanel::ButtonBuy_OnClick() {
    SFX_Manager::PlayClick();
    // The gem is spent before the selector opens, not when a difficulty is picked. When the
    // payment is refused, the panel stays exactly as it was.
    if (!UserMgr::UseGems(1)) {
        Toast("Error/notEnoughCoins", "Not enough gems", ToastMgr::MessageSeverity::WARNING);
        return;
    }
    if (engine::Object* buy = changeDifficulty.Get())
        buy->SetActive(false);
    if (engine::Object* wheel = fortuneSpinWheel.Get())
        wheel->SetActive(false);
    if (engine::Object* selector = difficultySelector.Get())
        selector->SetActive(true);
}

// Turns the picked difficulty into a slice index, so 4 is kept as index 3, and stores it through
// the same path as a spin. No wheel turns, so OnSpinEnded does not run and Play has to be shown
// here.
void FortunePanel::SetManualDifficulty(int difficultyIndex) {
    int index = difficultyIndex - 1;
    if (difficultyIndex < 0 || difficultyIndex > 5) {
        Tavrin::HandleException(std::make_exception_ptr(std::out_of_range("difficulty index")),
                                "Invalid reward Index: " + std::to_string(index));
        index = static_cast<int>(Difficulty::EASY) - 1;
    }
    selectedRewardIndex = index;
    SaveLevelsDifficultyData(levelID, GetDifficultyFromRewardIndex(index));
    // The history takes the difficulty value, hence the one added back to the index.
    AdsStatsMgr::UpdateWheelRewardHistory(gameMode, index + 1);
    if (engine::Object* play = ContinueOptions.Get())
        play->SetActive(true);
    if (engine::Button* spin = spinButton.Get())
        spin->GetObject()->SetActive(false);
}

// Works on its own copy of the list and hands back the result. The order of the list is the age of
// its entries, which decides what is removed when the limit is reached.
FortunePanel::MemberList FortunePanel::WithLevelDifficulty(MemberList members, int levelID, int difficulty) {
    const std::string name = std::to_string(levelID);
    const std::string value = std::to_string(difficulty);
    int own = 0;
    for (auto& [member, text] : members) {
        // A known level is changed where it stands: nothing is removed, and the entry does not
        // become newer by being stored again.
        if (member == name) {
            text = value;
            return members;
        }
        if (IsLevelMember(member))
            ++own;
    }
    // Oldest first, never a member of the event record.
    for (auto it = members.begin(); own >= MAX_REMEMBERED_EVENT_LEVELS && it != members.end();) {
        if (IsLevelMember(it->first)) {
            // erase returns the next element, so the iterator must not be advanced as well, or a
            // member would be skipped.
            it = members.erase(it);
            --own;
        } else {
            ++it;
        }
    }
    members.emplace_back(name, value);
    return members;
}

// Parses each text back so that numbers and nested values are written as such rather than as
// quoted strings. The ordered type keeps the members in sequence; a sorted object would lose the
// age order that removal depends on. Throws when a text is not valid JSON, which both callers
// catch.
std::string FortunePanel::MemoryAsJson() const {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [member, text] : eventLevelsDifficultyData)
        object[member] = nlohmann::ordered_json::parse(text);
    return object.dump();
}

// Daily choices go to UserDCMgr, event choices to the memory row. A failed event write is reported
// but not passed on, so the player can still start the level with the choice held in the panel.
void FortunePanel::SaveLevelsDifficultyData(int forLevelID, Difficulty difficulty) {
    if (gameMode != Mode::EVENT) {
        UserDCMgr::UpdateDCDifficulty(forLevelID, difficulty);
        return;
    }
    // Until the row has been read the list is empty, and writing it would replace the stored
    // choices of the other levels with this single one.
    if (!eventLevelsDifficultyLoaded)
        return;
    try {
        eventLevelsDifficultyData = WithLevelDifficulty(std::move(eventLevelsDifficultyData), forLevelID,
                                                        static_cast<int>(difficulty));
        UserData::SaveData(MemoryAsJson(), rowData, true);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
    }
}

void FortunePanel::LoadEventLevelsDifficultyData() {
    eventLevelsDifficultyData.clear();
    // Set before reading, so a missing or empty row counts as a loaded, empty memory and the first
    // choice can be saved.
    eventLevelsDifficultyLoaded = true;
    const std::optional<std::string> row = UserData::ReadData(rowData, true);
    if (!row || row->empty())
        return;
    try {
        const auto object = nlohmann::ordered_json::parse(*row);
        // An array would pass the loop below with its indexes "0", "1" and so on as member names,
        // which would then look like level ids.
        if (!object.is_object())
            throw std::invalid_argument("not a JSON object");
        // Each value is kept as JSON text, so members this panel does not interpret are written
        // back with the same content.
        for (const auto& [member, value] : object.items())
            eventLevelsDifficultyData.emplace_back(member, value.dump());
    } catch (const std::exception& e) {
        // Drops entries added before the failure, so the memory is either complete or empty.
        eventLevelsDifficultyData.clear();
        Tavrin::HandleException(std::current_exception(),
                                std::string("LoadLevelsDifficultyData: ") + e.what());
    }
}

void FortunePanel::Hide() {
    GetObject()->SetActive(false);
}

void FortunePanel::FailAndHide(const char* key, const char* fallback) {
    Toast(key, fallback, ToastMgr::MessageSeverity::ERROR);
    Hide();
}

// Ignores the click while nothing is chosen. Otherwise it checks the level, settles the difficulty
// and hands over to the creator for the mode; a mode other than event or daily challenge ends with
// a message and a hidden panel.
void FortunePanel::ButtonPlay_OnClick() {
    if (selectedRewardIndex < 0)
        return;
    SFX_Manager::PlayClick();
    if (levelID <= 0) {
        FailAndHide("Error/unknown_error", "Unknown error.");
        std::string memory;
        // Building the report can itself fail on an unreadable entry; an empty object stands in so
        // that the wrong level is still reported.
        try {
            memory = MemoryAsJson();
        } catch (const std::exception&) {
            memory = "{}";
        }
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error("Event Wrong Data")),
                                "Event Wrong Data\n Looked for level " + std::to_string(levelID) +
                                    "\nDictionary values: " + memory);
        return;
    }
    levelDifficulty = GetDifficultyFromRewardIndex(selectedRewardIndex);
    LogDailyChallengeBreadcrumb(
        "fortune_play_click",
        fmt::format("difficulty:{0}", DifficultyMgr::GetDifficultyName(levelDifficulty)));
    if (gameMode == Mode::EVENT)
        CreateNewEventLevel(levelDifficulty);
    else if (gameMode == Mode::DAILY_CHALLENGE)
        CreateNewDCLevel(levelDifficulty);
    else
        FailAndHide("Error/invalidData", "Invalid data.");
}

void FortunePanel::CreateNewDCLevel(Difficulty difficulty) {
    const std::string name = DifficultyMgr::GetDifficultyName(difficulty);
    const std::string tag = fmt::format("difficulty:{0}", name);
    try {
        // The daily level id is the date as year, month and day digits: 20240315 gives year 2024,
        // month 3 and day 15.
        const int year = levelID / 10000;
        const int month = levelID / 100 % 100;
        const int day = levelID % 100;
        LogDailyChallengeBreadcrumb(
            "create_level_start",
            fmt::format("difficulty:{0} year:{1} month:{2} day:{3}", name, year, month, day));
        DailyChallengeLevelGenerator generator(year, month);
        if (!generator.InsertNewDCLevel(levelID, difficulty)) {
            LogDailyChallengeBreadcrumb("create_level_failed", tag);
            FailAndHide("Error/unknown_error", "Unknown error.");
            return;
        }
        LogDailyChallengeBreadcrumb("create_level_success", tag);
        // Checked before the interstitial, so no ad is shown in front of a level that cannot be
        // loaded.
        if (SceneMgr::Instance() == nullptr) {
            FailAndHide("Error/unknown_error", "Unknown error.");
            return;
        }
        if (PreGameInterstitialGuard::ShouldSkipAndConsume(Mode::DAILY_CHALLENGE, levelID)) {
            LogDailyChallengeBreadcrumb("interstitial_skipped_guard", tag);
        } else {
            // Marked before the ad is requested. The mark is taken back below when no ad is shown,
            // and in ProceedToGameplay when the level data cannot be provided.
            PreGameInterstitialGuard::MarkPending(Mode::DAILY_CHALLENGE, levelID);
            AdsSetup* ads = AdsSetup::Existing();
            // The panel may be gone when the ad closes, so the callback holds a handle and does
            // nothing once it is empty. Difficulty and id are copied, so a later SetData cannot
            // change which level starts.
            const engine::Handle<FortunePanel> self(this);
            const int id = levelID;
            if (ads != nullptr && ads->ShowInterstitialAd([self, difficulty, id, tag] {
                    if (FortunePanel* panel = self.Get()) {
                        panel->LogDailyChallengeBreadcrumb("interstitial_callback", tag);
                        panel->ProceedToGameplay(Mode::DAILY_CHALLENGE, difficulty, id);
                    }
                })) {
                LogDailyChallengeBreadcrumb("interstitial_shown", tag);
                // From here the callback starts the level; going on would start it a second time.
                return;
            }
            LogDailyChallengeBreadcrumb("interstitial_not_shown", tag);
            PreGameInterstitialGuard::ClearPending(Mode::DAILY_CHALLENGE, levelID, "ad_not_shown");
        }
        ProceedToGameplay(Mode::DAILY_CHALLENGE, difficulty, levelID);
    } catch (const std::exception& e) {
        LogDailyChallengeBreadcrumb("create_level_exception",
                                    fmt::format("difficulty:{0} exception:{1}", name, typeid(e).name()));
        Tavrin::HandleException(e);
        FailAndHide("Error/unknown_error", "Unknown error.");
    }
}

void FortunePanel::CreateNewEventLevel(Difficulty difficulty) {
    try {
        EventMgr* event = EventMgr::Instance();
        const std::string text = std::to_string(levelID);
        // Skips the first six digits of the id and reads the rest as the level's place in the
        // event: 20240512 gives 12. An id of six digits or fewer gives 0 and is refused below, as
        // is a place beyond the event's total.
        const int n = text.size() > 6 ? std::stoi(text.substr(6)) : 0;
        if (event == nullptr || n <= 0 || n > event->GetTotalLevels()) {
            Tavrin::HandleException(std::make_exception_ptr(std::out_of_range("Event level " + text)));
            FailAndHide("Error/unknown_error", "Unknown error.");
            return;
        }
        EventLevelGenerator generator(event->GetYear(), event->GetId());
        if (!generator.InsertNewEventLevel(event->GetId(), levelID, difficulty)) {
            FailAndHide("Error/unknown_error", "Unknown error.");
            return;
        }
        if (SceneMgr::Instance() == nullptr)
            return;
        AdsSetup* ads = AdsSetup::Existing();
        const engine::Handle<FortunePanel> self(this);
        const int id = levelID;
        // Same handover as for a daily level, but without the interstitial guard: when the ad is
        // shown the callback starts the level, otherwise the call below does.
        if (ads != nullptr && ads->ShowInterstitialAd([self, difficulty, id] {
                if (FortunePanel* panel = self.Get())
                    panel->ProceedToGameplay(Mode::EVENT, difficulty, id);
            }))
            return;
        ProceedToGameplay(Mode::EVENT, difficulty, levelID);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
        FailAndHide("Error/unknown_error", "Unknown error.");
    }
}

// Reached directly or from an ad callback, so it works from its arguments rather than the panel's
// current level. The scene is loaded last, because the mode and level data must be in place before
// the board opens.
void FortunePanel::ProceedToGameplay(Mode mode, Difficulty difficulty, int forLevelID) {
    LogDailyChallengeBreadcrumb("proceed_gameplay_start", "");
    if (LevelData::EnsureLevelData(mode, difficulty, forLevelID)) {
        LogDailyChallengeBreadcrumb("ensure_level_ok", "");
        GameModeMgr::SetGameMode(mode);
        GameData::Instance().SetData(mode, difficulty, forLevelID);
        LogDailyChallengeBreadcrumb("before_load_gameplay", "");
        if (SceneMgr* loader = SceneMgr::Instance())
            loader->LoadScene(MyScenes::GAMEPLAY);
        return;
    }
    PreGameInterstitialGuard::ClearPending(mode, forLevelID, "ensure_level_failed");
    LogDailyChallengeBreadcrumb("ensure_level_failed", "");
    FailAndHide("Error/invalidData", "Invalid data.");
}

// Does nothing outside the daily challenge, so shared code may call it in either mode. Opening
// 20240315 without a choice logs "dc_open stage:fortune_set_data level:20240315 reward_index:-1
// difficulty_value:0".
void FortunePanel::LogDailyChallengeBreadcrumb(const std::string& stage, const std::string& details) {
    if (gameMode != Mode::DAILY_CHALLENGE)
        return;
    try {
        std::string text =
            fmt::format("dc_open stage:{0} level:{1} reward_index:{2}", stage, levelID, selectedRewardIndex);
        if (!details.empty())
            text += " " + details;
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(text);
    } catch (...) {
        // A breadcrumb never stops the level from starting.
    }
}

// Runs at most once per refresh, since RefreshOnOpen clears the flag. The rewarded ad is requested
// early only when the statistics for this placement call for it.
void FortunePanel::TrackRewardedOpportunityVisible() {
    if (rewardedOpportunityTracked)
        return;
    rewardedOpportunityTracked = true;
    const auto placement = GetRewardedPlacement();
    if (RewardedIntentStats::ShouldPreload(placement)) {
        if (AdsSetup* ads = AdsSetup::Existing())
            ads->LoadRewardedAd(placement);
    }
}
