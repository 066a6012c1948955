// A one-line text field the player types into. A press focuses it (it takes the selection and asks the
// device for text input); typed text goes on at the end, within the character limit and the content type;
// Backspace or Delete takes the last character off (a whole code point, however many bytes); Enter, or the
// focus moving elsewhere, ends the edit. It shows its text in its text component, its placeholder while
// the text is empty, and a blinking caret while focused. Holds UI state only: nothing is saved.
#pragma once

#include <string>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public PointerClickHandler {
  public:
    enum class ContentType {
        Standard,       // Any printable text (control characters and line breaks are dropped).
        IntegerNumber,  // The decimal digits 0 to 9 only (a code, a number of things).
    };

    const std::string& GetText() const { return text_; }
    // Sets the text as typing would keep it (content type, then limit) and, when that changes the text,
    // raises onValueChanged. SetTextWithoutNotify does the same silently.
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

    int CharacterLimit() const { return characterLimit_; }  // In characters (code points); 0: none.
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType type);

    // The text that shows what is typed (the field's child), and what shows while nothing is.
    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* text);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* placeholder);
    float CaretBlinkRate() const { return caretBlinkRate_; }  // Blinks a second; 0 keeps it on.
    void SetCaretBlinkRate(float rate) { caretBlinkRate_ = rate; }

    // Raised with the new text after each change; onEndEdit with the text when an edit ends (Enter, the
    // focus leaving, the field being disabled while focused). Each listener through the guarded boundary.
    Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
    Event<const std::string&>& OnEndEdit() { return onEndEdit_; }

    // Whether the field takes typing now. Activate is what a press does (refused while not interactable).
    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // The caret as it is drawn this frame (tests).
    bool IsCaretShown() const;

    void OnPointerClick(const PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Set(const std::string& text, bool notify);
    void Type(const std::string& typed);
    void OnKey(KeyCode key);
    std::string Kept(const std::string& text) const;  // What the content type and limit let stand.
    void Show();

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Handle<Text> textComponent_;
    Handle<Graphic> placeholder_;
    float caretBlinkRate_ = 0.85f;
    bool focused_ = false;
    double caretSince_ = 0;  // Unscaled time the caret last restarted its blink (on focus, on typing).
    Event<const std::string&> onValueChanged_{"InputField.onValueChanged"};
    Event<const std::string&> onEndEdit_{"InputField.onEndEdit"};
};

}  // namespace engine
