// Text fields: a press focuses one and starts the device's text input; typed text, Backspace on
// multibyte text, the character limit and the digits-only content type shape what it holds; Enter or a
// press elsewhere ends the edit once; the placeholder shows while it is empty and the caret blinks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Headless.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using engine::Input;
using engine::InputField;
using engine::KeyCode;
using engine::Object;
using engine::RectTransform;

Object* Node(Object* parent, const std::string& name, float x, float y, float w, float h) {
    Object* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta({w, h});
    return o;
}

class TextFields : public ::testing::Test {
  protected:
    void SetUp() override {
        Object* canvas = Object::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        Node(canvas, "Backdrop", 0, 0, 1080, 1920)->AddComponent<engine::Image>();
        first = MakeField(canvas, "Mail", 1200);
        second = MakeField(canvas, "Code", 800);
        first->OnValueChanged().Add([this](const std::string& t) { changes.push_back(t); });
        first->OnEndEdit().Add([this](const std::string& t) { ends.push_back(t); });
        app.Step(1);
    }
    InputField* MakeField(Object* canvas, const std::string& name, float y) {
        Object* o = Node(canvas, name, 100, y, 880, 150);
        o->AddComponent<engine::Image>();
        auto* field = o->AddComponent<InputField>();
        auto* placeholder = Node(o, "Placeholder", 20, 0, 840, 150)->AddComponent<engine::Text>();
        placeholder->SetText("Type here");
        placeholder->SetRaycastTarget(false);
        field->SetTextComponent(Node(o, "Text", 20, 0, 840, 150)->AddComponent<engine::Text>());
        field->SetPlaceholder(placeholder);
        return field;
    }
    void Click(const InputField* field) {
        const engine::Rect r = field->GetComponent<RectTransform>()->WorldRect();
        Input::PressPointer(r.x + 10, r.y + 10);
        app.Step(1);
    }
    // Types the pieces in one frame, "\b" standing for a Backspace key (down and up, as a window
    // reports a quick press) between them.
    void Type(const std::vector<std::string>& pieces) {
        for (const std::string& p : pieces) {
            if (p == "\b") {
                Input::PressKey(KeyCode::Delete);
                Input::ReleaseKey(KeyCode::Delete);
            } else {
                Input::TypeText(p);
            }
        }
        app.Step(2);
    }

    engine::Headless app;
    InputField* first = nullptr;
    InputField* second = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(TextFields, APressFocusesTheFieldAndAPressElsewhereEndsTheEditOnce) {
    Input::TypeText("lost");  // Nothing focused: typing goes nowhere.
    app.Step(1);
    EXPECT_FALSE(Input::IsTextInputActive());
    EXPECT_TRUE(first->Placeholder()->IsEnabled());

    Click(first);
    EXPECT_TRUE(first->IsFocused());
    EXPECT_EQ(engine::EventSystem::GetSelected(), first);
    EXPECT_TRUE(Input::IsTextInputActive());
    Type({"ana", "@", "example.org"});
    EXPECT_EQ(first->GetText(), "ana@example.org");
    EXPECT_EQ(first->TextComponent()->GetText(), "ana@example.org");
    EXPECT_FALSE(first->Placeholder()->IsEnabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"ana", "ana@", "ana@example.org"}));

    Input::PressPointer(5, 5);  // The backdrop: no control there.
    app.Step(1);
    EXPECT_FALSE(first->IsFocused());
    EXPECT_FALSE(Input::IsTextInputActive());
    EXPECT_FALSE(first->IsCaretShown());
    EXPECT_EQ(ends, (std::vector<std::string>{"ana@example.org"}));
    Type({"more"});
    EXPECT_EQ(first->GetText(), "ana@example.org");
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(TextFields, EnterEndsTheEditAndAnotherFieldTakesTheTyping) {
    Click(first);
    Type({"12"});
    Input::TapKey(KeyCode::Enter);
    app.Step(2);
    EXPECT_EQ(ends, (std::vector<std::string>{"12"}));
    EXPECT_FALSE(first->IsFocused());
    EXPECT_EQ(engine::EventSystem::GetSelected(), nullptr);

    Click(first);
    Click(second);  // Moving on ends the first field's edit; the second takes the typing.
    EXPECT_EQ(ends, (std::vector<std::string>{"12", "12"}));
    EXPECT_TRUE(second->IsFocused());
    Type({"x"});
    EXPECT_EQ(first->GetText(), "12");
    EXPECT_EQ(second->GetText(), "x");

    second->SetInteractable(false);  // Refused while it cannot be used; disabling a focused field ends it.
    first->SetInteractable(false);
    Click(first);
    EXPECT_FALSE(first->IsFocused());
    first->SetInteractable(true);
    Click(first);
    first->SetEnabled(false);
    EXPECT_EQ(ends.size(), 3u);
    EXPECT_FALSE(Input::IsTextInputActive());
}

TEST_F(TextFields, TypingKeepsWhatTheContentTypeAndLimitAllow) {
    struct Case {
        InputField::ContentType type;
        int limit;
        std::vector<std::string> typed;
        std::string expected;
    };
    using T = InputField::ContentType;
    const Case cases[] = {
        {T::Standard, 0, {"ab", "\b", "c"}, "ac"},     // Backspace in its place between the texts.
        {T::Standard, 0, {"añ€😀", "\b", "\b"}, "añ"},  // A code point at a time, of two to four bytes.
        {T::Standard, 0, {"\b", "z"}, "z"},
        {T::Standard, 5, {"ünïcödé"}, "ünïcö"},  // The limit counts characters, not bytes.
        {T::Standard, 3, {"ab", "cd", "\b", "e"}, "abe"},
        {T::Standard, 0, {"a\tb\nc\x7f"}, "abc"},     // One line: control characters dropped.
        {T::Standard, 0, {"\xff"}, "\xEF\xBF\xBD"},   // Ill-formed bytes read as the replacement character.
        {T::IntegerNumber, 1, {"a", "7", "9"}, "7"},  // One digit, as a code field holds.
        {T::IntegerNumber, 0, {"4 2-1x٣"}, "421"},    // Only the digits 0 to 9.
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        first->SetTextWithoutNotify("");
        first->SetContentType(c.type);
        first->SetCharacterLimit(c.limit);
        Click(first);
        Type(c.typed);
        EXPECT_EQ(first->GetText(), c.expected);
        first->DeactivateInputField();
    }

    // Code sets the text through the same rules, and tells only when it changes.
    changes.clear();
    first->SetContentType(T::IntegerNumber);
    first->SetCharacterLimit(6);
    first->SetText("12a3456789");
    first->SetText("123456");
    EXPECT_EQ(first->GetText(), "123456");
    EXPECT_EQ(changes, (std::vector<std::string>{"123456"}));
}

TEST_F(TextFields, TheCaretBlinksWhileFocusedAndStaysOnWhileTyping) {
    Click(first);
    // 0.85 blinks a second: on for the first ~0.59 s, off for the next.
    EXPECT_TRUE(first->IsCaretShown());
    app.StepSeconds(0.7);
    EXPECT_FALSE(first->IsCaretShown());
    Type({"a"});
    EXPECT_TRUE(first->IsCaretShown());
    app.StepSeconds(1.2);
    EXPECT_TRUE(first->IsCaretShown());  // A whole blink later: on again.
    first->DeactivateInputField();
    EXPECT_FALSE(first->IsCaretShown());
}

}  // namespace
