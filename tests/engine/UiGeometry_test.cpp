// Rect transforms, canvas scaling, size-change notices and layouts: world rectangles through anchors,
// pivots, scale and rotation; the canvas on screens that are not the reference; groups placing children.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::Canvas;
using engine::CanvasScaler;
using engine::Object;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

Object* MakeCanvas(float match = 0.0f) {
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(match);
    canvas->AddComponent<Canvas>();
    return canvas;
}

// A child rectangle at (x, y) from its parent's bottom left corner, pivot at its own bottom left.
RectTransform* Box(Object* parent, const std::string& name, float x, float y, float w, float h) {
    auto* rt = parent->CreateChild(name)->AddComponent<RectTransform>();
    rt->SetAnchors(Vector2(0, 0), Vector2(0, 0));
    rt->SetPivot(Vector2(0, 0));
    rt->SetAnchoredPosition(Vector2(x, y));
    rt->SetSizeDelta(Vector2(w, h));
    return rt;
}

void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

class Resized : public engine::Component, public engine::RectTransformListener {
  public:
    int notices = 0;
    void OnRectTransformDimensionsChange() override { ++notices; }
};

TEST(UiGeometry, WorldRectFollowsAnchorsPivotScaleAndRotationThroughTheParentChain) {
    engine::Headless app;
    Object* canvas = MakeCanvas();
    // The panel stretches over the canvas less 50 at the sides and 100 at top and bottom.
    auto* panel = canvas->CreateChild("Panel")->AddComponent<RectTransform>();
    panel->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    panel->SetSizeDelta(Vector2(-100, -200));
    ExpectRectNear(panel->WorldRect(), Rect(50, 100, 980, 1720));

    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
        float scale;
        float rotation;
        Rect expected;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, 1, 0, {490, 910, 100, 100}},
        {"offset from the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -40},
         {100, 100},
         1,
         0,
         {520, 870, 100, 100}},
        {"lower half stretched",
         {0, 0},
         {1, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {-20, 0},
         1,
         0,
         {60, 100, 960, 860}},
        {"top left, scaled about its pivot",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -20},
         {200, 100},
         2,
         0,
         {60, 1600, 400, 200}},
        {"turned a quarter about its pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 50},
         1,
         90,
         {490, 960, 50, 100}},
        {"pivot at the right edge", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 60}, 1, 0, {985, 105, 40, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = panel->GetObject()->CreateChild(c.name)->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.position);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetLocalScale(Vector3(c.scale, c.scale, 1));
        rt->SetLocalRotationZ(c.rotation);
        ExpectRectNear(rt->WorldRect(), c.expected);
        // A point just inside the rectangle counts, one just outside does not (rotation included).
        const Rect r = c.expected;
        EXPECT_TRUE(rt->ContainsWorldPoint(Vector2(r.x + 1, r.y + 1)));
        EXPECT_FALSE(rt->ContainsWorldPoint(Vector2(r.x - 1, r.y + 1)));
    }

    // Corners come bottom left, top left, top right, bottom right; setting the world position moves the
    // pivot.
    auto* box = Box(panel->GetObject(), "Box", 0, 0, 10, 20);
    const auto corners = box->GetWorldCorners();
    EXPECT_EQ(corners[0], Vector3(50, 100, 0));
    EXPECT_EQ(corners[1], Vector3(50, 120, 0));
    EXPECT_EQ(corners[2], Vector3(60, 120, 0));
    EXPECT_EQ(corners[3], Vector3(60, 100, 0));
    box->SetPosition(Vector2(500, 600));
    EXPECT_EQ(box->AnchoredPosition(), Vector2(450, 500));
}

