// The tree builder: nested children, placement in reference units, content components added once, and a
// built button pressed by path.
#include <gtest/gtest.h>

#include "engine/Headless.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiDriver.h"

namespace {

using engine::UiDriver;
using engine::UiNode;

TEST(UiBuilder, BuildsTheNestedTreeAndPressesItsButton) {
    engine::Headless app;
    int presses = 0;
    // Without a parent the canvas becomes a root object, so the paths below begin with its name.
    UiNode::Canvas(nullptr, "Ui").Children([&](UiNode& canvas) {
        canvas.Child("Panel", [&](UiNode& panel) {
            // The 40 units are kept free on each side, which makes the panel 80 narrower than the
            // canvas.
            panel.Stretch(40).Image(engine::Color(0.2f, 0.3f, 0.4f)).Sliced();
            // The second Text call changes the component that the first one made: words and size
            // become "Options" and 64, and the object still has one Text.
            panel.Child("Title").Top(100, 120).Text("Settings", 72).Text("Options", 64).NoRaycast();
            panel.Child("Close").Anchor({1, 1}).At(-90, -90).Size(120, 120).Button([&] { ++presses; });
        });
    });
    app.Step(1);

    auto* title = UiDriver::Find<engine::Text>("Ui/Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Options");
    EXPECT_EQ(title->FontSize(), 64);
    EXPECT_EQ(title->GetObject()->GetComponents<engine::Text>().size(), 1u);
    EXPECT_FALSE(title->IsRaycastTarget());

    auto* panel = UiDriver::Find<engine::Image>("Ui/Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetType(), engine::Image::Type::Sliced);
    const auto canvasRect = engine::Object::Find("Ui")->GetComponent<engine::RectTransform>()->Size();
    EXPECT_FLOAT_EQ(panel->GetRectTransform()->Width(), canvasRect.x - 80);
    // The second argument of Top is the height; the first, 100, is not checked here.
    EXPECT_FLOAT_EQ(title->GetRectTransform()->Height(), 120);

    // Finds the button by its path and runs its callback before returning, so the count can be
    // checked without stepping another frame.
    EXPECT_TRUE(UiDriver::Press("Ui/Panel/Close"));
    EXPECT_EQ(presses, 1);
    // A button without a graphic of its own gets an invisible catcher.
    EXPECT_EQ(UiDriver::Find<engine::Image>("Ui/Panel/Close")->GetColor(), engine::Color::Clear());
}

}  // namespace
