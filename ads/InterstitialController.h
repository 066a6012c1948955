// The house interstitial: a full-screen panel the ads facade asks for when a network interstitial was
// wanted but none was ready. It shows one of the maker's other games (a picture from the image server, its
// texts, an install button) and a close button that becomes usable after a countdown, and it tells the
// providers when it is closed. A scene component; UI state only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "online/WebImageHelper.h"

class GamesTavrin;

class InterstitialController : public engine::Component {
  public:
    // Raised each time the panel is hidden, also once when the component starts.
    static inline engine::Event<> OnTVRInterstitialClosed{"InterstitialController.OnTVRInterstitialClosed"};

    float countdownSeconds = 5.0f;

    // Set in the scene.
    engine::Handle<engine::Object> interstitialPanel;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Text> closeButtonText;
    engine::Handle<engine::Button> installButton;
    engine::Handle<engine::Image> gameIcon;
    engine::Handle<engine::Text> gameNameText;
    engine::Handle<engine::Text> gameDescriptionText;
    engine::Handle<engine::Text> gameReviewsText;
    engine::Handle<WebImageHelper>
        gameImageWebImageHelper;  // Folder kind ROOT: a path below the server root.

    std::string androidPlayStoreUrl;  // Defaults: the maker's store pages (settings).
    std::string androidAppGalleryUrl;

    float timer = 0.0f;
    bool canClose = false;

    // The handler of the facade's request: a new game each time, the countdown from the start. A game that
    // cannot be loaded is reported and the panel closes at once, so the caller's close callback still runs.
    void Show();
    // Stops the countdown, hides the panel and raises OnTVRInterstitialClosed.
    void Hide();
    void BtnClose_OnClick();     // Only once the countdown has ended.
    void BtnDownload_OnClick();  // Opens the game's store page; the panel stays.

    // The one FindObjectOfType<InterstitialController>() finds (the first on an active object in the kept
    // objects and the active scene), without walking the tree when there is at most one such panel: the
    // providers look for it at each interstitial they cannot show.
    static InterstitialController* FindActive();

    InterstitialController();
    ~InterstitialController() override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    engine::Routine Countdown();
    engine::Routine SubscribeWhenFacadeExists();
    bool SubscribeToFacade();
    void WriteTimer();

    // Every controller made: handles, which read empty once their controller is destroyed.
    static inline std::vector<engine::Handle<InterstitialController>> s_made;

    std::unique_ptr<GamesTavrin> game_;
    engine::RoutineHandle countdownCoroutine_;
    engine::RoutineHandle waitForFacade_;
};
