// The event level grid over its twelve shapes: where each kind of tile sits and how big it is, and the
// status of each tile from the player's record (won and hidden, rejected and half transparent, the next
// one tappable, the rest shown but idle); the stored size builds the grid on its first frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "challenges/EventGridCell_Layout.h"
#include "challenges/EventGrid_Layout.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/event/EventTemplates.h"
#include "tests/challenges/EventTestSupport.h"

namespace {

using Id = EventMgr::EventId;
using Grid = EventMgr::EventGridType;
using Status = EventGridCell_Layout::CellStatus;

// Divides evenly by the bases 3, 4 and 5, into 300, 225 and 180, so positions and sizes can be
// compared exactly as floats.
constexpr float kSide = 900.0f;

// One tile of a shape: its level, its first place (column, row) and its span in places.
struct Tile {
    int level;
    int column;
    int row;
    int width;
    int height;
};
// The base is the number of places along one side, while levels counts tiles. The two differ where
// tiles span two places, and the listed tiles are samples that need not cover the whole shape.
struct ShapeCase {
    Grid grid;
    Id event;  // An event drawn on this shape.
    int base;
    int levels;
    std::vector<Tile> tiles;
};

// LOVE is listed in full: four double tiles and one single cover 4 * 2 + 1 = 9 places with five
// levels. Each row uses a different event, which also keeps the generated test names apart.
const std::vector<ShapeCase> kShapes = {
    {Grid::_3x3A, Id::MEDIEVAL, 3, 9, {{9, 1, 1, 1, 1}, {5, 2, 2, 1, 1}, {8, 0, 1, 1, 1}}},
    {Grid::_3x3B, Id::EARTH, 3, 9, {{8, 1, 0, 1, 1}, {3, 0, 2, 1, 1}}},
    {Grid::_3x3C,
     Id::LOVE,
     3,
     5,
     {{1, 0, 0, 2, 1}, {2, 2, 0, 1, 2}, {4, 0, 1, 1, 2}, {5, 1, 1, 1, 1}, {3, 1, 2, 2, 1}}},
    {Grid::_4x4A, Id::DRAGON, 4, 16, {{16, 1, 2, 1, 1}, {7, 3, 3, 1, 1}}},
    {Grid::_4x4B, Id::MASTER, 4, 16, {{1, 0, 3, 1, 1}, {16, 3, 3, 1, 1}}},
    {Grid::_4x4C, Id::CIRCUS, 4, 12, {{9, 0, 0, 1, 2}, {11, 2, 2, 1, 2}, {4, 1, 3, 1, 1}}},
    {Grid::_5x5A, Id::LUNAR_NEW_YEAR, 5, 25, {{25, 2, 2, 1, 1}, {9, 4, 4, 1, 1}}},
    {Grid::_5x5B,
     Id::SPORTS,
     5,
     21,
     {{17, 1, 1, 2, 1}, {20, 3, 1, 1, 2}, {18, 1, 2, 1, 2}, {19, 2, 3, 2, 1}}},
    {Grid::_5x5C, Id::PETS, 5, 13, {{7, 2, 0, 2, 1}, {13, 2, 2, 1, 1}, {6, 0, 3, 1, 2}, {9, 1, 4, 2, 1}}},
    {Grid::_5x5D, Id::SPRING, 5, 15, {{1, 0, 0, 2, 1}, {4, 0, 1, 1, 1}, {5, 1, 1, 2, 1}, {15, 4, 4, 1, 1}}},
    {Grid::_5x5E, Id::SUMMER, 5, 15, {{2, 1, 0, 1, 1}, {13, 1, 1, 1, 2}, {11, 0, 2, 1, 2}, {6, 0, 4, 1, 1}}},
    {Grid::_5x5F, Id::ZODIAC, 5, 25, {{25, 2, 2, 1, 1}, {16, 0, 3, 1, 1}}},
};

// Runs once for each row of kShapes, with its own scene and a handle to the grid that Build
// creates.
struct EventGridTest : pexla_test::EventFixture, ::testing::WithParamInterface<ShapeCase> {
    engine::Headless app{0.05};
    engine::Handle<EventGrid_Layout> grid;

