// The month map's overwrite dialog: the player pressed a day while another day has an unfinished board;
// it names that day as a short date of the current language, and Yes hands the pressed day to the fortune
// wheel, whose new board then replaces the saved one. UI state only.
#pragma once

#include <string>
#include <string_view>

#include "board/DifficultySelectorMgr.h"
#include "challenges/FortunePanel.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

class MapDCOverwriteLevelPanel : public engine::Component {
  public:
    void On_OverwriteLevel(int unifinishedLevelID, int levelID, int difficultyValue);
    void Yes_OnClick();
    // "yyyyMMdd" written with the short date pattern of the current language, in lower case; a text that
    // is not such a date, or a language without a pattern, comes back as it is.
    static std::string FormatDate(const std::string& dateStr);
    // The same for a given language code ("EN", "es", "ZH_TW").
    static std::string FormatDate(const std::string& dateStr, std::string_view language);

    int LevelID() const { return levelID; }
    int DifficultyValue() const { return difficultyValue; }

    // Set in the scene.
    engine::Handle<engine::Object> overwritePanel;
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<FortunePanel> fortunePanel;
    engine::Handle<DifficultySelectorMgr> difficultySelectorPanel;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int levelID = 0;
    int difficultyValue = 0;
};
