// The daily-challenge history: building the list, a tapped month and the unlocks.
#include "challenges/DailyChallengePanel.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "challenges/DailyChallengeMgr.h"
#include "challenges/DailyChallenge_Events.h"
#include "challenges/TrophyRowMgr.h"
#include "challenges/UserDCMgr.h"
#include "core/DebugMgr.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/CivilTime.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "progress/UserMgr.h"
#include "shell/MainScene.h"
#include "widgets/NumberCounter.h"

// Builds the history list and handles taps on its months. Start launches LoadUIAsync, which adds a
// month a frame from newest to oldest and then sets the totals. A tap arrives through
// On_TrophyButton_OnClick and either opens the month or stores it as pending and shows the unlock
// dialog; UnlockDCBuy and UnlockDCReward lead from there to UnlockMonth, which records the month
// and opens the map. Subscribing removes the old handler first, so enabling twice leaves one.
void DailyChallengePanel::OnEnable() {
    DailyChallenge_Events::On_TrophyButton_OnClick.RemoveOwner(this);
    DailyChallenge_Events::On_TrophyButton_OnClick.Add(
        [this](int year, int month112) { TrophyButton_OnClick(year, month112); }, this);
}

void DailyChallengePanel::OnDisable() {
    DailyChallenge_Events::On_TrophyButton_OnClick.RemoveOwner(this);
}

// LoadUIAsync tests this flag after each frame it waits, and stops before it adds more rows or
// sets the totals.
void DailyChallengePanel::OnDestroy() {
    isAlive = false;
}

void DailyChallengePanel::Start() {
    if (engine::Object* dialog = unlockChallengePanel.Get())
        dialog->SetActive(false);
    StartRoutine(LoadUIAsync());
}

void DailyChallengePanel::AddYearHeader(int year) {
    engine::Object* header = trophyYearPrefab.Instantiate(contentList.Get());
    if (auto* text = header->GetComponentInChildren<engine::Text>(true))
        text->SetText(std::to_string(year));
}

engine::Routine DailyChallengePanel::LoadUIAsync() {
    int year = 0;
    int month = 0;
    DailyChallengeMgr& calendar = DailyChallengeMgr::Instance();
    const bool dcReady = calendar.Ready;
    if (dcReady) {
        year = calendar.GetYear();
        month = calendar.GetMonth112();
    } else {
        const auto local = platform::CivilTime::FromUnixMs(
            platform::DeviceClock::ToLocalWallClockMs(platform::DeviceClock::NowUtcMs()));
        year = local.year;
        month = local.month;
        Tavrin::LogW(
            DailyChallengeMgr::TAG,
            fmt::format("DailyChallengePanel fallback date because DailyChallengeMgr is not ready. year={0} "
                        "month={1}",
                        year, month));
    }
    int trophies = 0;
    int stars = 0;
    int rows = 0;
    TrophyRowMgr* row = nullptr;
    try {
        // The loop adds a header whenever it meets December, so a start in December must not get
        // one here as well.
        if (month != 12)
            AddYearHeader(year);
        const int byCreation = UserMgr::GetCreationYearMonth();
        const int byTrophy = UserDCMgr::GetOldestTrophyYearMonth();
        int oldest = byCreation;
        // The list goes back to the earlier of the creation month and the oldest trophy, but not
        // before August 2020. Creation 202203 with a trophy in 202111 gives 202111; a trophy value
        // of 0 is ignored; creation 201905 is raised to 202008.
        if (byTrophy >= DailyChallengeMgr::YEAR_MONTH_ZERO && byTrophy < oldest)
            oldest = byTrophy;
        if (oldest < DailyChallengeMgr::YEAR_MONTH_ZERO)
            oldest = DailyChallengeMgr::YEAR_MONTH_ZERO;
        Tavrin::LogD(
            fmt::format("DailyChallengePanel load history: dcReady={0} start={1} oldestByCreation={2} "
                        "oldestByTrophy={3} oldestToShow={4}",
                        dcReady ? "True" : "False", GetYearMonth(year, month), byCreation, byTrophy, oldest));
        // Year times 100 plus month sorts like a date: 202312 is below 202401.
        while (GetYearMonth(year, month) >= oldest && isAlive) {
            if (month == 12) {
                AddYearHeader(year);
                if (auto* rect = contentList.Get() != nullptr
                                     ? contentList->GetComponent<engine::RectTransform>()
                                     : nullptr)
                    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
            }
            auto data = UserDCMgr::GetDailyChallengeTrophyData(year, month);
            // In test mode, months up to the debug limit without a trophy get one with a random
            // star count. This changes the local data, and so the totals shown, but not the stored
            // progress.
            if (Tavrin::TEST_MODE && data[0] != 1 &&
                GetYearMonth(year, month) <= DebugMgr::DC_TROPHY_MIN_UNLOCKED_TROPHY)
                data = {1, platform::Random::Range(33, 93)};
            if (data[0] == 1)
                ++trophies;
            stars += data[1];
            if (row == nullptr) {
                row = trophyRowPrefab.Instantiate(contentList.Get())->GetComponent<TrophyRowMgr>();
                ++rows;
            }
            if (row != nullptr)
                row->LoadMonthData(year, month, data[0], data[1]);
            if (month == 1) {
                month = 12;
                --year;
                row = nullptr;
            } else {
                --month;
                // Rows follow the quarters: a new one starts when the next month is 9, 6 or 3, and
                // after January. From a start in May, the first row holds May and April, the
                // second March to January.
                if (month % 3 == 0)
                    row = nullptr;
            }
            co_await engine::NextFrame();
        }
    } catch (const std::exception& e) {
        // A failure leaves the rows built so far in the list, the counters unset and loaded false.
        Tavrin::HandleException(e);
        co_return;
    }
    if (!isAlive)
        co_return;
    if (NumberCounter* counter = trophyCounter.Get())
        counter->SetValue(trophies);
    if (NumberCounter* counter = starCounter.Get())
        counter->SetValue(stars);
    loaded = true;
    Tavrin::LogD(
        fmt::format("DailyChallengePanel loaded rows={0} trophies={1} stars={2}", rows, trophies, stars));
}