    // The event of the case, a day after its start, as the shared calendar.
    static void UseEvent(Id id) {
        // The start of an event is worked out from the calendar, so a probe record is built first
        // to read it. The time used is that start plus 3600000 ms, one hour, which makes the event
        // active.
        const EventMgr probe(id, pexla_test::EventUtc(2026, 1, 1, 12));
        Tavrin::SetServerTime(probe.calStartDate + 3600000);
        // The shared record is replaced after the server time is set, because setting it refreshes
        // that record and may choose another event by date. The assertion below confirms that the
        // event of the case is in place.
        EventMgr::_instance = std::make_unique<EventMgr>(id, probe.calStartDate + 3600000);
        ASSERT_EQ(EventMgr::Instance()->GetId(), id);
    }
    // Turns a tile number into the full level id used by the player's record. For LOVE in 2026,
    // tile 1 is 20260400 + 1. The grid's own map is keyed by the plain number.
    static int Level(int n) { return EventMgr::Instance()->GetLevelBase() + n; }

    // Lays out a square area and hands the layout its three tile templates. The tiles themselves
    // appear when the test steps the frames, so the templates must be set before that.
    void Build() {
        engine::UiNode::Canvas(nullptr, "Canvas").Children([&](engine::UiNode& canvas) {
            engine::UiNode area = canvas.Child("Grid");
            area.Size(kSide, kSide);
            auto* layout = area.Add<EventGrid_Layout>();
            layout->baseGridCell_11 = scenes::EventGridCellTemplate(11);
            layout->baseGridCell_12 = scenes::EventGridCellTemplate(12);
            layout->baseGridCell_21 = scenes::EventGridCellTemplate(21);
            grid = layout;
        });
    }
    // Gives null for a number the grid does not hold, so the test can fail with the level's name
    // instead of an exception from the map.
    EventGridCell_Layout* Cell(int level) const {
        const auto& cells = grid->Cells();
        const auto found = cells.find(level);
        return found == cells.end() ? nullptr : found->second.Get();
    }
};

}  // namespace

TEST_P(EventGridTest, EachTileSitsAtItsFirstPlaceWithItsSpanAndTheRecordSetsItsStatus) {
    const ShapeCase& shape = GetParam();
    UseEvent(shape.event);
    ASSERT_EQ(EventMgr::Instance()->GetGridType(), shape.grid);
    ASSERT_EQ(EventMgr::Instance()->GetTotalLevels(), shape.levels);
    // Level 1 won, level 2 won but its score rejected: level 3 is next.
    UserEventData* record = UserEventData::Instance();
    record->AddLevelFinished(Level(1), 900, 3, 2);
    record->AddLevelFinished(Level(2), 0, 2, 4);
    // The record is complete before the grid is built, since the tiles take their status from it.
    record->SaveEventData();
    Build();
    app.Step(2);
    ASSERT_TRUE(grid->IsGridInited());
    EXPECT_EQ(grid->SmallestSide(), kSide);
    EXPECT_EQ(grid->Cells().size(), static_cast<std::size_t>(shape.levels));
    const float u = kSide / static_cast<float>(shape.base);
    for (const Tile& tile : shape.tiles) {
        SCOPED_TRACE("level " + std::to_string(tile.level));
        EventGridCell_Layout* cell = Cell(tile.level);
        ASSERT_NE(cell, nullptr);
        const auto* rect = cell->GetObject()->GetComponent<engine::RectTransform>();
        // Places are counted from the top left while y grows upwards, hence the negative row.
        // LOVE's tile 3, at column 1 and row 2, sits at (300, -600) and measures 600 by 300.
        EXPECT_EQ(rect->AnchoredPosition(), (engine::Vector2{u * tile.column, -u * tile.row}));
        EXPECT_EQ(rect->SizeDelta(), (engine::Vector2{u * tile.width, u * tile.height}));
        // The type reads as rows then columns: 12 is one row high and two places wide, 21 is two
        // rows high and one wide.
        const int type = tile.width == 2 ? 12 : tile.height == 2 ? 21 : 11;
        EXPECT_EQ(static_cast<int>(cell->Type()), type);
    }
    // Positions were checked on samples; the status is checked on all tiles, so an idle tile that
    // wrongly became tappable would show up.
    for (const auto& [level, handle] : grid->Cells()) {
        SCOPED_TRACE("level " + std::to_string(level));
        EventGridCell_Layout* cell = handle.Get();
        ASSERT_NE(cell, nullptr);
        const Status expected = level == 1   ? Status::HIDDEN
                                : level == 2 ? Status::REPLAYABLE
                                : level == 3 ? Status::SELECTED
                                             : Status::VISIBLE;
        EXPECT_EQ(cell->Status(), expected);
        EXPECT_EQ(cell->GetObject()->ActiveSelf(), expected != Status::HIDDEN);
        // A hidden tile is switched off as a whole, so its button and colours are not compared.
        if (expected == Status::HIDDEN)
            continue;
        // Both the next level and the rejected one can be tapped; the idle tiles are drawn at full
        // strength but do not respond.
        EXPECT_EQ(cell->button->Interactable(), expected != Status::VISIBLE);
        const float alpha = expected == Status::REPLAYABLE ? 0.5f : 1.0f;
        // The alpha has to reach each graphic under the tile; fading the background alone would
        // leave the other parts opaque.
        for (const engine::Graphic* graphic :
             cell->GetObject()->GetComponentsInChildren<engine::Graphic>(true))
            EXPECT_EQ(graphic->GetColor().a, alpha);
    }
}

