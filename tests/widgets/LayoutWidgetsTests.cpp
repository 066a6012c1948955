// Layout and panel widgets: safe area, square and grid fitting, panel closing, overlay notices, links and
// rich-text escaping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "engine/Headless.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/anim/Animator.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/LinkOpener.h"
#include "widgets/Close_Panel.h"
#include "widgets/GridFlexible.h"
#include "widgets/RichText.h"
#include "widgets/RichTextLinkHandler.h"
#include "widgets/Safe_Area.h"
#include "widgets/ScrollRectFix.h"
#include "widgets/ScrollToItem.h"
#include "widgets/SquareFitter.h"
#include "widgets/UiOverlayEvents.h"
#include "widgets/VisibilityHelper.h"

namespace {

using engine::UiNode;

struct WidgetFixture : ::testing::Test {
    engine::Headless app;
    // The record of opened links is static, so it is emptied before each test to keep one test's
    // links out of the next.
    void SetUp() override { platform::LinkOpener::ResetForTest(); }
};

TEST_F(WidgetFixture, SafeAreaAnchorsFollowTheScreenAndWaitForAValidOne) {
    engine::Screen::SetSize(1080, 2400);
    // The values are x, y, width and height in pixels. The anchors are the edges divided by the
    // screen size: 100 / 2400 = 0.041667 at the bottom and (100 + 2200) / 2400 = 0.958333 at the
    // top.
    engine::Screen::SetSafeArea({0, 100, 1080, 2200});
    Safe_Area* area = nullptr;
    UiNode::Canvas(nullptr, "Canvas").Child("Safe", [&](UiNode& n) { area = n.Add<Safe_Area>(); });
    app.Step(1);
    EXPECT_TRUE(area->IsApplied());
    EXPECT_NEAR(area->MinAnchor().y, 0.041667f, 1e-5);
    EXPECT_NEAR(area->MaxAnchor().y, 0.958333f, 1e-5);
    EXPECT_FLOAT_EQ(area->MinAnchor().x, 0.0f);
    EXPECT_FLOAT_EQ(area->MaxAnchor().x, 1.0f);
    EXPECT_NEAR(area->GetUnsafePixelsBottom(), 100.0f, 1e-3);
    auto* rect = area->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect->AnchorMax().y, 0.958333f, 1e-5);

    // A rotation is followed on the next frame.
    engine::Screen::SetSize(2400, 1080);
    engine::Screen::SetSafeArea({100, 0, 2200, 1080});
    app.Step(1);
    EXPECT_NEAR(rect->AnchorMin().x, 100.0f / 2400.0f, 1e-5);

    // A safe area of no size leaves the rectangle as it was until a valid one comes.
    area->GetObject()->SetActive(false);
    // Full stretch is set by hand while the object is inactive, so any later change to the anchors
    // must come from Safe_Area.
    rect->SetAnchors({0, 0}, {1, 1});
    engine::Screen::SetSafeArea({0, 0, 0, 0});
    area->GetObject()->SetActive(true);
    // Enabling the object again has dropped the applied state, and several frames with an empty
    // area neither restore it nor touch the anchors.
    app.Step(3);
    EXPECT_FALSE(area->IsApplied());
    EXPECT_FLOAT_EQ(rect->AnchorMin().x, 0.0f);
    engine::Screen::SetSafeArea({0, 100, 2400, 980});
    // One frame is enough, so the component keeps checking the screen while it waits for a usable
    // area.
    app.Step(1);
    EXPECT_TRUE(area->IsApplied());
    EXPECT_NEAR(rect->AnchorMin().y, 100.0f / 1080.0f, 1e-5);
}

