// What the window draws, read back from pixels: images in their colour, sprite, sliced border and fill;
// texts drawn, aligned, coloured, bold, wrapped and best fitted; canvas-group alpha, masks, scroll-view
// clipping, rotation and scale; a pop-up over a dimmed background; a text field's caret.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Headless.h"
#include "engine/render/ArtCatalog.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Resources.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGradient.h"
#include "engine/ui/UiMesh.h"
#include "tests/fixtures/ReportLog.h"
#include "tests/render/RenderSupport.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Object;
using engine::Text;
using pexla_test::Box;
using pexla_test::MakeCanvas;
using pexla_test::Node;
using pexla_test::Rgba;
using pexla_test::Shot;

// Builds small UI trees, paints them and reads the result back as pixels. SetUp gives each fixture
// test the art and an empty canvas; the test adds nodes in reference units, 1080 by 1920 with y
// running upward, and a child's position counts from its parent's bottom left corner. Paint draws
// the tree as it stands, so a change made afterwards shows only after another Paint. At and Count
// then read the picture, while questions of text width and line breaks go straight to the
// backend's Layout. The last test evaluates a gradient without drawing.
class Drawing : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ArtCatalog::Load(PEXLA_ART_DIR);
        canvas = MakeCanvas();
    }
    // Text starts white, so IsInk counts it against the black background; a test that needs
    // another colour or alignment sets it on the returned component.
    Text* Label(Object* parent, const std::string& text, float x, float y, float w, float h, int size = 80) {
        auto* t = Node(parent, "Label", x, y, w, h)->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(Color::White());
        return t;
    }
    // Members are built in this order and destroyed in reverse, so the engine is up before the
    // shot and outlives it. The canvas is made later, in SetUp.
    engine::Headless app;
    Shot shot;
    Object* canvas = nullptr;
};

// All three channels must pass 128, so white and light grey count while pure red (255, 0, 0) does
// not. The comparison is strict: white at half strength, 128, is not ink.
bool IsInk(const Rgba& p) {
    return p.r > 128 && p.g > 128 && p.b > 128;
}

TEST_F(Drawing, AnImageFillsItsRectangleInItsColourAndNothingElse) {
    Box(canvas, "Red", 100, 100, 400, 200, Color(1, 0, 0));
    Box(canvas, "Half", 600, 100, 400, 200, Color(0, 0, 1, 0.5f));
    // Two ways of not being drawn: here the whole object is inactive, below only the image
    // component is disabled. Both spots must stay black.
    auto* hidden = Box(canvas, "Hidden", 100, 1000, 400, 200, Color(0, 1, 0));
    hidden->GetObject()->SetActive(false);
    auto* off = Box(canvas, "Off", 600, 1000, 400, 200, Color(0, 1, 0));
    off->SetEnabled(false);
    shot.Paint();
    shot.Save("image_colours");
    EXPECT_TRUE(shot.At(300, 200).Near(255, 0, 0));
    EXPECT_TRUE(shot.At(110, 110).Near(255, 0, 0));
    EXPECT_TRUE(shot.At(90, 200).IsBlack());
    EXPECT_TRUE(shot.At(300, 320).IsBlack());
    EXPECT_TRUE(shot.At(800, 200).Near(0, 0, 128));  // Half blue over black.
    EXPECT_TRUE(shot.At(300, 1100).IsBlack());
    EXPECT_TRUE(shot.At(800, 1100).IsBlack());
}

// The squares overlap in steps along the diagonal: 100 to 500, 300 to 700 and 450 to 850. Point
// 400 lies in the first two and must show the later sibling; point 600 lies in the last two and
// must show the higher canvas.
TEST_F(Drawing, LaterSiblingsAndHigherCanvasesLieOnTop) {
    Box(canvas, "Under", 100, 100, 400, 400, Color(1, 0, 0));
    Box(canvas, "Over", 300, 300, 400, 400, Color(0, 1, 0));
    Object* popup = MakeCanvas("Popup", 5);
    Box(popup, "Top", 450, 450, 400, 400, Color(0, 0, 1));
    shot.Paint();
    EXPECT_TRUE(shot.At(200, 200).Near(255, 0, 0));
    EXPECT_TRUE(shot.At(400, 400).Near(0, 255, 0));
    EXPECT_TRUE(shot.At(600, 600).Near(0, 0, 255));
}

