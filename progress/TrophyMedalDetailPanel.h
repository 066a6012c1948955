// The profile's breakdown of daily-challenge trophies or event medals by colour: one picture in three
// icons and three counted numbers. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "widgets/NumberCounter.h"

class TrophyMedalDetailPanel : public engine::Component {
  public:
    enum class DetailType { Trophy = 0, Medal = 1 };

    // Set in the scene.
    engine::Handle<engine::Image> iconGoldImage;
    engine::Handle<engine::Image> iconSilverImage;
    engine::Handle<engine::Image> iconBronzeImage;
    engine::Handle<NumberCounter> goldCountNC;
    engine::Handle<NumberCounter> silverCountNC;
    engine::Handle<NumberCounter> bronzeCountNC;
    engine::Sprite trophySprite;
    engine::Sprite medalSprite;

    // Counts each colour up from 0 (negative counts as 0) and shows the pop-up.
    void Show(DetailType type, int gold, int silver, int bronze);
    void Show(bool isMedal, int gold, int silver, int bronze) {
        Show(isMedal ? DetailType::Medal : DetailType::Trophy, gold, silver, bronze);
    }
    void Hide();
};