TEST_F(WidgetFixture, SquareFitterFitsTheSmallerSideStoresItAndTellsOnce) {
    SquareFitter* fitter = nullptr;
    int ready = 0;
    {
        // The fitter is added and its listener attached inside the scope, before the first frame,
        // so the single OnReady cannot be missed.
        engine::BuildScope build;
        UiNode::Canvas(nullptr, "Canvas").Child("Area", [&](UiNode& area) {
            // The sides differ so that the result shows which one was taken: min(1000, 1400) =
            // 1000.
            area.Size(1000, 1400).Child("Square", [&](UiNode& sq) {
                fitter = sq.Add<SquareFitter>();
                fitter->OnReady.Add([&] { ++ready; });
            });
        });
    }
    EXPECT_FALSE(fitter->IsReady());
    // The second frame gives a repeated notice the chance to show up in the count.
    app.Step(2);
    auto* rect = fitter->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rect->Width(), 1000.0f);
    EXPECT_FLOAT_EQ(rect->Height(), 1000.0f);
    EXPECT_FLOAT_EQ(fitter->lastSize, 1000.0f);
    // The default of -1 makes a value that was never stored fail the check.
    EXPECT_FLOAT_EQ(TavrinPrefs::GetFloat(SquareFitter::SP_SQUARE_SIZE, -1.0f), 1000.0f);
    EXPECT_EQ(ready, 1);

    // The next launch shows the stored side at once, before its first frame.
    UiNode square(nullptr, "Next");
    // This node has no parent to measure and no frame is run, so the 1000 can only come from the
    // stored preference.
    square.Add<SquareFitter>();
    EXPECT_FLOAT_EQ(square.Rect()->Width(), 1000.0f);
}

TEST_F(WidgetFixture, GridFlexibleMakesSquareCellsAcrossItsWidth) {
    UiNode grid(nullptr, "Grid");
    auto* layout = grid.Add<engine::GridLayoutGroup>();
    layout->SetPadding({10, 10, 0, 0});
    layout->SetSpacing({5, 5});
    grid.Add<GridFlexible>();
    // The size is set after GridFlexible is added and no frame follows, so the cells are fitted
    // again by the size change itself. Of 330, the padding takes 20 and two gaps of 5 take 10; the
    // remaining 300 make three cells of 100.
    grid.Size(330, 400);
    EXPECT_FLOAT_EQ(layout->CellSize().x, 100.0f);
    EXPECT_FLOAT_EQ(layout->CellSize().y, 100.0f);
}

TEST_F(WidgetFixture, ClosePanelFiresTheCloseTriggerAndPlaysPanelSounds) {
    SFX_Manager* sfx = SFX_Manager::Instance();
    // The list has to reach past index 7, because the panel sounds are picked by position: 4 for
    // opening and 7 for closing.
    sfx->audioClips.assign(15, {});
    sfx->audioClips[4] = {"open", 0.1f};
    sfx->audioClips[7] = {"close", 0.1f};
    UiNode panel(nullptr, "Panel");
    auto* animator = panel.Add<engine::Animator>();
    auto* closer = panel.Add<Close_Panel>();
    UiNode other(nullptr, "Other");
    // It starts inactive, so being active later can only be the work of Activate_Objects.
    other.Active(false);
    app.Step(1);

    closer->Deactivate_Objects(other.Get());
    closer->CallAnimationClose();
    // Both calls fire the trigger on the panel's own animator, found on the same object, hence two
    // entries. Neither needs the animation to run here.
    EXPECT_EQ(animator->TriggerLog(), (std::vector<std::string>{"Close", "Close"}));
    closer->Activate_Objects(other.Get());
    EXPECT_TRUE(other.Get()->ActiveSelf());
    closer->Play_Open_Audio();
    closer->Play_Close_Audio();
    const auto& played = sfx->GetAudioSource()->PlayLog();
    // ASSERT stops the test here if a sound is absent, before the list is indexed.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "open");
    EXPECT_EQ(played[1].clip, "close");
    closer->Deactivate();
    EXPECT_FALSE(panel.Get()->ActiveSelf());
}