TEST_F(Drawing, SpritesDrawTheirPicturesAndAMissingOneAPlaceholderLoggedOnce) {
    pexla_test::ReportLog log;
    auto* star = Box(canvas, "Star", 100, 100, 256, 256, Color::White());
    star->SetSprite(engine::Resources::LoadSprite("Sprites/General/star"));
    ASSERT_FALSE(star->GetSprite().IsEmpty());
    auto* missing = Box(canvas, "Missing", 500, 100, 256, 256, Color::White());
    // A sprite with a name and a size but no picture behind it. The image is white, so a plain
    // white square would show that the placeholder was not drawn.
    missing->SetSprite(engine::Sprite::Create("Sprites/nowhere/thing", 64, 64));
    shot.Paint();
    // The second paint meets the missing picture again; a report made on each paint would bring
    // the count below to two.
    shot.Paint();
    shot.Save("sprites");
    const Rgba centre = shot.At(228, 220);
    EXPECT_TRUE(centre.Near(0xf9, 0xca, 0x24, 30)) << centre.r << "," << centre.g << "," << centre.b;
    EXPECT_TRUE(shot.At(104, 350).IsBlack());  // The star's points leave its corners empty.
    // The placeholder's checks: bright magenta and dark purple, nothing of the image's white.
    const int magenta = shot.Count(500, 100, 756, 356, [](const Rgba& p) { return p.Near(255, 0, 220, 30); });
    const int dark = shot.Count(500, 100, 756, 356, [](const Rgba& p) { return p.Near(40, 0, 40, 20); });
    EXPECT_GT(magenta, 1000);
    EXPECT_GT(dark, 1000);
    EXPECT_EQ(std::count_if(
                  log.lines.begin(), log.lines.end(),
                  [](const std::string& l) { return l.find("Sprites/nowhere/thing") != std::string::npos; }),
              1);
}

// Both panels have the same sprite and size, so only the image type differs. The points (124, 124)
// and (124, 624) each lie 24 units in from their panel's bottom left corner: sliced, that is
// already past the small curve; stretched, the curve has grown over it.
TEST_F(Drawing, ASlicedPanelKeepsItsCornersWhileItStretches) {
    auto* sliced = Box(canvas, "Sliced", 100, 100, 800, 300, Color::White());
    sliced->SetSprite(engine::Resources::LoadSprite("Sprites/panels/panel"));
    sliced->SetType(Image::Type::Sliced);
    auto* simple = Box(canvas, "Simple", 100, 600, 800, 300, Color::White());
    simple->SetSprite(engine::Resources::LoadSprite("Sprites/panels/panel"));
    shot.Paint();
    shot.Save("sliced");
    EXPECT_TRUE(shot.At(102, 102).IsBlack());  // The rounded corner.
    EXPECT_TRUE(IsInk(shot.At(124, 124)));     // Inside the corner's curve, which keeps its size.
    EXPECT_TRUE(IsInk(shot.At(500, 250)));
    EXPECT_TRUE(shot.At(124, 624).IsBlack());  // Stretched whole, the same point falls outside.
}

// The horizontal bar spans 100 to 500 and half of it ends at 300, so 150 is filled and 450 is not.
// The vertical one keeps its top quarter, 400 to 500, so 470 is filled and 300 is not.
TEST_F(Drawing, FilledImagesShowTheirAmountFromTheirOrigin) {
    auto* h = Box(canvas, "H", 100, 100, 400, 200, Color::White());
    h->SetType(Image::Type::Filled);
    h->SetFillMethod(Image::FillMethod::Horizontal);
    h->SetFillAmount(0.5f);
    auto* v = Box(canvas, "V", 600, 100, 200, 400, Color::White());
    v->SetType(Image::Type::Filled);
    v->SetFillMethod(Image::FillMethod::Vertical);
    v->SetFillOrigin(1);  // From the top.
    v->SetFillAmount(0.25f);
    // The centre is (300, 900). Of the three points read, (400, 1000) lies in the filled top right
    // quarter, (200, 1000) would fill if the sweep ran the other way, and (400, 800) if it went
    // past a quarter.
    auto* r = Box(canvas, "R", 100, 700, 400, 400, Color::White());
    r->SetType(Image::Type::Filled);
    r->SetFillMethod(Image::FillMethod::Radial360);
    r->SetFillOrigin(2);  // From the top, clockwise: the top right quarter first.
    r->SetFillAmount(0.25f);
    shot.Paint();
    shot.Save("filled");
    EXPECT_TRUE(IsInk(shot.At(150, 200)));
    EXPECT_TRUE(shot.At(450, 200).IsBlack());
    EXPECT_TRUE(IsInk(shot.At(700, 470)));
    EXPECT_TRUE(shot.At(700, 300).IsBlack());
    EXPECT_TRUE(IsInk(shot.At(400, 1000)));
    EXPECT_TRUE(shot.At(200, 1000).IsBlack());
    EXPECT_TRUE(shot.At(400, 800).IsBlack());
}

