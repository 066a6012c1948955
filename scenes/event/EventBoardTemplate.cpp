// The event scene's board: the event's postcard with the level grid over it, and under it the player's own
// row, the number of participants and the button that opens the leaderboard.
#include "challenges/EventGrid_Layout.h"
#include "challenges/EventScene.h"
#include "engine/Handle.h"
#include "online/WebImageHelper.h"
#include "platform/Localization.h"
#include "scenes/event/EventTemplates.h"

namespace scenes {

namespace L = event_layout;

// Builds the lower part of the event screen and stores in the scene what it later fills or
// switches. The postcard holds both the downloaded picture and, as its child, the level grid, so
// the two share one square. The grid receives templates, not tiles, and creates its cells from
// them. Clicks go back to the scene through a handle, since the callbacks outlive the scene
// reference passed in here.
void BuildEventBoard(engine::UiNode& canvas, EventScene& scene) {
    const engine::Handle<EventScene> handle(&scene);
    canvas.Child("Board", [&](engine::UiNode& board) {
        // Leaves kBoardTop = 260 + 250 + 30 = 540 units free above. On the 1920 reference height
        // that gives 1380, exactly the postcard's 960 plus the 420 of the bottom part; moving the
        // centre down by half of 540 puts all the free space at the top.
        board.Stretch().Size(0, -(L::kBoardTop)).At(0, -L::kBoardTop / 2);
        scene.boardContainer = board.Get();
        // The card under the postcard, so that the grid's area shows while the picture loads or is missing.
        board.Child("PostcardFrame")
            .Anchor({0.5f, 1})
            .Pivot({0.5f, 1})
            .At(0, 16)
            .Size(L::kBoardSide + 32, L::kBoardSide + 32)
            .Image(theme::kPanelSprite, L::kBoardFrame)
            .Sliced()
            .NoRaycast();
        // Created after the frame, so it is drawn over it. The frame is 32 larger and raised by
        // 16, which shows a border of 16 on every side.
        engine::UiNode postcard = board.Child("Postcard");
        postcard.Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size(L::kBoardSide, L::kBoardSide);
        postcard.Image(L::kPostcard).NoRaycast();
        auto* picture = postcard.Add<WebImageHelper>();
        picture->selectedFolder = WebImageHelper::Folders::EVENTS;
        // The helper's target is the image on its own node, so that image has to be added first.
        picture->DestinationImage = postcard.Get<engine::Image>();
        scene.postcardWebImageHelper = picture;
        engine::UiNode grid = postcard.Child("Grid");
        grid.Stretch();
        auto* layout = grid.Add<EventGrid_Layout>();
        // The number in each field name is the cell type and must match the argument, which also
        // selects the tile's CellType.
        layout->baseGridCell_11 = EventGridCellTemplate(11);
        layout->baseGridCell_12 = EventGridCellTemplate(12);
        layout->baseGridCell_21 = EventGridCellTemplate(21);
        scene.eventGridLayout = layout;

        engine::UiNode bottom = board.Child("Bottom");
        bottom.Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(0, L::kBottomHeight);
        engine::UiNode rowSlot = bottom.Child("PlayerRow");
        // Half the row's height plus 20 puts its upper edge 20 units below the top of the bottom
        // part.
        rowSlot.Anchor({0.5f, 1}).At(0, -L::kRowHeight / 2 - 20).Size(L::kRowWidth, L::kRowHeight);
        scene.rowPlayer = BuildRowLeaderboard(rowSlot);
        if (RowLeaderboardMgr* row = scene.rowPlayer.Get()) {
            row->SetOnRowClick([handle] {
                if (EventScene* s = handle.Get())
                    s->OpenLocalProfilePanel();
            });
        }
        engine::UiNode total = bottom.Child("TotalPlayers");
        total.Anchor({0.5f, 1}).At(0, -L::kRowHeight - 70).Size(L::kRowWidth, 60);
        scene.totalPlayersText =
            total.Text("", L::kFontSmall, theme::kInkSoft).NoRaycast().Get<engine::Text>();
        scene.themedTexts.push_back(scene.totalPlayersText);
        engine::UiNode zoom = bottom.Child("ZoomIn");
        zoom.Anchor({0.5f, 0})
            .At(0, 30 + theme::kButtonHeight / 2)
            .Size(L::kZoomWidth, theme::kButtonHeight)
            .Image(theme::kButtonSprite, theme::kAccent)
            .Sliced()
            .Button([handle] {
                // The argument gives the direction: false leads to the leaderboard, and the button
                // in that view passes true to return.
                if (EventScene* s = handle.Get())
                    s->ButtonZoom(false);
            })
            .Active(false);
        zoom.Child("Label")
            .Stretch()
            .Text(platform::Localization::Translate("Events/leaderboard", "Leaderboard"), L::kFontButton,
                  theme::kAccentText)
            .NoRaycast();
        // The button was built inactive; the scene keeps its object so that it can show it.
        scene.zoomIn = zoom.Get();
    });
}

}  // namespace scenes
