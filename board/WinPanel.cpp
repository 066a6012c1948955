// Filling and showing the win dialog, its breakdown and its restart.
#include "board/WinPanel.h"

#include <fmt/format.h>

#include <cstdlib>

#include "ads/AdsSetup.h"
#include "board/BoardRestart.h"
#include "board/Lives.h"
#include "board/Timer.h"
#include "challenges/EventCompetitiveIntegrityMgr.h"
#include "core/DifficultyMgr.h"
#include "core/LevelData.h"
#include "core/LevelMgr.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "engine/ui/Resources.h"
#include "platform/Localization.h"
#include "progress/UserMgr.h"
#include "widgets/NumberCounter.h"

namespace {

using Mode = GameModeMgr::Mode;

// Fills the win dialog from the finished game and handles its controls. Show runs LoadScore first,
// which copies the score from GameData into members, then LoadUI, which combines those members
// with the mode and the lives left, and only then activates the dialog and asks for an ad.
// ShowScoreDetail reuses the copied score, so it depends on an earlier LoadScore. Scene handles
// that resolve to null are skipped.
void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get())
        t->SetText(value);
}

void SetActive(const engine::Handle<engine::Object>& object, bool active) {
    if (engine::Object* o = object.Get())
        o->SetActive(active);
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

struct TitleKey {
    const char* key;
    const char* fallback;
};

// GetWinningTitle picks by position: 0 to 4 for two lives, 5 to 9 for three, 0 to 2 otherwise.
// Reordering the entries changes which result earns which title.
constexpr TitleKey kWon[] = {{"Gameboard/GameOver/gameOverWon1", "Congratulations!"},
                             {"Gameboard/GameOver/gameOverWon2", "Well done!"},
                             {"Gameboard/GameOver/gameOverWon3", "Very good!"},
                             {"Gameboard/GameOver/gameOverWon4", "Great!"},
                             {"Gameboard/GameOver/gameOverWon5", "Amazing!"},
                             {"Gameboard/GameOver/gameOverWon6", "Awesome!"},
                             {"Gameboard/GameOver/gameOverWon7", "Woo Hoo!"},
                             {"Gameboard/GameOver/gameOverWon8", "Superb!"},
                             {"Gameboard/GameOver/gameOverWon9", "Magnificent!"},
                             {"Gameboard/GameOver/gameOverWon10", "Outstanding!"}};
// The highest index used is 5 + 9 / 2 = 9, so a shorter table would be read past its end.
static_assert(std::size(kWon) == 10);

}  // namespace

NumberCounter* WinPanel::Counter(int index) const {
    return animatedScoreCounters[static_cast<std::size_t>(index)].Get();
}

// The score's last digit varies the title within the range set by the lives. A score of 1237 gives
// d = 7: entry 5 + 3 = 8 ("Magnificent!") with three lives, entry 3 ("Great!") with two, entry 2
// ("Very good!") with any other count.
std::string WinPanel::GetWinningTitle(int totalScore, int lives) {
    // The remainder takes the sign of the score; without abs a negative score could give a
    // negative index.
    const int d = std::abs(totalScore % 10);
    int entry = 0;
    if (lives == 3)
        entry = 5 + d / 2;
    else if (lives == 2)
        entry = d / 2;
    else
        entry = d <= 2 ? 0 : (d <= 5 ? 1 : 2);
    return platform::Localization::Translate(kWon[entry].key, kWon[entry].fallback);
}

// Classic play can always continue. On the map the button goes away when the highest unlocked
// level is exactly FIRST_LEVEL_MASTER or has reached TOTAL_LEVELS. Daily challenges and events
// fall to the default, so LoadUI keeps the slot hidden for them.
bool WinPanel::IsNextButtonEnabled() {
    switch (GameData::Instance().mode) {
        case Mode::CLASSIC:
            return true;
        case Mode::MAP: {
            const int maxLevel = UserMgr::GetMaxLevelUnlocked();
            return maxLevel != LevelMgr::FIRST_LEVEL_MASTER && maxLevel < LevelMgr::TOTAL_LEVELS;
        }
        default:
            return false;
    }
}

void WinPanel::LoadScore() {
    const GameData& game = GameData::Instance();
    finalScore = game.GetFinalScore();
    finalTotalScore = game.GetFinalTotalScore();
    // Rejection needs all three: an event, a stored validation result, and that result saying not
    // eligible. Without a result the score is shown as a normal one.
    showScoreRejected = game.mode == Mode::EVENT && EventCompetitiveIntegrityMgr::hasLastValidationResult &&
                        !EventCompetitiveIntegrityMgr::lastValidationResult.IsEligible;
    // Back to zero, so that the later SetValue calls count up from there at a repeated showing
    // too.
    for (const engine::Handle<NumberCounter>& counter : animatedScoreCounters) {
        if (NumberCounter* c = counter.Get())
            c->InitValue(0);
    }
    if (NumberCounter* first = Counter(0))
        defaultScoreColor = first->GetTextColor();
}

