// The daily-challenge month map scene: its title, star total and trophy, the month's map made from the
// month's template (January's when the month's picture is not in the image cache), and the request for
// the player's daily-challenge progress, whose answer rebuilds the map. UI state only.
#pragma once

#include <string>
#include <vector>

#include "board/DifficultySelectorMgr.h"
#include "challenges/FortunePanel.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "map/MapDCController.h"
#include "widgets/ProgressBar.h"

class MapLevelsDCScene : public engine::Component {
  public:
    static constexpr const char* TAG = "MapLevelsDCScene";

    // Whether the month's picture "dcmapMM.png" is in the image cache.
    static bool IsDCMapFileCached(int month112);
    // The template of the month: month - 1 when its picture is cached, else 0 (with a warning).
    static int GetMonthTemplateIndex(int month112);
    void LogLifecycleBreadcrumb(const std::string& stage, const std::string& details);
    void On_WebserviceCallbackFinished(const std::string& wsName, int callbackCode);
    // The month's title: its name, and on a second line the year when it is not the current month.
    static std::string MonthTitle(int month112, int year, bool currentMonth);

    MapDCController* GetMapDCController() const { return mapDCController.Get(); }

    // Set in the scene.
    engine::Handle<ProgressBar> starViewer;
    engine::Handle<engine::Text> starText;  // "stars / maximum" beside the bar.
    engine::Handle<engine::Text> monthName;
    engine::Handle<engine::Image> trophyImage;
    engine::Handle<engine::Object> content;
    std::vector<engine::Template> mapsDC;  // Twelve, January first.
    engine::Handle<FortunePanel> fortunePanel;
    engine::Handle<DifficultySelectorMgr> difficultySelectorContent;
    engine::Handle<engine::Object> winPanel;
    engine::Handle<engine::Image> winTrophy;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

  private:
    engine::Handle<MapDCController> mapDCController;
};