// Both rectangles run from 100 to 980, so 540 is their middle. The word is short enough to stay in
// one half, and the other half must hold no ink at all.
TEST_F(Drawing, TextIsDrawnInsideItsRectangleWhereItsAlignmentPutsIt) {
    Text* left = Label(canvas, "Sudoku", 100, 1500, 880, 150);
    left->SetAlignment(engine::TextAnchor::MiddleLeft);
    Text* right = Label(canvas, "Sudoku", 100, 1200, 880, 150);
    right->SetAlignment(engine::TextAnchor::MiddleRight);
    // An empty string has to pass through the paint as well.
    Label(canvas, "", 100, 900, 880, 150);
    shot.Paint();
    shot.Save("text_alignment");
    const int leftInk = shot.Count(100, 1500, 540, 1650, IsInk);
    EXPECT_GT(leftInk, 200);
    EXPECT_EQ(shot.Count(540, 1500, 980, 1650, IsInk), 0);
    EXPECT_EQ(shot.Count(100, 1200, 540, 1350, IsInk), 0);
    EXPECT_GT(shot.Count(540, 1200, 980, 1350, IsInk), 200);
    EXPECT_EQ(shot.Count(0, 1350, 1080, 1500, IsInk), 0);  // Nothing between the two.
}

TEST_F(Drawing, RichTextColoursAndBoldensItsRuns) {
    Text* rich = Label(canvas, "<color=#ff0000>red</color> white", 100, 1500, 880, 150);
    rich->SetAlignment(engine::TextAnchor::MiddleCenter);
    shot.Paint();
    shot.Save("rich_text");
    // The red run fails IsInk and the white run fails this test, so each count sees only its own
    // run.
    EXPECT_GT(
        shot.Count(100, 1500, 980, 1650, [](const Rgba& p) { return p.r > 200 && p.g < 80 && p.b < 80; }),
        100);
    EXPECT_GT(shot.Count(100, 1500, 980, 1650, IsInk), 100);

    Text* plain = Label(canvas, "Www", 0, 0, 800, 200);
    Text* bold = Label(canvas, "<b>Www</b>", 0, 0, 800, 200);
    // Adds up the widths of the laid-out words. The scale of 0.5 is screen pixels per reference
    // unit. These labels are only measured, never painted, so it does not matter that they share
    // one place.
    auto width = [this](Text* t) {
        float w = 0;
        for (const auto& word : shot.Backend().Layout(*t, t->GetRectTransform()->GetRect(), 0.5f))
            w += word.box.width;
        return w;
    };
    EXPECT_GT(width(bold), width(plain) * 1.05f);
    // Without the tag the text is the same as the plain one, so any extra width now comes from the
    // font style alone.
    bold->SetText("Www");
    bold->SetFontStyle(Text::FontStyle::Bold);
    EXPECT_GT(width(bold), width(plain) * 1.05f);
}

TEST_F(Drawing, TextWrapsInItsWidthAndBestFitFindsTheLargestSizeThatFits) {
    Text* t = Label(canvas, "one two three four five six", 0, 0, 300, 1000, 60);
    // Counts the different heights at which words stand, which is the number of lines; this relies
    // on words of one line having exactly the same y.
    auto lines = [this](Text* text) {
        std::vector<float> ys;
        for (const auto& w : shot.Backend().Layout(*text, text->GetRectTransform()->GetRect(), 0.5f)) {
            if (std::find(ys.begin(), ys.end(), w.box.y) == ys.end())
                ys.push_back(w.box.y);
            // The rectangle is 300 wide, with half a unit allowed for rounding. The limit holds
            // only while wrapping, since overflowing text is meant to run past the edge.
            if (text->GetHorizontalOverflow() == Text::HorizontalOverflow::Wrap) {
                EXPECT_LE(w.box.x + w.box.width, 300.5f);
            }
        }
        return ys.size();
    };
    EXPECT_GE(lines(t), 3u);
    t->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
    EXPECT_EQ(lines(t), 1u);

    Text* fit = Label(canvas, "Sudoku", 0, 0, 300, 100, 20);
    fit->SetResizeTextForBestFit(true);
    fit->SetBestFitRange(10, 200);
    const engine::Rect rect = fit->GetRectTransform()->GetRect();
    // The label's own size is 20 and the range is 10 to 200. A result between 40 and 200 shows
    // that the size was searched for, and not taken from the label or from either end of the
    // range.
    const int size = shot.Backend().ChosenFontSize(*fit, rect, 0.5f);
    EXPECT_GT(size, 40);
    EXPECT_LT(size, 200);
    for (const auto& w : shot.Backend().Layout(*fit, rect, 0.5f))
        EXPECT_LE(w.box.width, 300.5f);
}

