// The level map's overwrite dialog: the player pressed a level while another map level has an unfinished
// board. Yes builds the pressed level at the map difficulty of the moment; the saved board is replaced only
// once the new one is written, so a failure keeps it. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"

class MapOverwriteLevelPanel : public engine::Component {
  public:
    void On_OverwriteLevel(int unifinishedLevelID, int levelID, int difficultyValue);
    void Yes_OnClick();

    int LevelID() const { return levelID; }

    // Set in the scene.
    engine::Handle<engine::Object> overwritePanel;
    engine::Handle<engine::Text> descriptionText;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    int levelID = 0;
};