TEST(UiGeometry, CanvasScalesToScreensOtherThanTheReference) {
    struct Case {
        int width, height;
        float match;
        float scale;
    };
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},
        {720, 1280, 0.0f, 2.0f / 3.0f},
        {720, 1280, 1.0f, 2.0f / 3.0f},
        {1080, 2400, 0.0f, 1.0f},
        {1080, 2400, 1.0f, 1.25f},
        {1080, 2400, 0.5f, std::sqrt(1.25f)},
        {1440, 1920, 0.5f, std::sqrt(4.0f / 3.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " +
                     std::to_string(c.match));
        engine::Headless app;
        engine::Screen::SetSize(c.width, c.height);
        Object* canvas = MakeCanvas(c.match);
        auto* root = canvas->GetComponent<RectTransform>();
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(root->Width(), c.width / c.scale, 1e-2f);
        EXPECT_NEAR(root->Height(), c.height / c.scale, 1e-2f);
        // The canvas covers the screen whatever the scale, and a 100-unit corner button scales with it.
        ExpectRectNear(root->WorldRect(),
                       Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
        auto* button = canvas->CreateChild("CornerButton")->AddComponent<RectTransform>();
        button->SetAnchors(Vector2(1, 1), Vector2(1, 1));
        button->SetPivot(Vector2(1, 1));
        button->SetSizeDelta(Vector2(100, 100));
        const Rect r = button->WorldRect();
        EXPECT_NEAR(r.x + r.width, static_cast<float>(c.width), 1e-2f);
        EXPECT_NEAR(r.width, 100 * c.scale, 1e-3f);
    }

    // A screen change reaches the canvas in the next frame.
    engine::Headless app;
    Object* canvas = MakeCanvas(1.0f);
    engine::Screen::SetSize(720, 1280);
    app.Step(1);
    EXPECT_NEAR(canvas->GetComponent<RectTransform>()->Height(), 1920.0f, 1e-2f);
}

TEST(UiGeometry, SizeChangesAreToldToTheObjectAndToStretchedChildren) {
    engine::Headless app;
    Object* canvas = MakeCanvas();
    RectTransform* parent = Box(canvas, "Parent", 0, 0, 400, 400);
    auto* parentListener = parent->GetObject()->AddComponent<Resized>();
    auto* stretched = parent->GetObject()->CreateChild("Stretched")->AddComponent<RectTransform>();
    stretched->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    stretched->SetSizeDelta(Vector2(0, 0));
    auto* stretchedListener = stretched->GetObject()->AddComponent<Resized>();
    RectTransform* fixed = Box(parent->GetObject(), "Fixed", 0, 0, 50, 50);
    auto* fixedListener = fixed->GetObject()->AddComponent<Resized>();

    parent->SetSizeDelta(Vector2(300, 400));
    EXPECT_EQ(parentListener->notices, 1);
    EXPECT_EQ(stretchedListener->notices, 1);
    EXPECT_EQ(fixedListener->notices, 0);
    parent->SetSizeDelta(Vector2(300, 400));  // The same size again: no notice.
    parent->SetAnchoredPosition(Vector2(10, 10));
    EXPECT_EQ(parentListener->notices, 1);

    // A new parent of another size is seen by the UI frame pass.
    RectTransform* wide = Box(canvas, "Wide", 0, 0, 900, 100);
    stretched->GetObject()->SetParent(wide->GetObject());
    app.Step(1);
    EXPECT_EQ(stretchedListener->notices, 2);
    EXPECT_EQ(stretched->Size(), Vector2(900, 100));
}

