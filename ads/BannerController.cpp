// The house banner: showing and hiding, the slides between the stars row and the description, and the
// game it promotes.
#include "ads/BannerController.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "ads/AdsSetup.h"
#include "ads/GamesTavrin.h"
#include "ads/HouseAdLinks.h"
#include "core/InternetChecker.h"
#include "core/Tavrin.h"
#include "engine/Time.h"

BannerController::BannerController() = default;
BannerController::~BannerController() = default;

void BannerController::Awake() {
    // Only empty links get the defaults, so links already set are kept; LoadGame later replaces
    // both with those of the promoted game.
    if (androidPlayStoreUrl.empty())
        androidPlayStoreUrl = HouseAdLinks::DefaultPlayStoreUrl();
    if (androidAppGalleryUrl.empty())
        androidAppGalleryUrl = HouseAdLinks::DefaultAppGalleryUrl();
    if (engine::Object* panel = basePanel.Get()) {
        panel->SetActive(false);
    } else {
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error("TVR Banner basePanel is NULL")));
    }
}

void BannerController::OnEnable() {
    if (AdsSetup* ads = AdsSetup::Existing()) {
        // Removing this owner first leaves one listener however often the component is enabled.
        ads->OnBannerVisibilityChange.RemoveOwner(this);
        // The flag is passed on unchanged: true, "hidden" in the event, shows this house banner,
        // and false puts it away.
        ads->OnBannerVisibilityChange.Add([this](bool hidden) { ChangeBannerVisibility(hidden); }, this);
    }
}

void BannerController::OnDisable() {
    if (AdsSetup* ads = AdsSetup::Existing())
        ads->OnBannerVisibilityChange.RemoveOwner(this);
}

void BannerController::Start() {
    if (installButton)
        installButton->OnClick().Add([this] { InstallAction(); }, this);
    if (starsRow)
        starsRowRect_ = starsRow->GetComponent<engine::RectTransform>();
    if (description)
        descriptionRect_ = description->GetComponent<engine::RectTransform>();
    StartRoutine(StartWhenOffline());
}

// Checks once at start and once more 5 s later, and shows the banner only if both checks find no
// connection or no initialized ads. Being connected and initialized at either check ends the
// routine with nothing shown.
engine::Routine BannerController::StartWhenOffline() {
    const auto offlineOrNotReady = [] {
        AdsSetup* ads = AdsSetup::Existing();
        return !InternetChecker::IsConnected() || ads == nullptr || !ads->IsInitialized();
    };
    if (!offlineOrNotReady())
        co_return;
    co_await engine::WaitSeconds(5.0);
    // Looked up again because the facade may have come or gone during the wait. The null test is
    // needed: a missing facade also counts as not ready.
    AdsSetup* ads = AdsSetup::Existing();
    if (offlineOrNotReady() && ads != nullptr && ads->IsBannerEnabled())
        ChangeBannerVisibility(true);
}

void BannerController::ChangeBannerVisibility(bool isVisible) {
    // Only showing depends on the enabled setting; a hide request goes through even when banners
    // are off.
    if (isVisible) {
        AdsSetup* ads = AdsSetup::Existing();
        if (ads == nullptr || !ads->IsBannerEnabled())
            return;
    }
    engine::Object* panel = basePanel.Get();
    if (panel == nullptr) {
        Tavrin::LogE(LOG_TAG, "Unable to change banner visibility, banner is NULL");
        return;
    }
    // One cycle at a time: a showing starts its own, a hiding leaves none.
    StopCycle();
    panel->SetActive(isVisible);
    if (!isVisible)
        return;
    if (!LoadGame()) {
        panel->SetActive(false);  // Nothing to promote: the strip stays empty rather than half filled.
        return;
    }
    cycle_ = StartRoutine(LayOutAndCycle());
}

void BannerController::StopCycle() {
    if (cycle_.IsValid()) {
        StopRoutine(cycle_);
        cycle_ = {};
    }
}

