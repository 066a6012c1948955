// The level map's difficulty dialog: opened when the player record asks for it, it offers the map
// difficulty of the moment and its two neighbours, and stores the one picked. UI state only, besides the
// map difficulty it stores.
#pragma once

#include <vector>

#include "core/DifficultyMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"

class MapDifficultyPanel : public engine::Component {
  public:
    void LoadUI();
    void Difficulty_OnClick(int difficultyValue);  // A position in difficulties.

    int InitialDifficultyValue() const { return initialDifficultyValue; }

    // Set in the scene; one entry per difficulty, VERY_EASY first.
    engine::Handle<engine::Object> mapDifficultyPanel;
    std::vector<DifficultyMgr::Difficulty> difficulties;
    std::vector<engine::Handle<engine::Object>> difficultyButtons;
    std::vector<engine::Handle<engine::Image>> difficultiesIconImage;
    std::vector<engine::Handle<engine::Image>> difficultiesBackgroundImage;
    engine::Color icon = engine::Color::White();
    engine::Color iconSelected = engine::Color::White();
    engine::Color background = engine::Color::White();
    engine::Color backgroundSelected = engine::Color::White();

  protected:
    void Start() override;

  private:
    int initialDifficultyValue = 0;
};
