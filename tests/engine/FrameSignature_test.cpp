// The frame signature a window uses to skip frames that would show what it shows already: a tree drawn
// twice unchanged reads as unchanged, and each kind of change to what is drawn reads as a change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/render/FrameSignature.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Object;
using engine::RectTransform;
using engine::Vector2;

class FrameSignatureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        panel = canvas->CreateChild("Panel");
        auto* rt = panel->AddComponent<RectTransform>();
        rt->SetAnchors(Vector2(0, 0), Vector2(0, 0));
        rt->SetPivot(Vector2(0, 0));
        rt->SetAnchoredPosition(Vector2(100, 100));
        rt->SetSizeDelta(Vector2(300, 200));
        image = panel->AddComponent<engine::Image>();
        Object* label = panel->CreateChild("Label");
        label->AddComponent<RectTransform>();
        text = label->AddComponent<engine::Text>();
        text->SetText("12:00");
        app.Step(1);
    }
    // Draws the tree into the signature; true when it differs from the frame kept last, which it becomes.
    bool DrawAndKeep() {
        engine::UiPainter::Paint(signature);
        const bool changed = signature.Changed();
        signature.Keep();
        return changed;
    }

    engine::Headless app;
    engine::FrameSignature signature;
    Object* panel = nullptr;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(FrameSignatureTest, TheFirstFrameIsAChangeAndTheSameTreeAgainIsNot) {
    EXPECT_TRUE(DrawAndKeep());
    EXPECT_FALSE(DrawAndKeep());
    app.Step(5);  // Frames that move nothing.
    EXPECT_FALSE(DrawAndKeep());
    signature.Invalidate();  // The window was uncovered or resized.
    EXPECT_TRUE(DrawAndKeep());
    EXPECT_FALSE(DrawAndKeep());
}

TEST_F(FrameSignatureTest, EachChangeToWhatIsDrawnIsSeenOnce) {
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a text's string", [&] { text->SetText("12:01"); }},
        {"a text's size", [&] { text->SetFontSize(30); }},
        {"a text field's caret", [&] { text->SetCaretShown(true); }},
        {"a colour", [&] { image->SetColor(engine::Color(1, 0, 0, 1)); }},
        {"a fill",
         [&] {
             image->SetType(engine::Image::Type::Filled);
             image->SetFillAmount(0.5f);
         }},
        {"a position", [&] { panel->GetComponent<RectTransform>()->SetAnchoredPosition(Vector2(120, 100)); }},
        {"an object hidden", [&] { text->GetObject()->SetActive(false); }},
        {"an object shown again", [&] { text->GetObject()->SetActive(true); }},
    };
    ASSERT_TRUE(DrawAndKeep());
    for (const auto& [what, change] : changes) {
        change();
        app.Step(1);
        EXPECT_TRUE(DrawAndKeep()) << what;
        EXPECT_FALSE(DrawAndKeep()) << what << ", drawn again unchanged";
    }
}

// A picture wholly off the screen (a boat before it sails in) changes no pixel wherever it moves there; the
// frame it comes into view is a change.
TEST_F(FrameSignatureTest, MovesOffTheScreenAreNoChange) {
    text->GetObject()->SetActive(false);
    auto* rt = panel->GetComponent<RectTransform>();
    rt->SetAnchoredPosition(Vector2(-5000, 100));
    app.Step(1);
    ASSERT_TRUE(DrawAndKeep());
    rt->SetAnchoredPosition(Vector2(-4000, 100));
    app.Step(1);
    EXPECT_FALSE(DrawAndKeep());
    rt->SetAnchoredPosition(Vector2(-250, 100));  // Its right edge now on the screen.
    app.Step(1);
    EXPECT_TRUE(DrawAndKeep());
}

}  // namespace
