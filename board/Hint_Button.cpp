// The hint key, the gem-refill dialog and the buy-a-star button.
#include "board/Hint_Button.h"

#include <algorithm>

#include "ads/AdsSetup.h"
#include "ads/FirebaseMgr.h"
#include "board/Game_Events.h"
#include "board/Grid_Layout.h"
#include "board/Lives.h"
#include "board/ThemeMgr.h"
#include "core/GameData.h"
#include "core/SFX_Manager.h"
#include "core/ToastMgr.h"
#include "platform/Localization.h"
#include "progress/UserMgr.h"

namespace {

// Runs the hint key from press to redraw, and the two ways around an empty purse or lost life that
// go with it. A press raises the hint event with a price of zero or HINT_PRICE, or pauses the game
// and opens the refill dialog, whose closing resumes it. The key's look is derived from the theme,
// the mode and the free hint's state, and is redrawn when an event forces it or a polled value
// differs from the last one drawn. Buying a star takes the gems first and only then restores a
// life and resumes play.
void Play(SFX_Manager::AudioClip clip) {
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(clip);
}

GameModeMgr::Mode CurrentMode() {
    return GameData::Instance().mode;
}

}  // namespace

void RefillGemsPanel::OnDisable() {
    // Closed by any control (or with the screen): the board was paused for this dialog, so it resumes.
    GameData& game = GameData::Instance();
    // Only a paused game is resumed; any other status, such as a won game, is left as it is.
    if (game.gameStatus == GameData::GameStatus::PAUSED)
        game.SetGameStatus_Paused(false);
}

void Hint_Button::OnEnable() {
    // Each listener captures this and is registered under it as owner, so OnDisable must remove
    // all three or an event could reach a key that is gone.
    Game_Events::On_Gems_Change.Add([this](int) { RefreshVisualState(true); }, this);
    YozAssistMgr::OnAssistStateChanged.Add(
        [this](YozAssistMgr::AssistType type, GameModeMgr::Mode mode) {
            if (type == YozAssistMgr::AssistType::Hint && mode == CurrentMode())
                RefreshVisualState(true);
        },
        this);
    Game_Events::On_Theme_Change.Add([this](const Theme& theme) { LoadTheme(theme); }, this);
    RefreshVisualState(true);
}

void Hint_Button::OnDisable() {
    Game_Events::On_Gems_Change.RemoveOwner(this);
    YozAssistMgr::OnAssistStateChanged.RemoveOwner(this);
    Game_Events::On_Theme_Change.RemoveOwner(this);
}

const Theme* Hint_Button::ActiveTheme() const {
    // A theme handed over by LoadTheme comes before the global one. Null means neither exists, and
    // the caller has to bring its own default.
    if (activeTheme)
        return &*activeTheme;
    return ThemeMgr::HasActiveTheme() ? &ThemeMgr::activeTheme : nullptr;
}

void Hint_Button::LoadTheme(const Theme& theme) {
    activeTheme = theme;
    RefreshVisualState(true);
}

// Only asks whether a free hint is available; nothing is used up here.
bool Hint_Button::TryUseFreeHint() {
    return YozAssistMgr::Instance().IsFreeAvailable(YozAssistMgr::AssistType::Hint, CurrentMode());
}

void Hint_Button::OnPointerClick(const engine::PointerEventData& /*data*/) {
    Press();
}

void Hint_Button::Press() {
    // The hint event returns no result, so success is read from the counter: it must be taken
    // before the event and compared after it.
    const int hintsBefore = Grid_Layout::HintsGiven();
    if (TryUseFreeHint()) {
        Game_Events::On_Give_Hint_Method(0);
    } else if (UserMgr::GetGems() <= 0) {
        Play(SFX_Manager::AudioClip::CLICK);
        if (RewardedIntentStats::ShouldPreload(RewardedIntentStats::RewardedPlacement::Hint))
            AdsSetup::Instance()->LoadRewardedAd(RewardedIntentStats::RewardedPlacement::Hint);
        // Paused before the dialog appears; RefillGemsPanel resumes the game when it is disabled.
        // No hint is given on this path, even if gems are gained in the dialog, until the key is
        // pressed again.
        GameData::Instance().SetGameStatus(GameData::GameStatus::PAUSED);
        if (engine::Object* panel = refillGemsPanel.Get())
            panel->SetActive(true);
        return;
    } else {
        Game_Events::On_Give_Hint_Method(HINT_PRICE);
    }
    if (Grid_Layout::HintsGiven() == hintsBefore)
        return;  // The board gave no hint (nothing to fill, or the gems were refused).
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr("tvr_btn_hint", {{"Action_Buttons", std::string("Hint")}});
}

