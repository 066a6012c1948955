// Text fields: focus, typing, the caret and the end of an edit.
#include "engine/ui/InputField.h"

#include <cmath>
#include <vector>

#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "platform/Utf8.h"

namespace engine {
namespace {

// The one field that takes typing: the device has one keyboard.
Handle<InputField>& ActiveField() {
    // Shared by all fields. ActivateInputField sets it, and DeactivateInputField clears it only
    // for the field it still names.
    static Handle<InputField> active;
    return active;
}

// Covers 0x00 to 0x1F (tab and line breaks included) and 0x7F to 0x9F; the space at 0x20 and the
// no-break space at 0xA0 are kept.
bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

}  // namespace

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Filters the present text again: limit 3 cuts "hello" to "hel" and raises onValueChanged.
    Set(text_, true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Set(text_, true);
}

void InputField::SetTextComponent(Text* text) {
    textComponent_ = text;
    if (text != nullptr)
        text->SetSupportRichText(false);  // What the player types is shown as typed, tags included.
    Show();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    placeholder_ = placeholder;
    Show();
}

std::string InputField::Kept(const std::string& text) const {
    std::string out;
    int count = 0;
    for (char32_t cp : platform::Utf8::Decode(text)) {
        const bool keep =
            contentType_ == ContentType::IntegerNumber ? cp >= U'0' && cp <= U'9' : !IsControl(cp);
        if (!keep)
            continue;
        // Dropped characters do not count: "1a2b34" as IntegerNumber with limit 3 gives "123".
        if (characterLimit_ > 0 && count == characterLimit_)
            break;
        platform::Utf8::Append(out, cp);
        ++count;
    }
    return out;
}

void InputField::Set(const std::string& text, bool notify) {
    // Kept builds a new string, so text may refer to text_ itself, as it does from
    // SetCharacterLimit. Typing at the limit gives an equal string and so raises no event.
    std::string kept = Kept(text);
    if (kept == text_)
        return;
    text_ = std::move(kept);
    Show();
    if (notify)
        onValueChanged_.Raise(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable())
        return;
    // The other field ends its edit while it is still the active one, so it clears the shared text
    // handler before this field installs its own.
    if (InputField* other = ActiveField().Get(); other != nullptr && other != this)
        other->DeactivateInputField();
    // Set before SetSelected below, so an OnSelect that leads back here returns at once.
    focused_ = true;
    ActiveField() = this;
    // The handlers hold a handle instead of this, and check it on each call, as the field may be
    // gone by then.
    const Handle<InputField> self(this);
    Input::SetTextHandler(
        [self](const std::string& typed) {
            if (InputField* f = self.Get())
                f->Type(typed);
        },
        [self](KeyCode key) {
            if (InputField* f = self.Get())
                f->OnKey(key);
        });
    Input::SetTextInputActive(true);
    caretSince_ = Time::UnscaledTime();
    if (EventSystem::GetSelected() != this)
        EventSystem::SetSelected(this);
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_)
        return;
    // Cleared first, so an OnDeselect caused by the selection change below returns early and
    // onEndEdit is raised once per edit.
    focused_ = false;
    if (ActiveField().Get() == this) {
        ActiveField().Reset();
        Input::SetTextHandler({});
        Input::SetTextInputActive(false);
    }
    Show();
    // If the selection has already moved to another object, it is left alone.
    if (EventSystem::GetSelected() == this)
        EventSystem::SetSelected(nullptr);
    onEndEdit_.Raise(text_);
}

bool InputField::IsCaretShown() const {
    const Text* text = textComponent_.Get();
    return text != nullptr && text->CaretShown();
}

void InputField::Type(const std::string& typed) {
    if (!focused_)
        return;
    caretSince_ = Time::UnscaledTime();  // The caret stays on while the player types.
    Set(text_ + typed, true);
}

void InputField::OnKey(KeyCode key) {
    if (!focused_)
        return;
    if (key == KeyCode::Enter) {
        DeactivateInputField();
    } else if (key == KeyCode::Delete && !text_.empty()) {
        // Works on code points, since removing the last byte could split a character stored in
        // several.
        std::vector<char32_t> cps = platform::Utf8::Decode(text_);
        cps.pop_back();
        std::string shorter;
        for (char32_t cp : cps)
            platform::Utf8::Append(shorter, cp);
        caretSince_ = Time::UnscaledTime();
        Set(shorter, true);
    }
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    // Ends the edit first, so onEndEdit is raised before the base class handles the disabling.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Show();
}

// Brings the text, caret and placeholder in line with the state. Update calls it every frame for
// the blink, so the text is set only when it differs.
void InputField::Show() {
    if (Text* text = textComponent_.Get()) {
        if (text->GetText() != text_)
            text->SetText(text_);
        bool on = focused_;
        if (on && caretBlinkRate_ > 0.0f) {
            const double period = 1.0 / caretBlinkRate_;
            // On for the first half of each period: at 0.85 blinks a second the period is about
            // 1.18 s, with the caret shown for 0.59 s. Resetting caretSince_ restarts at the shown
            // half.
            on = std::fmod(Time::UnscaledTime() - caretSince_, period) < period / 2.0;
        }
        text->SetCaretShown(on);
    }
    if (Graphic* placeholder = placeholder_.Get())
        placeholder->SetEnabled(text_.empty());
}

}  // namespace engine