// The event's name becomes the suffix of the test name, so a failing shape can be recognised and
// run by itself.
INSTANTIATE_TEST_SUITE_P(TwelveShapes, EventGridTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             return std::string(EventMgr::GetIdName(info.param.event));
                         });

namespace {

struct EventGridSizingTest : pexla_test::EventFixture {
    engine::Headless app{0.05};
};

}  // namespace

TEST_F(EventGridSizingTest, AStoredSizeBuildsOnTheFirstFrameAndADifferentMeasureRebuildsOnce) {
    // The stored 600 differs from the real 900 on purpose: a grid left at the stored size would
    // have tiles 200 wide instead of 300.
    TavrinPrefs::SetFloat(EventGrid_Layout::SP_GRID_SMALLEST_SIDE, 600.0f, true);
    EventGrid_Layout* layout = nullptr;
    engine::UiNode::Canvas(nullptr, "Canvas").Children([&](engine::UiNode& canvas) {
        engine::UiNode area = canvas.Child("Grid");
        // The height is 200 more than the width, so the smallest side is the width and the grid
        // stays square inside a taller area.
        area.Size(kSide, kSide + 200);
        layout = area.Add<EventGrid_Layout>();
        layout->baseGridCell_11 = scenes::EventGridCellTemplate(11);
        layout->baseGridCell_12 = scenes::EventGridCellTemplate(12);
        layout->baseGridCell_21 = scenes::EventGridCellTemplate(21);
    });
    const engine::Handle<EventGrid_Layout> handle(layout);
    app.Step(1);
    ASSERT_TRUE(handle->IsGridInited());
    // LOVE 2026 is a 3 x 3 grid: the first tile's width is a third of the side it was built with.
    EXPECT_EQ(handle->SmallestSide(), kSide);
    // The measured side replaces the stored one, so the next opening can start from the right
    // size.
    EXPECT_EQ(TavrinPrefs::GetFloat(EventGrid_Layout::SP_GRID_SMALLEST_SIDE, 0), kSide);
    app.Step(1);
    // Tile 5 is LOVE's single centre tile, so its width is one place, 900 / 3 = 300; any other
    // tile of this shape spans two places in one direction.
    const auto* first = handle->Cells().at(5).Get()->GetObject()->GetComponent<engine::RectTransform>();
    EXPECT_EQ(first->SizeDelta().x, kSide / 3);
}

TEST_F(EventGridSizingTest, WithoutASizeNothingIsBuiltAndAllWonHidesEveryTile) {
    // All five LOVE levels are won with three stars, which leaves no level to select.
    for (int n = 1; n <= 5; ++n)
        UserEventData::Instance()->AddLevelFinished(pexla_test::LoveLevel(n), 500, 3, 1);
    UserEventData::Instance()->SaveEventData();
    EventGrid_Layout* layout = nullptr;
    engine::UiNode::Canvas(nullptr, "Canvas").Children([&](engine::UiNode& canvas) {
        engine::UiNode area = canvas.Child("Grid");
        // An area without a size gives no side to divide, so the grid has to wait instead of
        // building tiles of size zero.
        area.Size(0, 0);
        layout = area.Add<EventGrid_Layout>();
        layout->baseGridCell_11 = scenes::EventGridCellTemplate(11);
        layout->baseGridCell_12 = scenes::EventGridCellTemplate(12);
        layout->baseGridCell_21 = scenes::EventGridCellTemplate(21);
    });
    const engine::Handle<EventGrid_Layout> handle(layout);
    app.Step(2);
    EXPECT_FALSE(handle->IsGridInited());
    // A refresh that comes before the grid exists must leave it empty and not build it early.
    handle->RefreshGrid();
    EXPECT_TRUE(handle->Cells().empty());
    // Once the area gets a size, the following frames build the grid without any further call from
    // outside.
    handle->GetObject()->GetComponent<engine::RectTransform>()->SetSizeDelta({kSide, kSide});
    app.Step(2);
    // The five tiles exist although all are won: winning a level switches its tile off and does
    // not remove it from the map.
    ASSERT_EQ(handle->Cells().size(), 5u);
    for (const auto& [level, cell] : handle->Cells())
        EXPECT_FALSE(cell->GetObject()->ActiveSelf()) << level;
}