// The alpha sits on the parent, which draws nothing itself; the white child must take it over.
// White at 0.5 over black gives 128, and at 0 the black background is left.
TEST_F(Drawing, ACanvasGroupFadesItsSubtree) {
    Object* group = Node(canvas, "Group", 0, 0, 1080, 1920);
    group->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    Box(group, "White", 100, 100, 400, 400, Color::White());
    shot.Paint();
    const Rgba p = shot.At(300, 300);
    EXPECT_TRUE(p.Near(128, 128, 128, 6)) << p.r;
    group->GetComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
    shot.Paint();
    EXPECT_TRUE(shot.At(300, 300).IsBlack());
}

TEST_F(Drawing, AMaskAndAScrollViewClipWhatLiesBelowThem) {
    auto* mask = Box(canvas, "Mask", 200, 200, 400, 400, Color::White());
    mask->GetObject()->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
    // Placed at -200 inside the mask, so it covers 0 to 1000 on the canvas while the mask covers
    // 200 to 600. Points 150 and 650 lie in the child but outside the mask.
    Box(mask->GetObject(), "Big", -200, -200, 1000, 1000, Color(1, 0, 0));
    Object* view = Node(canvas, "View", 200, 1000, 400, 400);
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    // Covers 400 to 1800 in height, while the view shows 1000 to 1400, so 950 and 1450 lie in the
    // content but must be clipped. The view has no mask; the scroll view itself clips.
    auto* content = Box(view, "Content", 0, -600, 400, 1400, Color(0, 1, 0));
    scroll->SetContent(content->GetRectTransform());
    shot.Paint();
    shot.Save("mask_clip");
    EXPECT_TRUE(shot.At(400, 400).Near(255, 0, 0));  // Inside: the child, not the hidden mask graphic.
    EXPECT_TRUE(shot.At(150, 400).IsBlack());
    EXPECT_TRUE(shot.At(650, 400).IsBlack());
    EXPECT_TRUE(shot.At(400, 1200).Near(0, 255, 0));
    EXPECT_TRUE(shot.At(400, 950).IsBlack());
    EXPECT_TRUE(shot.At(400, 1450).IsBlack());
}

TEST_F(Drawing, RotationAndScaleCarryThrough) {
    auto* bar = Box(canvas, "Bar", 340, 760, 400, 40, Color::White());
    auto* rt = bar->GetRectTransform();
    // The position names the pivot, so once the pivot moves to the middle the position has to
    // become the bar's centre, (540, 780). Turned upright, the bar then covers 520 to 560 across
    // and 580 to 980 in height.
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({540, 780});
    rt->SetLocalRotationZ(90.0f);
    Text* label = Label(canvas, "8", 0, 0, 200, 200, 150);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->GetRectTransform()->SetAnchoredPosition({440, 1400});
    shot.Paint();
    shot.Save("rotation");
    EXPECT_TRUE(IsInk(shot.At(540, 930)));     // Turned upright: it reaches up...
    EXPECT_TRUE(shot.At(690, 780).IsBlack());  // ...and no longer sideways.
    const int full = shot.Count(440, 1400, 640, 1600, IsInk);
    // The pivot is still the bottom left corner, so the digit shrinks towards (440, 1400) and
    // stays in the counted square. Half the size means about a quarter of the ink, hence the
    // bounds of 0.1 and 0.4.
    label->GetRectTransform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    shot.Paint();
    const int half = shot.Count(440, 1400, 640, 1600, IsInk);
    EXPECT_GT(full, 0);
    EXPECT_LT(half, full * 0.4);
    EXPECT_GT(half, full * 0.1);

    // Pictures and texts turned part way go through the triangles: still drawn, still in place.
    auto* star = Box(canvas, "Star", 100, 300, 256, 256, Color::White());
    star->SetSprite(engine::Resources::LoadSprite("Sprites/General/star"));
    star->GetRectTransform()->SetPivot({0.5f, 0.5f});
    star->GetRectTransform()->SetAnchoredPosition({228, 428});
    star->GetRectTransform()->SetLocalRotationZ(36.0f);
    Text* tilted = Label(canvas, "Tilted", 0, 0, 500, 150, 90);
    tilted->SetAlignment(engine::TextAnchor::MiddleCenter);
    tilted->GetRectTransform()->SetPivot({0.5f, 0.5f});
    tilted->GetRectTransform()->SetAnchoredPosition({760, 428});
    tilted->GetRectTransform()->SetLocalRotationZ(30.0f);
    shot.Paint();
    shot.Save("rotation_textured");
    EXPECT_TRUE(shot.At(228, 428).Near(0xf9, 0xca, 0x24, 30));
    // The counted area starts at 520, clear of the turned star, which reaches no further than
    // about 410.
    EXPECT_GT(shot.Count(520, 250, 1000, 600, IsInk), 300);
}

