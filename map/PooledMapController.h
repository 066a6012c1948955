// The controller of one level-map page: gives each of its 35 buttons its level number, stars, lock and
// click, tells the scroll limit where the highest playable level and the end of the map lie, starts a
// map level when a button is pressed (an interstitial first, then a fresh or the resumed board, or the
// overwrite event when another map level is saved), and fades in the master levels once the master
// sequence has played. The progress it shows is read once when it wakes; everything here is UI state.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "map/LevelButton.h"
#include "map/PageButtonGroup.h"

class PooledMapController : public engine::Component {
  public:
    static constexpr float FADE_IN_SECONDS = 0.45f;
    static constexpr float FADE_IN_STEP_SECONDS = 0.1f;
    static constexpr int VISUAL_END_LEVELS = 10;  // The last levels whose top button ends the map.

    engine::Handle<PageButtonGroup> biome;  // Set in the scene.

    void InitializeMap(int mapID);
    void LevelButton_OnClick(int levelID, int themeID);
    void ProceedToGameplay(int levelID, int themeID);
    void SetButtonActive(int buttonIndex, int levelID, bool active, bool isPassed);
    void SetControlActivity(bool activity);
    void OnMasterSequenceFinished();
    engine::Routine FadeInButtonsSequential();

    const std::vector<engine::Handle<LevelButton>>& MapLevelButtons() const { return mapLevelButtons; }
    void SetMapLevelButtons(std::vector<engine::Handle<LevelButton>> buttons) {
        mapLevelButtons = std::move(buttons);
    }

    int CurrentMapID() const { return currentMapID; }
    bool IsLoadingLevel() const { return loadingLevel; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The start when an interstitial closes: its failures end here, as a press's would.
    void ProceedAfterAd(int levelID, int themeID);
    void LogTiming(const char* stage, const std::string& details) const;

    std::vector<engine::Handle<LevelButton>> mapLevelButtons;
    engine::Handle<engine::Canvas> parentCanvas;
    engine::Handle<engine::ScrollRect> sRect;
    engine::Handle<engine::RectTransform> content;
    int maxLevelCompleted = 0;
    std::string gameProgress;
    int currentMapID = 1;
    bool loadingLevel = false;
    engine::EventToken masterToken;
    double proceedStartedAt = 0.0;  // Realtime seconds; the test-mode timing only.
};
