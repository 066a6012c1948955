// A row of the daily-challenge history: three month cells, each with its trophy (grey when the month was
// not won), its name and its stars. Cell month mod 3 holds the month, so a row reads December, November,
// October from the left. UI state only.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

class TrophyRowMgr : public engine::Component {
  public:
    static constexpr int CELLS = 3;

    // Fills and shows the month's cell; unlocked is the won flag of its trophy data (1 won).
    void LoadMonthData(int year, int month112, int unlocked, int stars);
    static int CellOf(int month112) { return month112 % CELLS; }

    // Set in the scene, one per cell.
    std::array<engine::Handle<engine::Object>, CELLS> months;
    std::array<engine::Handle<engine::Image>, CELLS> trophyImage;
    std::array<engine::Handle<engine::Button>, CELLS> trophyButton;
    std::array<engine::Handle<engine::Text>, CELLS> nameText;
    std::array<engine::Handle<engine::Text>, CELLS> starsText;
    std::array<engine::Handle<engine::Image>, CELLS> starsImage;
    engine::Sprite starSprite;
    // The engine draws no materials, and a packaged picture has no pixels to grey: a month not won (and a
    // star of none) takes this tint over its picture.
    engine::Color lockedMaterial{0.55f, 0.55f, 0.58f, 0.85f};
};