TEST_F(Drawing, APopUpLiesOverADimmedBackground) {
    Box(canvas, "Background", 0, 0, 1080, 1920, Color::White());
    Object* popup = MakeCanvas("Popup", 10);
    Box(popup, "Dim", 0, 0, 1080, 1920, Color(0, 0, 0, 0.6f));
    auto* panel = Box(popup, "Panel", 140, 660, 800, 600, Color::White());
    panel->SetSprite(engine::Resources::LoadSprite("Sprites/panels/panel"));
    panel->SetType(Image::Type::Sliced);
    Text* title = Label(panel->GetObject(), "Paused", 0, 400, 800, 150, 90);
    title->SetColor(Color(0.2f, 0.3f, 0.4f));
    title->SetAlignment(engine::TextAnchor::MiddleCenter);
    shot.Paint();
    shot.Save("popup");
    // White under black at 0.6 keeps 0.4 of its light: 255 * 0.4 = 102.
    EXPECT_TRUE(shot.At(60, 60).Near(102, 102, 102, 6));
    EXPECT_TRUE(shot.At(540, 800).Near(255, 255, 255, 4));
    // The title's blue is 0.4 * 255 = 102 on a white panel. The dimmed background would pass this
    // test too, so the counted area must stay within the panel.
    EXPECT_GT(shot.Count(140, 1060, 940, 1210, [](const Rgba& p) { return p.b < 150; }), 200);  // The title.
}

// On the canvas the corners are (100, 100), (500, 100) and (100, 500), so the long side is where x
// + y = 600. The point (450, 450) is beyond it though still inside the node's rectangle, which
// shows that the mesh and not the rectangle is filled.
TEST_F(Drawing, AMeshDrawsItsTrianglesInItsColour) {
    auto* mesh = Node(canvas, "Chart", 100, 100, 400, 400)->AddComponent<engine::UiMesh>();
    // One right triangle with its right angle at the pivot (the node's bottom left corner).
    mesh->SetMesh({{0, 0, 0}, {400, 0, 0}, {0, 400, 0}}, {0, 1, 2});
    mesh->SetColor(Color(0, 1, 0));
    shot.Paint();
    EXPECT_TRUE(shot.At(150, 150).Near(0, 255, 0));
    EXPECT_TRUE(shot.At(450, 450).IsBlack());  // Beyond the hypotenuse.
    mesh->Clear();
    shot.Paint();
    EXPECT_TRUE(shot.At(150, 150).IsBlack());
}