bool DailyChallengePanel::IsMonthUnlocked(int position) {
    // A position past the end of the string counts as locked. "00001" unlocks position 4, December
    // 2020, and nothing else.
    const std::string unlocks = TavrinPrefs::GetString(SP_UNLOCKED_CHALLENGES, "");
    return position >= 0 && static_cast<std::size_t>(position) < unlocks.size() &&
           unlocks[static_cast<std::size_t>(position)] == '1';
}

void DailyChallengePanel::TrophyButton_OnClick(int year, int month112) {
    SFX_Manager::PlayClick();
    try {
        DailyChallengeMgr& calendar = DailyChallengeMgr::Instance();
        if (!calendar.Ready)
            return;  // No server time yet: nothing opens.
        const int position = DailyChallengeMgr::GetMonthPosition(year, month112);
        const auto data = UserDCMgr::GetDailyChallengeTrophyData(year, month112);
        const bool gold = data[0] == 1 &&
                          DailyChallengeMgr::GetTrophyType(year, month112, data[1]) == TrophyMgr::TYPE::GOLD;
        // Tested before the unlock rules, so the current month opens through the menu whatever its
        // trophy and never reaches the dialog.
        if (position == calendar.GetMonthPosition()) {
            if (MainScene* menu = mainScene.Get())
                menu->ButtonDC_OnClick();
            return;
        }
        if (gold || IsMonthUnlocked(position)) {
            DailyChallengeMgr::SetCustomYM(year, month112);
            if (SceneMgr* loader = SceneMgr::Instance())
                loader->LoadScene(MyScenes::MAP_LEVELS_DC);
            return;
        }
        // Stored before the dialog shows, because UnlockDCReward and the rewarded ad's component
        // read the pending month later.
        yearToUnlock = year;
        month112ToUnlock = month112;
        if (engine::Object* dialog = unlockChallengePanel.Get())
            dialog->SetActive(true);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
    }
}

void DailyChallengePanel::UnlockDCBuy() {
    SFX_Manager::PlayClick();
    // When UseGems returns false, the pending month and the dialog stay as they are, so the player
    // can still choose again.
    if (UserMgr::UseGems(1)) {
        UnlockDCReward();
        return;
    }
    if (ToastMgr* toasts = ToastMgr::Instance())
        toasts->ShowMessage(platform::Localization::Translate("Error/notEnoughCoins", "Not enough gems"),
                            ToastMgr::MessageSeverity::WARNING);
}

void DailyChallengePanel::UnlockDCReward() {
    UnlockMonth(yearToUnlock, month112ToUnlock);
}

void DailyChallengePanel::UnlockMonth(int year, int month112) {
    // The pending fields are 0 until a month has needed unlocking, so a call before that does
    // nothing.
    if (year < 1 || month112 <= 0)
        return;
    try {
        // GetMonthPosition throws rather than return a negative number, so the cast to an unsigned
        // type cannot wrap.
        const auto position = static_cast<std::size_t>(DailyChallengeMgr::GetMonthPosition(year, month112));
        std::string unlocks = TavrinPrefs::GetString(SP_UNLOCKED_CHALLENGES, "");
        // Grows the string only when needed: "1" and January 2021, position 5, become "100000" and
        // then "100001". Unlocking a month twice leaves the same string.
        if (unlocks.size() <= position)
            unlocks.resize(position + 1, '0');
        unlocks[position] = '1';
        TavrinPrefs::SetString(SP_UNLOCKED_CHALLENGES, unlocks, true);
        // The month must be stored before the scene loads, because GetCustomInstance reads it from
        // the preferences.
        DailyChallengeMgr::SetCustomYM(year, month112);
        if (SceneMgr* loader = SceneMgr::Instance())
            loader->LoadScene(MyScenes::MAP_LEVELS_DC);
        if (engine::Object* dialog = unlockChallengePanel.Get())
            dialog->SetActive(false);
        if (engine::Object* panel = dcHistoryPanel.Get())
            panel->SetActive(false);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
    }
}
