// The house interstitial: a game a showing, the countdown to the close button, and the close event.
#include "ads/InterstitialController.h"

#include <cctype>
#include <cmath>

#include "ads/AdsSetup.h"
#include "ads/GamesTavrin.h"
#include "ads/HouseAdLinks.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "engine/SceneManager.h"
#include "online/WebImageHelper.h"
#include "platform/Localization.h"

namespace {

// Runs the house panel from request to close. The facade's OnShowTVRInterstitial event calls Show,
// which picks a game, fills the texts and pictures, resets the timer and starts the Countdown
// routine; when that ends the close button is unlocked and BtnClose_OnClick leads to Hide. Hide is
// the one place that raises OnTVRInterstitialClosed, so both the close click and the failure path
// in Show go through it. The subscription is made on enable and dropped on disable, and FindActive
// searches the static list that the constructor fills.
std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

InterstitialController::InterstitialController() {
    // Entries whose controller is gone are dropped at each construction, so the list holds no more
    // than the live controllers and the new one.
    std::erase_if(s_made, [](const engine::Handle<InterstitialController>& made) { return !made; });
    s_made.emplace_back(this);
}

InterstitialController::~InterstitialController() = default;

InterstitialController* InterstitialController::FindActive() {
    const engine::Scene* kept = &engine::SceneManager::KeptScene();
    const engine::Scene* active = &engine::SceneManager::GetActiveScene();
    InterstitialController* found = nullptr;
    for (const engine::Handle<InterstitialController>& made : s_made) {
        InterstitialController* controller = made.Get();
        const engine::Object* object = controller != nullptr ? controller->GetObject() : nullptr;
        if (object == nullptr || (object->GetScene() != kept && object->GetScene() != active) ||
            !object->ActiveInHierarchy())
            continue;
        if (found != nullptr)
            return engine::FindObjectOfType<InterstitialController>();  // Tree order decides between them.
        found = controller;
    }
    return found;
}

void InterstitialController::Awake() {
    // Only empty fields are filled, so an address set in the scene stays until Show replaces both
    // with the pages of the chosen game.
    if (androidPlayStoreUrl.empty())
        androidPlayStoreUrl = HouseAdLinks::DefaultPlayStoreUrl();
    if (androidAppGalleryUrl.empty())
        androidAppGalleryUrl = HouseAdLinks::DefaultAppGalleryUrl();
    GamesTavrin::PreloadCatalogue();
}

void InterstitialController::Start() {
    Hide();
}

void InterstitialController::OnEnable() {
    // The facade may not exist yet at this point; the routine then tries again once a frame.
    if (!SubscribeToFacade())
        waitForFacade_ = StartRoutine(SubscribeWhenFacadeExists());
}

void InterstitialController::OnDisable() {
    if (AdsSetup* ads = AdsSetup::Existing())
        ads->OnShowTVRInterstitial.RemoveOwner(this);
}

bool InterstitialController::SubscribeToFacade() {
    AdsSetup* ads = AdsSetup::Existing();
    if (ads == nullptr)
        return false;
    // Removing first keeps one handler per controller; with two, one request would run Show twice.
    ads->OnShowTVRInterstitial.RemoveOwner(this);
    ads->OnShowTVRInterstitial.Add([this] { Show(); }, this);
    return true;
}

engine::Routine InterstitialController::SubscribeWhenFacadeExists() {
    while (!SubscribeToFacade())
        co_await engine::NextFrame();
}

void InterstitialController::Show() {
    try {
        game_ = std::make_unique<GamesTavrin>(GamesTavrin::GameID::NONE, GamesTavrin::GameID::PEXLA2);
        if (WebImageHelper* picture = gameImageWebImageHelper.Get()) {
            // With the ID text "7" and the language "EN" the path becomes "G7/ads/en_ads.png".
            picture->SetFileName("G" + game_->GetGameIDText() + "/ads/" +
                                 Lower(platform::Localization::CurrentLanguage()) + "_ads.png");
        }
        if (gameIcon)
            gameIcon->SetSprite(game_->GetGameIcon());
        if (gameNameText)
            gameNameText->SetText(game_->GetGameDataField(GamesTavrin::DataField::TITLE));
        if (gameDescriptionText)
            gameDescriptionText->SetText(game_->GetGameDataField(GamesTavrin::DataField::DESCRIPTION));
        if (gameReviewsText)
            gameReviewsText->SetText(game_->GetGameDataField(GamesTavrin::DataField::REVIEWS));
        androidPlayStoreUrl =
            HouseAdLinks::PlayStoreUrl(game_->GetGameDataField(GamesTavrin::DataField::PACKAGE));
        androidAppGalleryUrl =
            HouseAdLinks::AppGalleryUrl(game_->GetGameDataField(GamesTavrin::DataField::APP_GALLERY_ID));
    } catch (...) {
        // Without a game there is nothing to show; closing at once still tells the provider, whose caller
        // is waiting for the close to go on.
        Tavrin::HandleException(std::current_exception(), "InterstitialController.Show");
        Hide();
        return;
    }
    // Reset before the panel appears, so a canClose left true by the previous showing cannot let
    // the new one be closed early.
    canClose = false;
    timer = countdownSeconds;
    if (closeButton)
        closeButton->SetInteractable(false);
    WriteTimer();
    if (engine::Object* panel = interstitialPanel.Get())
        panel->SetActive(true);
    // A request during a running countdown would otherwise leave two routines, each taking a
    // second off the same timer.
    if (countdownCoroutine_.IsValid())
        StopRoutine(countdownCoroutine_);
    countdownCoroutine_ = StartRoutine(Countdown());
}

void InterstitialController::WriteTimer() {
    // Rounded up, so 0.3 shows 1 and the button does not read 0 while time is left.
    if (closeButtonText)
        closeButtonText->SetText(std::to_string(static_cast<int>(std::ceil(timer))));
}

engine::Routine InterstitialController::Countdown() {
    // The default of 5 shows 5, 4, 3, 2, 1 and then X. A start of 2.5 waits three full seconds,
    // since the last step goes from 0.5 to -0.5; 0 or less unlocks the button at once.
    while (timer > 0.0f) {
        WriteTimer();
        co_await engine::WaitSeconds(1.0);
        timer -= 1.0f;
    }
    if (closeButtonText)
        closeButtonText->SetText("X");
    canClose = true;
    if (closeButton)
        closeButton->SetInteractable(true);
}

void InterstitialController::Hide() {
    if (countdownCoroutine_.IsValid()) {
        StopRoutine(countdownCoroutine_);
        countdownCoroutine_ = {};
    }
    if (engine::Object* panel = interstitialPanel.Get())
        panel->SetActive(false);
    OnTVRInterstitialClosed.Raise();
}

void InterstitialController::BtnClose_OnClick() {
    // The button is also disabled during the countdown; this check covers a call that arrives by
    // another way.
    if (!canClose)
        return;
    SFX_Manager::PlayClick();
    Hide();
}

void InterstitialController::BtnDownload_OnClick() {
    HouseAdLinks::OpenInstallPage(androidPlayStoreUrl, androidAppGalleryUrl);
}
