// The board's template: the square area, the panel behind the cells, the controller with its arrow keys, and
// its screen locker.
#include "board/Board_Keys.h"
#include "board/Grid_Layout.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "widgets/SquareFitter.h"

namespace gameplay_templates {

namespace layout = gameplay_layout;
using engine::UiNode;

engine::Object* BuildBoard(engine::Object* parent) {
    UiNode area(parent, "BoardArea");
    area.Top(layout::kBoardTop, layout::kBoardHeight);
    UiNode square = area.Child("Square");
    square.Size(layout::kBoardHeight, layout::kBoardHeight);
    square.Add<SquareFitter>();

    UiNode panel = square.Child("BackgroundPanel");
    panel.Stretch().Image(layout::kBoardBackground).NoRaycast();

    UiNode board = square.Child("Grid");
    board.Stretch();
    auto* grid = board.Add<Grid_Layout>();
    board.Add<Board_Keys>();  // A desktop's arrow keys move the selection.
    grid->cellGap = layout::kCellGap;
    grid->regionGap = layout::kRegionGap;
    grid->baseGridCell = engine::Resources::LoadTemplate(kGridCellPath);
    grid->hintEffectLight = engine::Resources::LoadTemplate(kHintLightPath);
    grid->hintEffectStars = engine::Resources::LoadTemplate(kHintStarsPath);
    grid->backgroundPanel = panel.Get<engine::Image>();
    grid->backgroundPanelColor = layout::kBoardBackground;

    UiNode locker = square.Child("ScreenLocker");
    locker.Stretch().Image(layout::kScreenLocker);
    grid->screenLocker = locker.Get();
    return area.Get();
}

}  // namespace gameplay_templates