void WinPanel::LoadUI() {
    const GameData& game = GameData::Instance();
    const int lives = game.finalLives;

    SetActive(scoreResumePanel, true);
    SetActive(scoreDetailsPanel, false);
    SetActive(scoreRejected, showScoreRejected);
    SetActive(scoreRejectedDetail, showScoreRejected);

    SetText(title, GetWinningTitle(finalTotalScore, lives));

    // One star is the middle one, two the outer pair, three all of them.
    const engine::Sprite star = engine::Resources::LoadSprite(STAR_SPRITE);
    const bool shows[3] = {lives == 1 || lives == 3, lives > 1, lives > 1};
    for (std::size_t i = 0; i < 3; ++i) {
        if (engine::Image* image = stars[i].Get()) {
            image->SetSprite(star);
            image->GetObject()->SetActive(shows[i]);
        }
        SetActive(fireworks[i], shows[i]);
    }

    if (NumberCounter* total = Counter(0)) {
        total->SetTextColor(showScoreRejected ? scoreRejectedColor : defaultScoreColor);
        total->SetValue(finalTotalScore);
    }

    SetText(difficulty, DifficultyMgr::GetDifficultyTranslation(game.difficulty));
    SetText(time, Timer::GetFormattedTime(game.GetfinalTimeMillis()));
    SetText(errors, std::to_string(Lives::TOTAL_LIVES - lives));
    SetText(booster, fmt::format("+{0}%", static_cast<double>(game.GetfinalBooster()) * 100.0));

    // Hide every slot first: the switch below only covers the slots of its own mode, and an
    // unlisted mode ends up with no buttons.
    for (const engine::Handle<engine::Object>& slot : buttons)
        SetActive(slot, false);
    const auto show = [this](std::size_t slot, bool active) {
        if (slot < buttons.size())
            SetActive(buttons[slot], active);
    };
    switch (game.mode) {
        case Mode::MAP:
        case Mode::DAILY_CHALLENGE:
            show(0, true);
            show(NEXT_BUTTON_SLOT, IsNextButtonEnabled());
            break;
        case Mode::CLASSIC:
            show(1, true);
            show(NEXT_BUTTON_SLOT, IsNextButtonEnabled());
            break;
        case Mode::EVENT:
            show(3, true);
            show(NEXT_BUTTON_SLOT, IsNextButtonEnabled());
            show(REJECTED_BUTTON_SLOT, showScoreRejected);
            break;
        default:
            break;
    }
}

void WinPanel::Show() {
    LoadScore();
    LoadUI();
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(SFX_Manager::AudioClip::GAME_WIN);
    // Activated after filling, so the dialog doesn't appear with an earlier game's values.
    GetObject()->SetActive(true);

    AdsSetup* ads = AdsSetup::Instance();
    if (ads == nullptr)
        return;  // The app is closing.
    ads->LogCrashlyticsAdsBreadcrumb("winpanel_show_request",
                                     fmt::format("winpanel_visible:{0} total_score:{1} score_rejected:{2}",
                                                 TrueFalse(GetObject()->ActiveInHierarchy()), finalTotalScore,
                                                 TrueFalse(showScoreRejected)));
    // The dialog is already up, so it doesn't depend on the ad; the result only goes to the log.
    const bool shown = ads->ShowInterstitialAd({});
    ads->LogCrashlyticsAdsBreadcrumb("winpanel_show_result",
                                     fmt::format("interstitial_shown:{0}", TrueFalse(shown)));
}

void WinPanel::ShowScoreDetail() {
    SFX_Manager::PlayClick();
    SetActive(scoreResumePanel, false);
    SetActive(scoreRejected, false);
    SetActive(scoreDetailsPanel, true);
    // The stored parts run base, lives, time, booster, but the counters run base, time, lives,
    // booster, so indices 1 and 2 change places. Counter 0 is the summary's total, hence the i + 1
    // below.
    const int values[5] = {finalScore[0], finalScore[2], finalScore[1], finalScore[3], finalTotalScore};
    for (int i = 0; i < 5; ++i) {
        if (NumberCounter* counter = Counter(i + 1))
            counter->SetValue(values[i]);
    }
}

void WinPanel::BtnRestart_OnClick() {
    SFX_Manager::PlayClick();
    GameData& game = GameData::Instance();
    game.RestartGame();
    // The board being left is GameData's: the play button's stored mode may name another way of play.
    LevelData::DeleteFile(game.mode);
    BoardRestart::ResetLivesAndClock();
    // LoadScore reads this shared result, so one left over could mark the replayed game's score as
    // rejected.
    EventCompetitiveIntegrityMgr::ClearLastValidationResult();
    if (SceneMgr* loader = SceneMgr::Instance())
        loader->LoadScene(MyScenes::GAMEPLAY);
}
