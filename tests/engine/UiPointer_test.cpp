// Pointer presses: the topmost raycast target takes the press (later siblings over earlier ones, higher
// canvases over lower ones), blocking groups, inactive objects and masks are passed over, presses bubble
// to the nearest click handler, and controls that cannot be used ignore them. Also the test driver.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Guard.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiDriver.h"

namespace {

using engine::Button;
using engine::Object;
using engine::RectTransform;
using engine::UiDriver;
using engine::Vector2;

Object* MakeCanvas(const std::string& name = "Canvas") {
    Object* canvas = Object::Create(name);
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

// An object with an image at (x, y) from its parent's bottom left corner, pivot at its bottom left.
Object* Panel(Object* parent, const std::string& name, float x, float y, float w, float h) {
    Object* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(Vector2(0, 0), Vector2(0, 0));
    rt->SetPivot(Vector2(0, 0));
    rt->SetAnchoredPosition(Vector2(x, y));
    rt->SetSizeDelta(Vector2(w, h));
    o->AddComponent<engine::Image>();
    return o;
}

// A button that logs its presses by name.
Button* LoggingButton(Object* parent, const std::string& name, float x, float y, float w, float h,
                      std::vector<std::string>& log) {
    auto* button = Panel(parent, name, x, y, w, h)->AddComponent<Button>();
    button->OnClick().Add([&log, name] { log.push_back(name); });
    return button;
}

class UiPressOverlap : public ::testing::Test {
  protected:
    void SetUp() override {
        canvas = MakeCanvas();
        under = LoggingButton(canvas, "Under", 100, 100, 400, 400, log);
        over = LoggingButton(canvas, "Over", 300, 300, 400, 400, log);
    }
    engine::Headless app;
    std::vector<std::string> log;
    Object* canvas = nullptr;
    Button* under = nullptr;
    Button* over = nullptr;
    const Vector2 shared{400, 400};  // Inside both buttons.
};

TEST_F(UiPressOverlap, TheLaterSiblingIsOnTopUnlessItIsInactiveOrLetsPressesThrough) {
    EXPECT_TRUE(UiDriver::PressAt(shared));
    EXPECT_TRUE(UiDriver::PressAt(Vector2(150, 150)));  // Only the button underneath is there.
    EXPECT_TRUE(UiDriver::PressAt(Vector2(650, 650)));
    EXPECT_FALSE(UiDriver::PressAt(Vector2(900, 900)));  // Nothing there.
    EXPECT_EQ(log, (std::vector<std::string>{"Over", "Under", "Over"}));

    log.clear();
    over->GetObject()->SetActive(false);
    UiDriver::PressAt(shared);
    over->GetObject()->SetActive(true);
    over->GetComponent<engine::Image>()->SetRaycastTarget(false);
    UiDriver::PressAt(shared);
    over->GetComponent<engine::Image>()->SetRaycastTarget(true);
    auto* group = over->GetObject()->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    UiDriver::PressAt(shared);
    EXPECT_EQ(log, (std::vector<std::string>{"Under", "Under", "Under"}));

    // A group that blocks but forbids interaction swallows the press: nothing underneath is pressed.
    log.clear();
    group->SetBlocksRaycasts(true);
    group->SetInteractable(false);
    EXPECT_FALSE(over->IsInteractable());
    EXPECT_FALSE(UiDriver::PressAt(shared));
    EXPECT_EQ(engine::EventSystem::Raycast(shared)->GetObject(), over->GetObject());
    EXPECT_TRUE(log.empty());
}

// Groups are asked about on every press and every tint refresh; while none exists the answers are taken
// as read, so the first group made after the last one went must count at once, and a destroyed one not.
TEST_F(UiPressOverlap, AGroupAboveCountsFromItsCreationAndNoLongerOnceDestroyed) {
    auto* overImage = over->GetComponent<engine::Image>();
    const engine::Color normalTint = overImage->TintColor();
    auto* group = canvas->AddComponent<engine::CanvasGroup>();
    group->SetInteractable(false);
    group->SetAlpha(0.5f);
    EXPECT_FALSE(over->IsInteractable());
    EXPECT_EQ(over->CurrentState(), engine::Selectable::SelectionState::Disabled);
    EXPECT_EQ(overImage->TintColor(), over->Colors().disabledColor);
    EXPECT_EQ(overImage->EffectiveColor().a, 0.5f * over->Colors().disabledColor.a);
    EXPECT_FALSE(UiDriver::PressAt(shared));

    engine::Destroy(group);
    EXPECT_TRUE(over->IsInteractable());  // Gone at once, though its memory waits for the frame's end.
    app.Step(1);
    EXPECT_TRUE(over->IsInteractable());
    EXPECT_EQ(overImage->TintColor(), normalTint);
    EXPECT_EQ(overImage->EffectiveColor().a, normalTint.a);
    EXPECT_TRUE(UiDriver::PressAt(shared));

    auto* again = over->GetObject()->AddComponent<engine::CanvasGroup>();
    again->SetBlocksRaycasts(false);
    EXPECT_TRUE(UiDriver::PressAt(shared));
    EXPECT_EQ(log, (std::vector<std::string>{"Over", "Under"}));

    // With many groups about, elsewhere in the tree, each still counts only above its own objects.
    for (int i = 0; i < 12; ++i)
        Panel(canvas, "Bystander" + std::to_string(i), 900, 1500, 10, 10)
            ->AddComponent<engine::CanvasGroup>();
    again->SetInteractable(false);
    EXPECT_FALSE(over->IsInteractable());
    EXPECT_TRUE(under->IsInteractable());
    EXPECT_TRUE(UiDriver::PressAt(shared));  // Through the group that blocks no presses, to the one under.
    EXPECT_EQ(log, (std::vector<std::string>{"Over", "Under", "Under"}));
}

TEST_F(UiPressOverlap, NonInteractableButtonIgnoresPressesAndALaterCanvasLiesOnTop) {
    over->SetInteractable(false);
    EXPECT_FALSE(UiDriver::Press("Canvas/Over"));
    EXPECT_NE(UiDriver::LastFailure().find("cannot be used"), std::string::npos);
    over->SetInteractable(true);

    // A label on the button takes the hit and passes the press up to the button.
    Panel(over->GetObject(), "Label", 0, 0, 400, 400)->AddComponent<engine::Text>()->SetText("Play");
    EXPECT_TRUE(UiDriver::Press("Canvas/Over"));

    // A full-screen blocker on a canvas with a higher sorting order covers both.
    Object* popup = MakeCanvas("Popup");
    popup->GetComponent<engine::Canvas>()->SetSortingOrder(5);
    Panel(popup, "Blocker", 0, 0, 1080, 1920);
    EXPECT_FALSE(UiDriver::Press("Canvas/Over"));
    EXPECT_NE(UiDriver::LastFailure().find("nothing under"), std::string::npos);
    EXPECT_EQ(log, std::vector<std::string>{"Over"});
}

TEST_F(UiPressOverlap, AMaskHidesItsContentOutsideItsRectangle) {
    // A scroll view over the lower button: its item reaches beyond the viewport.
    Object* view = Panel(canvas, "View", 0, 1000, 600, 200);
    view->AddComponent<engine::Mask>();
    view->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* item = LoggingButton(view, "Item", 0, -800, 600, 1000, log);
    EXPECT_TRUE(UiDriver::PressAt(Vector2(200, 1100)));  // Inside the viewport.
    EXPECT_TRUE(UiDriver::PressAt(Vector2(150, 450)));   // The item's hidden part: the button underneath.
    EXPECT_EQ(log, (std::vector<std::string>{"Item", "Under"}));
    item->GetObject()->SetActive(false);
}

TEST_F(UiPressOverlap, PressesQueuedAsInputReachTheButtonInTheNextFrameAndFailingListenersAreReported) {
    std::vector<std::string> reports;
    engine::SetExceptionReporter([&](const std::exception* e, std::string_view) {
        reports.push_back(e != nullptr ? e->what() : "?");
    });
    over->OnClick().Add([] { throw std::runtime_error("listener broke"); });
    over->OnClick().Add([this] { log.push_back("after the failure"); });
    app.PressPointer(shared.x, shared.y);
    EXPECT_TRUE(log.empty());
    app.Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Over", "after the failure"}));
    EXPECT_EQ(reports, std::vector<std::string>{"listener broke"});
    engine::SetExceptionReporter(nullptr);
}

TEST_F(UiPressOverlap, PressedControlTakesTheFocusTintAndLosesItWhenThePressGoesElsewhere) {
    engine::ColorBlock colors;
    colors.normalColor = engine::Color(1, 1, 1, 1);
    colors.selectedColor = engine::Color(0, 0, 1, 1);
    over->SetColors(colors);
    auto* image = over->GetComponent<engine::Image>();
    UiDriver::PressAt(shared);
    EXPECT_TRUE(over->IsSelected());
    EXPECT_EQ(image->TintColor(), engine::Color(0, 0, 1, 1));
    UiDriver::PressAt(Vector2(900, 900));
    EXPECT_EQ(engine::EventSystem::GetSelected(), nullptr);
    EXPECT_EQ(image->TintColor(), engine::Color(1, 1, 1, 1));
    over->SetInteractable(false);
    EXPECT_EQ(image->TintColor(), colors.disabledColor);
}

TEST(UiPointer, TogglesInAGroupKeepOneOnAndReportEachChange) {
    engine::Headless app;
    Object* canvas = MakeCanvas();
    auto* group = canvas->AddComponent<engine::ToggleGroup>();
    std::vector<std::string> changes;
    engine::Toggle* toggles[2];
    for (int i = 0; i < 2; ++i) {
        Object* o = Panel(canvas, "Toggle" + std::to_string(i), 100.0f + 300.0f * i, 100, 200, 200);
        toggles[i] = o->AddComponent<engine::Toggle>();
        toggles[i]->SetCheckGraphic(Panel(o, "Check", 0, 0, 50, 50)->GetComponent<engine::Image>());
        toggles[i]->SetGroup(group);
        toggles[i]->OnValueChanged().Add(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
    }
    EXPECT_TRUE(UiDriver::Press("Canvas/Toggle0"));
    EXPECT_TRUE(UiDriver::Press("Canvas/Toggle1"));
    EXPECT_TRUE(UiDriver::Press("Canvas/Toggle1"));  // The group does not switch its last one off.
    EXPECT_EQ(changes, (std::vector<std::string>{"0 on", "0 off", "1 on"}));
    EXPECT_FALSE(toggles[0]->CheckGraphic()->IsEnabled());
    EXPECT_TRUE(toggles[1]->CheckGraphic()->IsEnabled());
    group->SetAllowSwitchOff(true);
    UiDriver::Press("Canvas/Toggle1");
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST(UiPointer, DriverReadsWidgetsByPathAndScrollViewMovesItsContent) {
    engine::Headless app;
    Object* canvas = MakeCanvas();
    Object* view = Panel(canvas, "Scroll", 0, 0, 500, 500);
    Object* content = Panel(view, "Content", 0, 0, 500, 1500);
    auto* label = Panel(content, "Label", 0, 0, 100, 100)->AddComponent<engine::Text>();
    label->SetText("<b>12</b>/30");
    content->GetComponent<engine::Image>()->SetFillAmount(0.25f);
    EXPECT_EQ(UiDriver::ReadText("Canvas/Scroll/Content/Label"), "<b>12</b>/30");
    EXPECT_EQ(label->VisibleText(), "12/30");
    EXPECT_EQ(UiDriver::ReadText("Canvas/Scroll/Content"), "<b>12</b>/30");  // The first text below.
    EXPECT_EQ(UiDriver::ReadFillAmount("Canvas/Scroll/Content"), 0.25f);
    EXPECT_EQ(UiDriver::ReadText("Canvas/Nowhere"), std::nullopt);
    EXPECT_FALSE(UiDriver::Press("Canvas/Nowhere"));

    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetContent(content->GetComponent<RectTransform>());
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);  // Bottoms level: the bottom is shown.
    scroll->SetVerticalNormalizedPosition(1.0f);
    EXPECT_EQ(content->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(0, -1000));
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_EQ(content->GetComponent<RectTransform>()->AnchoredPosition(), Vector2(0, -500));
    // A fling moves the content and is held at the end of its travel.
    scroll->SetVelocity(Vector2(0, -100000));
    app.Step(2);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
}

}  // namespace