// Picks the game and fills the widgets and both store links from it. The first call builds the
// game object and later ones reload it. If either throws, the result is false before any widget or
// link has changed, and the callers then hide the panel.
bool BannerController::LoadGame() {
    try {
        if (!gameTavrin_)
            gameTavrin_ =
                std::make_unique<GamesTavrin>(GamesTavrin::GameID::NONE, GamesTavrin::GameID::PEXLA2);
        else
            gameTavrin_->LoadNewGame(GamesTavrin::GameID::NONE);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "BannerController.LoadGame");
        return false;
    }
    if (gameIcon)
        gameIcon->SetSprite(gameTavrin_->GetGameIcon());
    if (gameNameText)
        gameNameText->SetText(gameTavrin_->GetGameDataField(GamesTavrin::DataField::TITLE));
    if (gameDescriptionText)
        gameDescriptionText->SetText(
            gameTavrin_->GetGameDataField(GamesTavrin::DataField::DESCRIPTION_SHORT));
    if (gameReviewsText)
        gameReviewsText->SetText(gameTavrin_->GetGameDataField(GamesTavrin::DataField::REVIEWS));
    androidPlayStoreUrl =
        HouseAdLinks::PlayStoreUrl(gameTavrin_->GetGameDataField(GamesTavrin::DataField::PACKAGE));
    androidAppGalleryUrl =
        HouseAdLinks::AppGalleryUrl(gameTavrin_->GetGameDataField(GamesTavrin::DataField::APP_GALLERY_ID));
    return true;
}

engine::Routine BannerController::LayOutAndCycle() {
    co_await engine::NextFrame();  // The layout has its size one frame after showing.
    const float width = wrapper ? wrapper->Width() : 0.0f;
    offRight = {width, 0.0f};
    offLeft = {-width, 0.0f};
    // A stopped cycle can leave the rows in mid-slide, so each new one starts from the same
    // layout: stars centred and active, description inactive off to the right.
    if (engine::RectTransform* stars = starsRowRect_.Get()) {
        stars->SetAnchoredPosition(centerPos);
        stars->GetObject()->SetActive(true);
    }
    if (engine::RectTransform* text = descriptionRect_.Get()) {
        text->SetAnchoredPosition(offRight);
        text->GetObject()->SetActive(false);
    }
    while (true) {
        co_await engine::WaitSeconds(interval);
        // Checked after the wait and before the slide: counting from 0 with a limit of 4, four
        // slides pass and the fifth wait ends in a reload. Hiding does not reset the count.
        if (switchesCount >= switchesUntilReload) {
            switchesCount = 0;
            if (!LoadGame()) {
                if (engine::Object* panel = basePanel.Get())
                    panel->SetActive(false);
                co_return;
            }
        }
        engine::RectTransform* stars = starsRowRect_.Get();
        engine::RectTransform* text = descriptionRect_.Get();
        // The active row is the one to slide out. Slide deactivates it at the end, which makes the
        // two rows alternate.
        const bool starsShowing = stars != nullptr && stars->GetObject()->ActiveSelf();
        if (starsShowing)
            co_await Slide(stars, text);
        else
            co_await Slide(text, stars);
        ++switchesCount;
    }
}

engine::Routine BannerController::Slide(engine::RectTransform* outgoing, engine::RectTransform* incoming) {
    // Rows are looked up again each frame through handles: either may be destroyed during the slide.
    engine::Handle<engine::RectTransform> out = outgoing;
    engine::Handle<engine::RectTransform> in = incoming;
    // The first place call follows without a suspension, so the row is not drawn at its old
    // position.
    if (in)
        in->GetObject()->SetActive(true);
    const auto place = [&](float progress) {
        // A quarter sine wave starts fast and settles gently. With a width of 300 and centerPos at
        // zero, half the time gives about 0.71: the outgoing row is near -212 and the incoming one
        // near 88.
        const float eased = std::sin(progress * std::numbers::pi_v<float> / 2.0f);
        if (out)
            out->SetAnchoredPosition(centerPos + (offLeft - centerPos) * eased);
        if (in)
            in->SetAnchoredPosition(offRight + (centerPos - offRight) * eased);
    };
    float t = 0.0f;
    while (t < slideDuration) {
        place(t / slideDuration);
        t += engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // The loop's last step is short of full progress, so the end positions are set exactly here.
    if (out) {
        out->SetAnchoredPosition(offLeft);
        out->GetObject()->SetActive(false);
    }
    if (in)
        in->SetAnchoredPosition(centerPos);
}

void BannerController::InstallAction() {
    HouseAdLinks::OpenInstallPage(androidPlayStoreUrl, androidAppGalleryUrl);
}