void Hint_Button::RefreshVisualState(bool forceRefresh) {
    const GameModeMgr::Mode mode = CurrentMode();
    YozAssistMgr& assists = YozAssistMgr::Instance();
    const bool free = assists.IsFreeAvailable(YozAssistMgr::AssistType::Hint, mode);
    const int remaining = assists.GetRemainingSeconds(YozAssistMgr::AssistType::Hint, mode);
    // Called every frame through Update, so it stops here while mode, free state and seconds are
    // unchanged. Colours are not compared, which is why a new theme has to force the redraw. The
    // start values -1 and INT_MIN belong to no drawn state.
    if (!forceRefresh && static_cast<int>(mode) == lastMode && free == lastFreeAvailable &&
        remaining == lastRemainingSeconds)
        return;
    lastMode = static_cast<int>(mode);
    lastFreeAvailable = free;
    lastRemainingSeconds = remaining;

    const Theme fallback;
    const Theme& theme = ActiveTheme() != nullptr ? *ActiveTheme() : fallback;
    // The image set in the scene comes first, then one on the key's own object.
    engine::Image* background =
        backgroundImage.Get() != nullptr ? backgroundImage.Get() : GetObject()->GetComponent<engine::Image>();
    if (background != nullptr)
        background->SetColor(theme.keypadBackgroundColor);
    if (engine::Text* label = hintLabelText.Get())
        label->SetColor(theme.keypadTextColor);
    if (engine::Image* icon = mainIconGraphic.Get())
        icon->SetColor(theme.keypadIconColor);
    if (engine::Image* icon = currencyIconGraphic.Get())
        icon->SetColor(theme.keypadIconColor);
    if (engine::Image* progress = freeProgressIconImage.Get()) {
        progress->SetColor(theme.keypadFreeAccentColor);
        progress->SetFillAmount(GetFreeProgressFillAmount(free, remaining, mode));
    }
    if (engine::Object* currency = currencyIcon.Get())
        currency->SetActive(!free);
    // Three states: a free hint shows the word for free, a running wait shows its countdown, and
    // otherwise the text is hidden. The object is switched on again in the first two, since the
    // third may have switched it off.
    if (engine::Text* state = stateText.Get()) {
        if (free) {
            state->GetObject()->SetActive(true);
            state->SetColor(theme.keypadFreeAccentColor);
            state->SetText(platform::Localization::Translate("Common/priceFree", "Free"));
        } else if (remaining <= 0) {
            state->GetObject()->SetActive(false);
        } else {
            state->GetObject()->SetActive(true);
            state->SetColor(theme.keypadFreeAccentColor);
            state->SetText(FormatCompactCountdown(remaining));
        }
    }
}

std::string Hint_Button::FormatCompactCountdown(int seconds) {
    const int s = std::max(0, seconds);
    if (s < 60)
        return std::to_string(s);
    // Rounds up, so the wait is never shown shorter than it is: 59 gives "59", 60 gives (60 + 59)
    // / 60 = 1 minute and 61 gives 120 / 60 = 2 minutes.
    const int minutes = (s + 59) / 60;
    return std::to_string(minutes) + platform::Localization::Translate("Common/Char/minutes", "m");
}

float Hint_Button::GetFreeProgressFillAmount(bool freeAvailable, int remaining, GameModeMgr::Mode mode) {
    if (!YozAssistMgr::IsSupported(YozAssistMgr::AssistType::Hint, mode))
        return 0.0f;
    if (freeAvailable)
        return 1.0f;
    if (remaining <= 0)
        return 0.0f;
    const int c = YozAssistMgr::Instance().GetCurrentCooldownSeconds(YozAssistMgr::AssistType::Hint, mode);
    if (c <= 0)
        return 0.0f;
    // The share of the wait already over: with a cooldown of 300 and 75 seconds left, (300 - 75) /
    // 300 = 0.75. A remainder longer than the cooldown is cut to it and gives 0.
    return std::clamp(static_cast<float>(c - std::min(remaining, c)) / static_cast<float>(c), 0.0f, 1.0f);
}

void BuyStar_Button::OnClick() {
    Play(SFX_Manager::AudioClip::CLICK);
    // UseGems both checks and pays. On refusal the method ends with the life, the game status and
    // the panel unchanged.
    if (!UserMgr::UseGems(BUY_STAR_PRICE)) {
        Play(SFX_Manager::AudioClip::CLICK_LOCKED);
        if (ToastMgr* toasts = ToastMgr::Instance())
            toasts->ShowMessage(platform::Localization::Translate("Error/notEnoughCoins", "Not enough gems"),
                                ToastMgr::MessageSeverity::WARNING);
        return;
    }
    Play(SFX_Manager::AudioClip::HINT);
    if (Lives* lives = Lives::Instance())
        lives->RecoverLive();
    GameData::Instance().SetGameStatus(GameData::GameStatus::PLAYING);
    if (engine::Object* panel = basePanel.Get())
        panel->SetActive(false);
}
