// The house banner: a strip at the banner's place, shown while the network banner is hidden or unavailable.
// It shows one of the maker's other games, with its stars row and its short description sliding in turn,
// changes game every few slides and opens the game's store page from its install button. One switch cycle
// runs at a time: each showing or hiding stops the one before. A scene component; UI state only.
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Vector2.h"

class GamesTavrin;

class BannerController : public engine::Component {
  public:
    static constexpr const char* LOG_TAG = "OWN_ADS";

    float interval = 15.0f;       // Seconds between two slides.
    float slideDuration = 0.4f;   // Seconds of one slide.
    int switchesUntilReload = 4;  // Slides before the banner changes game.

    // Set in the scene.
    engine::Handle<engine::Object> basePanel;
    engine::Handle<engine::RectTransform> wrapper;  // Its width is the slide distance.
    engine::Handle<engine::Object> starsRow;
    engine::Handle<engine::Object> description;
    engine::Handle<engine::Button> installButton;
    engine::Handle<engine::Image> gameIcon;
    engine::Handle<engine::Text> gameNameText;
    engine::Handle<engine::Text> gameDescriptionText;
    engine::Handle<engine::Text> gameReviewsText;
    engine::Vector2 centerPos{0.0f, 0.0f};

    std::string androidPlayStoreUrl;  // Defaults: the maker's store pages (settings).
    std::string androidAppGalleryUrl;

    engine::Vector2 offRight{0.0f, 0.0f};
    engine::Vector2 offLeft{0.0f, 0.0f};
    int switchesCount = 0;

    // The handler of the facade's banner change: true (the network banner is hidden or unavailable) shows
    // the house banner when the facade's banner is enabled, false hides it.
    void ChangeBannerVisibility(bool isVisible);
    void InstallAction();

    const GamesTavrin* CurrentGameForTest() const { return gameTavrin_.get(); }
    bool IsCycleRunningForTest() const { return cycle_.IsRunning(); }

    BannerController();
    ~BannerController() override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    engine::Routine StartWhenOffline();
    engine::Routine LayOutAndCycle();
    engine::Routine Slide(engine::RectTransform* outgoing, engine::RectTransform* incoming);
    bool LoadGame();
    void StopCycle();

    engine::Handle<engine::RectTransform> starsRowRect_;
    engine::Handle<engine::RectTransform> descriptionRect_;
    std::unique_ptr<GamesTavrin> gameTavrin_;
    engine::RoutineHandle cycle_;
};