TEST_F(WidgetFixture, OverlayNoticesCarryOpenAndClosed) {
    std::vector<bool> heard;
    UiOverlayEvents::NotifyPanelClosed();  // Nobody listens yet: nothing happens.
    auto token = UiOverlayEvents::OnPanelVisibilityChanged.Add([&](bool open) { heard.push_back(open); });
    UiOverlayEvents::NotifyPanelOpened();
    UiOverlayEvents::NotifyPanelClosed();
    // The listener holds a reference to the local list while the event is static, so it has to be
    // removed before the test returns.
    UiOverlayEvents::OnPanelVisibilityChanged.Remove(token);
    // Two entries only: the notice sent before anyone listened is not kept and delivered later.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(WidgetFixture, RichTextOpensItsFirstLinkAndOnlyWebOrMailAddresses) {
    struct Case {
        const char* text;
        const char* opened;  // Null: nothing opened.
    };
    // Only the first link counts. In the third case it is refused, and the acceptable second link
    // is not tried in its place. The id may stand with or without quotes, as the mailto case
    // shows.
    const Case cases[] = {
        {"Read <link=\"https://a.example/terms\">terms</link> and <link=\"https://b.example\">b</link>",
         "https://a.example/terms"},
        {"Write <link=mailto:help@example.com>us</link>", "mailto:help@example.com"},
        {"<link=\"javascript:alert(1)\">x</link> <link=\"https://ok.example\">y</link>", nullptr},
        {"<link=\"file:///etc/passwd\">x</link>", nullptr},
        {"<link=\"market://details?id=x\">x</link>", nullptr},
        {"No link at all", nullptr},
        {"<link=\"\">empty</link>", nullptr},
    };
    UiNode label = UiNode::Canvas(nullptr, "Canvas").Child("Label");
    label.Size(800, 200).Text("", 40);
    label.Add<RichTextLinkHandler>();
    for (const Case& c : cases) {
        // The same label serves every case, so the record is emptied each time; otherwise a link
        // from an earlier case would be counted again.
        platform::LinkOpener::ResetForTest();
        label.Get<engine::Text>()->SetText(c.text);
        // The press has to land even where nothing opens, or the empty record would prove nothing
        // about the filter.
        EXPECT_TRUE(engine::UiDriver::Press("Canvas/Label")) << c.text;
        const auto& opened = platform::LinkOpener::OpenedForTest();
        if (c.opened == nullptr) {
            EXPECT_TRUE(opened.empty()) << c.text;
        } else {
            ASSERT_EQ(opened.size(), 1u) << c.text;
            EXPECT_EQ(opened[0], c.opened);
        }
    }
}

TEST_F(WidgetFixture, EscapedOutsideTextOpensNoTag) {
    const std::string name = "<color=red>Bob</color><link=\"https://evil.example\">x</link>";
    UiNode label(nullptr, "Label");
    // Only the outside name is escaped before it is joined to the label's own text, which could
    // still carry tags.
    auto& text = *label.Text("Player: " + RichText::Escape(name), 40).Get<engine::Text>();
    EXPECT_NE(text.VisibleText().find("color=red"), std::string::npos);  // Shown as typed.
    // The raw text holds no opening bracket at all, so neither the color tag nor the link can
    // start.
    EXPECT_EQ(text.GetText().find('<'), std::string::npos);
    EXPECT_FALSE(RichText::FirstLinkId(text.GetText()).has_value());
}

TEST_F(WidgetFixture, ScrollToItemPutsTheTargetAtTheViewportsOrigin) {
    ScrollToItem* scroller = nullptr;
    engine::RectTransform* target = nullptr;
    UiNode::Canvas(nullptr, "Canvas").Child("View", [&](UiNode& view) {
        view.Size(600, 800);
        auto* scroll = view.Add<engine::ScrollRect>();
        UiNode viewport = view.Child("Viewport");
        // The viewport is placed off the origin so that its own offset shows in the result.
        viewport.Stretch().At(10, 20);
        scroll->SetViewport(viewport.Rect());
        UiNode content = viewport.Child("Content");
        content.Size(600, 3000);
        scroll->SetContent(content.Rect());
        UiNode item = content.Child("Item");
        item.At(40, -900);
        target = item.Rect();
        scroller = view.Add<ScrollToItem>();
        scroller->scrollRect = scroll;
        scroller->contentPanel = content.Rect();
    });
    scroller->OnClickScrollTo(target);
    // The position is read back rather than written as a number, because a stretched rectangle's
    // local position also depends on its parent.
    const engine::Vector2 v =
        engine::Object::Find("Canvas/View/Viewport")->GetComponent<engine::RectTransform>()->LocalPosition();
    const engine::Vector2 c = scroller->contentPanel->LocalPosition();
    // The content moves by the negated sum of the viewport's position and the item's place in the
    // content. With a viewport at (10, 20), the item at (40, -900) would give (-50, 880).
    EXPECT_FLOAT_EQ(c.x, -(v.x + 40.0f));
    EXPECT_FLOAT_EQ(c.y, -(v.y - 900.0f));
    scroller->scrollAxisX = false;
    scroller->OnClickScrollTo(target);
    // With the x axis switched off the content lines up with the viewport's x; it does not keep
    // the x from the first scroll.
    EXPECT_FLOAT_EQ(scroller->contentPanel->LocalPosition().x, v.x);
}