// Rectangles and world maps are kept between changes: each change below must reach a grandchild's
// world rectangle read just before it.
TEST(UiGeometry, KeptRectanglesFollowEveryChangeUpTheChain) {
    engine::Headless app;
    Object* canvas = MakeCanvas();
    RectTransform* outer = Box(canvas, "Outer", 100, 100, 400, 400);
    auto* inner = outer->GetObject()->CreateChild("Inner")->AddComponent<RectTransform>();
    inner->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    inner->SetPivot(Vector2(0, 0));
    inner->SetSizeDelta(Vector2(0, 0));
    RectTransform* leaf = Box(inner->GetObject(), "Leaf", 10, 10, 20, 20);
    auto* stretchedLeaf = inner->GetObject()->CreateChild("Stretched")->AddComponent<RectTransform>();
    stretchedLeaf->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    stretchedLeaf->SetPivot(Vector2(0, 0));
    stretchedLeaf->SetSizeDelta(Vector2(0, 0));
    ExpectRectNear(leaf->WorldRect(), Rect(110, 110, 20, 20));
    ExpectRectNear(stretchedLeaf->WorldRect(), Rect(100, 100, 400, 400));

    outer->SetAnchoredPosition(Vector2(200, 100));
    ExpectRectNear(leaf->WorldRect(), Rect(210, 110, 20, 20));
    outer->SetSizeDelta(Vector2(300, 200));
    ExpectRectNear(stretchedLeaf->WorldRect(), Rect(200, 100, 300, 200));
    outer->SetLocalScale(Vector3(2, 2, 1));
    ExpectRectNear(leaf->WorldRect(), Rect(220, 120, 40, 40));
    outer->SetLocalScale(Vector3(1, 1, 1));
    outer->SetPivot(Vector2(1, 1));  // The rectangle moves around the new pivot.
    ExpectRectNear(stretchedLeaf->WorldRect(), Rect(-100, -100, 300, 200));
    outer->SetPivot(Vector2(0, 0));
    inner->SetLocalPosition(Vector2(5, 5));
    ExpectRectNear(leaf->WorldRect(), Rect(215, 115, 20, 20));

    // Moves in the tree: to another parent, and a parent gaining or losing its rectangle.
    RectTransform* other = Box(canvas, "Other", 600, 600, 50, 50);
    inner->GetObject()->SetParent(other->GetObject());
    ExpectRectNear(stretchedLeaf->WorldRect(), Rect(605, 605, 50, 50));
    Object* bare = canvas->CreateChild("Bare");
    inner->GetObject()->SetParent(bare);
    EXPECT_EQ(stretchedLeaf->Size(), Vector2(0, 0));  // No rectangle above: a zero one.
    auto* bareRect = bare->AddComponent<RectTransform>();
    EXPECT_EQ(stretchedLeaf->Size(), Vector2(100, 100));  // The new rectangle's own size.
    engine::Destroy(bareRect);
    EXPECT_EQ(stretchedLeaf->Size(), Vector2(0, 0));
}

