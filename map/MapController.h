// The sectioned map's controller: numbers the buttons of all live sections (section n holds levels
// (n - 1) x 35 + 1 to n x 35), shows their stars, locks and the level to play, scrolls to that level's
// button, and starts a level when a button is pressed: the board is ensured and GAMEPLAY loaded, with no
// interstitial and no overwrite prompt. One live controller; a second destroys its own object. The
// progress it shows is read when it starts; everything here is UI state.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "map/LevelButton.h"
#include "map/MapMaker.h"

class MapController : public engine::Component {
  public:
    static constexpr float SCROLL_DELAY_SECONDS = 0.1f;
    static constexpr float SCROLL_SECONDS = 0.25f;

    static MapController* Instance() { return instance.Get(); }
    static inline int currentLevel = 1;    // The level last pressed.
    static inline int topPassedLevel = 0;  // The highest completed level, read when a controller wakes.

    engine::Handle<MapMaker> mapMaker;  // Set in the scene, else found on the controller's object.
    bool scrollToActiveButton = true;
    bool animatedScroll = true;
    bool vertical = true;  // The sections stack upwards; false for a map that runs sideways.

    // Numbers the live sections' buttons. scrollToActive false leaves the scroll where it is: the section
    // swap while scrolling renumbers without moving the player's view.
    void InitializeMap(bool scrollToActive = true);
    void SetButtonActive(int sceneNumber, bool active, bool isPassed);
    engine::Routine SetMapPositionToActiveButton();
    void SetMapPositionToActiveButtonDirect();
    void SetControlActivity(bool activity);
    void LevelButton_OnClick(int levelID, int themeID);

    // The normalised scroll position for the active button (0 without an active button or content).
    float ActiveButtonTarget() const;

    const std::vector<engine::Handle<LevelButton>>& MapLevelButtons() const { return mapLevelButtons; }
    LevelButton* ActiveButton() const { return activeButton.Get(); }

    static void ResetForTest();

  protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    static inline engine::Handle<MapController> instance;

    std::vector<engine::Handle<LevelButton>> mapLevelButtons;
    engine::Handle<LevelButton> activeButton;
    engine::Handle<engine::Canvas> parentCanvas;
    engine::Handle<engine::ScrollRect> sRect;
    engine::Handle<engine::RectTransform> content;
    std::string gameProgress;
    int firstLevel = 1;  // The level of the first button of mapLevelButtons.
};