TEST_F(Drawing, AFocusedFieldShowsItsCaretRightAfterItsTextOrAtItsStartWhenEmpty) {
    Object* box = Node(canvas, "Field", 100, 1500, 880, 150);
    // A black field, so that only the letters and the caret count as ink.
    box->AddComponent<Image>()->SetColor(Color(0, 0, 0));
    auto* field = box->AddComponent<engine::InputField>();
    Text* text = Label(box, "", 0, 0, 880, 150);
    text->SetAlignment(engine::TextAnchor::MiddleLeft);
    field->SetTextComponent(text);
    // The rightmost column of ink in the field, in reference units (0 when there is none).
    auto rightmostInk = [this] {
        // Goes leftwards in strips two units wide, one screen pixel each, and returns the right
        // edge of the first strip with ink. The caret is therefore what it finds whenever the
        // caret stands after the text.
        for (float x = 980; x > 100; x -= 2) {
            if (shot.Count(x - 2, 1500, x, 1650, IsInk) > 0)
                return x;
        }
        return 0.0f;
    };
    field->ActivateInputField();
    app.Step(1);
    shot.Paint();
    const float emptyCaret = rightmostInk();
    EXPECT_GT(emptyCaret, 100);
    EXPECT_LT(emptyCaret, 120);  // At the start, a thin bar.
    EXPECT_GT(shot.Count(100, 1500, 120, 1650, IsInk), 20);

    engine::Input::TypeText("Sudoku");
    app.Step(1);
    shot.Paint();
    shot.Save("text_field_caret");
    const float withCaret = rightmostInk();
    // Leaving the field takes the caret away and keeps the text, so the next reading gives the end
    // of the word alone. The reading with the caret has to come first.
    field->DeactivateInputField();
    shot.Paint();
    const float word = rightmostInk();
    EXPECT_GT(word, 300);
    EXPECT_GT(withCaret, word + 2);  // The bar lies past the last letter, and close to it.
    EXPECT_LT(withCaret, word + 40);
}

}  // namespace

namespace {

TEST_F(Drawing, AGradientTintsItsImageFromTopToBottomAndHoldsBeyondItsKeys) {
    // Red at the top edge to blue at three quarters down, held below that; the image's colour multiplies it.
    auto* plain = Box(canvas, "Plain", 100, 200, 400, 800, Color::White());
    plain->GetObject()->AddComponent<engine::UiGradient>()->SetKeys(
        {{0.75f, Color(0, 0, 1)}, {0.0f, Color(1, 0, 0)}});  // Given out of order.
    auto* tinted = Box(canvas, "Tinted", 600, 200, 400, 800, Color(1, 1, 1, 1));
    tinted->GetObject()->AddComponent<engine::UiGradient>()->SetKeys({{0.0f, Color(0, 1, 0)}});
    tinted->SetColor(Color(0.5f, 0.5f, 0.5f));
    // Position 0 is the top and 1 the bottom. The plain box runs from 1000 down to 200, so y = 700
    // is at 300 / 800 = 0.375, half of 0.75, and mixes red and blue equally; y = 220 is at 0.975,
    // past the last key, and stays blue.
    shot.Paint();
    EXPECT_TRUE(shot.At(300, 990).Near(255, 0, 0, 30));    // The top.
    EXPECT_TRUE(shot.At(300, 220).Near(0, 0, 255, 10));    // Below the last key.
    EXPECT_TRUE(shot.At(300, 700).Near(128, 0, 128, 30));  // Halfway between the keys.
    EXPECT_TRUE(shot.At(800, 600).Near(0, 128, 0, 10));    // One key: one colour, times the image's.
    EXPECT_TRUE(shot.At(50, 600).IsBlack());               // Nothing outside the rectangle.
}

TEST(UiGradient, EvaluatesBetweenSortedClampedKeysAndIsWhiteWithoutAny) {
    engine::UiGradient g;
    EXPECT_EQ(g.Evaluate(0.5f), Color::White());
    // Positions are clamped to 0..1 and then sorted: -1 becomes 0 (red), 0.5 stays (green) and 1.5
    // becomes 1 (blue). So 0.25 is halfway from red to green, and -0.2 and 2.0 hold the end
    // colours.
    g.SetKeys({{1.5f, Color(0, 0, 1)}, {-1.0f, Color(1, 0, 0)}, {0.5f, Color(0, 1, 0)}});
    ASSERT_EQ(g.Keys().size(), 3u);
    EXPECT_EQ(g.Keys().front().first, 0.0f);
    EXPECT_EQ(g.Keys().back().first, 1.0f);
    struct Case {
        float t;
        Color want;
    };
    for (const Case& c :
         {Case{-0.2f, Color(1, 0, 0)}, Case{0.25f, Color(0.5f, 0.5f, 0)}, Case{0.5f, Color(0, 1, 0)},
          Case{0.75f, Color(0, 0.5f, 0.5f)}, Case{2.0f, Color(0, 0, 1)}})
        EXPECT_EQ(g.Evaluate(c.t), c.want) << c.t;
}

}  // namespace