// The root canvases the hit test and the UI pass work on: a canvas below an enabled one is nested, one below
// a disabled canvas or a plain object is a root, an inactive one is left out; bottom first by sorting order,
// then tree order.
TEST(UiGeometry, RootCanvasesAreTheTopEnabledOnesInSortingThenTreeOrder) {
    engine::Headless app;
    Object* first = MakeCanvas();
    first->SetName("First");
    first->GetComponent<Canvas>()->SetSortingOrder(5);
    Object* nested = first->CreateChild("Nested");
    nested->AddComponent<Canvas>();
    Object* underNested = nested->CreateChild("Panel")->CreateChild("Deeper");
    underNested->AddComponent<Canvas>();
    Object* off = Object::Create("Off");
    off->AddComponent<Canvas>()->SetEnabled(false);
    Object* belowOff = off->CreateChild("BelowOff");
    belowOff->AddComponent<Canvas>();
    Object* plain = Object::Create("Plain");
    Object* belowPlain = plain->CreateChild("BelowPlain");
    belowPlain->AddComponent<Canvas>()->SetSortingOrder(5);
    Object* hidden = Object::Create("Hidden");
    hidden->AddComponent<Canvas>();
    hidden->SetActive(false);
    Object* low = MakeCanvas();
    low->SetName("Low");
    low->GetComponent<Canvas>()->SetSortingOrder(-1);

    std::vector<std::string> names;
    for (Canvas* c : Canvas::RootCanvases())
        names.push_back(c->GetObject()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Low", "BelowOff", "First", "BelowPlain"}));
    EXPECT_FALSE(nested->GetComponent<Canvas>()->IsRootCanvas());
    EXPECT_FALSE(underNested->GetComponent<Canvas>()->IsRootCanvas());

    first->GetComponent<Canvas>()->SetEnabled(false);  // Its nested canvas comes up as a root.
    names.clear();
    for (Canvas* c : Canvas::RootCanvases())
        names.push_back(c->GetObject()->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Low", "Nested", "BelowOff", "BelowPlain"}));
}

TEST(UiGeometry, LayoutGroupsPlaceAndSizeTheirActiveChildren) {
    engine::Headless app;
    Object* canvas = MakeCanvas();

    // A vertical list with padding and spacing, sized to its items; the inactive item takes no place.
    RectTransform* list = Box(canvas, "List", 100, 1000, 300, 10);
    auto* vertical = list->GetObject()->AddComponent<engine::VerticalLayoutGroup>();
    vertical->SetPadding({10, 10, 20, 20});
    vertical->SetSpacing(5);
    vertical->SetChildAlignment(engine::TextAnchor::UpperCenter);
    list->GetObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    RectTransform* first = Box(list->GetObject(), "First", 0, 0, 100, 30);
    Box(list->GetObject(), "Hidden", 0, 0, 100, 40)->GetObject()->SetActive(false);
    RectTransform* last = Box(list->GetObject(), "Last", 0, 0, 200, 50);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    EXPECT_EQ(list->Height(), 125.0f);  // 20 + 30 + 5 + 50 + 20.
    ExpectRectNear(list->WorldRect(), Rect(100, 1000, 300, 125));
    ExpectRectNear(first->WorldRect(), Rect(200, 1075, 100, 30));  // Centred; 20 below the top.
    ExpectRectNear(last->WorldRect(), Rect(150, 1020, 200, 50));

    // An item added later is placed by the next frame's UI pass, and the list grows.
    RectTransform* added = Box(list->GetObject(), "Added", 0, 0, 100, 10);
    app.Step(1);
    EXPECT_EQ(list->Height(), 140.0f);
    ExpectRectNear(added->WorldRect(), Rect(200, 1020, 100, 10));

    // A row whose controlled, force-expanded children share its width and fill its height.
    RectTransform* row = Box(canvas, "Row", 0, 0, 320, 60);
    auto* horizontal = row->GetObject()->AddComponent<engine::HorizontalLayoutGroup>();
    horizontal->SetPadding({10, 10, 5, 5});
    horizontal->SetSpacing(10);
    horizontal->SetChildControlSize(true, true);
    horizontal->SetChildForceExpand(true, true);
    RectTransform* a = Box(row->GetObject(), "A", 0, 0, 40, 10);
    RectTransform* b = Box(row->GetObject(), "B", 0, 0, 80, 10);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    ExpectRectNear(a->WorldRect(), Rect(10, 5, 125, 50));  // 40 + half of the 170 left over.
    ExpectRectNear(b->WorldRect(), Rect(145, 5, 165, 50));

    // A grid of three fixed columns filled row by row from the lower right corner.
    RectTransform* gridRect = Box(canvas, "Grid", 0, 0, 400, 400);
    auto* grid = gridRect->GetObject()->AddComponent<engine::GridLayoutGroup>();
    grid->SetPadding({10, 0, 10, 0});
    grid->SetCellSize(Vector2(100, 100));
    grid->SetSpacing(Vector2(5, 5));
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    RectTransform* cells[7];
    for (int i = 0; i < 7; ++i)
        cells[i] = Box(gridRect->GetObject(), "Cell" + std::to_string(i), 0, 0, 1, 1);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(gridRect);
    ExpectRectNear(cells[4]->WorldRect(), Rect(115, 185, 100, 100));  // Column 1, row 1.
    ExpectRectNear(cells[6]->WorldRect(), Rect(10, 80, 100, 100));    // Column 0, row 2.
    EXPECT_EQ(grid->PreferredSize(), Vector2(320, 320));
    grid->SetStartCorner(engine::GridLayoutGroup::Corner::LowerRight);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(gridRect);
    ExpectRectNear(cells[0]->WorldRect(), Rect(220, 80, 100, 100));
}

TEST(UiGeometry, FlexibleGridFitsColumnsToItsWidthWhateverTheCellSize) {
    struct Case {
        float cellWidth;
        int rowsOfFour;  // Rows the four cells take in a 320-wide grid.
    };
    // A cell far narrower than a pixel puts every cell on one row (the count once ran past int).
    const Case cases[] = {{100.0f, 2}, {1e-9f, 1}, {1000.0f, 4}};
    for (const Case& c : cases) {
        engine::Headless app;
        Object* canvas = MakeCanvas();
        RectTransform* gridRect = Box(canvas, "Grid", 0, 0, 320, 400);
        auto* grid = gridRect->GetObject()->AddComponent<engine::GridLayoutGroup>();
        grid->SetCellSize(Vector2(c.cellWidth, 100));
        grid->SetConstraint(engine::GridLayoutGroup::Constraint::Flexible);
        std::vector<RectTransform*> cells;
        for (int i = 0; i < 4; ++i)
            cells.push_back(Box(gridRect->GetObject(), "Cell" + std::to_string(i), 0, 0, 1, 1));
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(gridRect);
        const float top = cells[0]->WorldRect().y;
        const float bottom = cells[3]->WorldRect().y;
        EXPECT_NEAR(top - bottom, 100.0f * static_cast<float>(c.rowsOfFour - 1), 1e-3f) << c.cellWidth;
    }
}

}  // namespace