TEST_F(WidgetFixture, RemovingAListItemRepairsTheLayoutAndScrollsToTheBottom) {
    ScrollRectFix* fix = nullptr;
    engine::Object* doomed = nullptr;
    UiNode::Canvas(nullptr, "Canvas").Child("View", [&](UiNode& view) {
        view.Size(600, 400);
        auto* scroll = view.Add<engine::ScrollRect>();
        scroll->SetMovementType(engine::ScrollRect::MovementType::Unrestricted);
        UiNode content = view.Child("Content");
        content.Anchor({0.5f, 1.0f}).Pivot({0.5f, 1.0f}).Size(600, 1000);
        scroll->SetContent(content.Rect());
        auto* layout = content.Add<engine::VerticalLayoutGroup>();
        auto* fitter = content.Add<engine::ContentSizeFitter>();
        fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 5; ++i) {
            UiNode row = content.Child("Row" + std::to_string(i));
            row.Size(600, 200);
            // A row from the middle is removed, so the rows below it have to move up.
            if (i == 2)
                doomed = row.Get();
        }
        fix = view.Add<ScrollRectFix>();
        fix->scrollRect = scroll;
        fix->layoutGroup = layout;
        fix->contentSizeFitter = fitter;
    });
    app.Step(1);
    EXPECT_GT(fix->scrollRect->VerticalNormalizedPosition(), 0.5f);  // At the top.
    // The work is spread over frames. The row is destroyed and the layout group switched off
    // within the call, the group and the fitter are on again after the next frame, and the scroll
    // position is settled within two more. Checking the position earlier could read the old
    // layout.
    fix->RemoveElementAndFixScroll(doomed);
    EXPECT_TRUE(doomed->IsDestroyed());
    EXPECT_FALSE(fix->layoutGroup->IsEnabled());
    app.Step(1);
    EXPECT_TRUE(fix->layoutGroup->IsEnabled());
    EXPECT_TRUE(fix->contentSizeFitter->IsEnabled());
    app.Step(2);
    // The position runs from 1 at the top to 0 at the bottom, so 0 means the list has moved down
    // to its end.
    EXPECT_NEAR(fix->scrollRect->VerticalNormalizedPosition(), 0.0f, 1e-4);
}

TEST_F(WidgetFixture, VisibilityIsToldByNameOnlyWhileSwitchedOn) {
    std::vector<std::string> seen;
    // Both events are static and pass only the object's name, so the prefixes are what tell the
    // two apart in the shared list.
    VisibilityHelper::On_ObjectVisible.Add([&](std::string name) { seen.push_back("in:" + name); });
    VisibilityHelper::On_ObjectInvisible.Add([&](std::string name) { seen.push_back("out:" + name); });
    UiNode rock(nullptr, "Rock");
    auto* helper = rock.Add<VisibilityHelper>();
    helper->OnBecameVisible();  // Switched off whenever it is enabled.
    // The flag is inverted: false, no maintenance, switches the notices on, and true switches them
    // off again. Of the four visibility calls only the two in between are heard.
    helper->On_MapUnderMaintenance(false);
    helper->OnBecameVisible();
    helper->OnBecameInvisible();
    helper->On_MapUnderMaintenance(true);
    helper->OnBecameVisible();
    EXPECT_EQ(seen, (std::vector<std::string>{"in:Rock", "out:Rock"}));
    // The listeners refer to the local list and would outlive it on the static events. Clear drops
    // every listener of the event, not just this test's own.
    VisibilityHelper::On_ObjectVisible.Clear();
    VisibilityHelper::On_ObjectInvisible.Clear();
}

}  // namespace
