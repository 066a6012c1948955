// The on-screen keyboard stand-in.
#include "platform/TouchScreenKeyboard.h"

#include "platform/Settings.h"
#include "platform/Utf8.h"

namespace platform {

namespace {

// Keeps at most one keyboard in the shared current: Open closes the earlier one before replacing
// it, and Close or FinishForTest lets it go. Text set by Open, SetText and the typing and pasting
// helpers is cut to the character limit. Those helpers act on what Current returns and do nothing
// without an active keyboard.
std::string CutToLimit(const std::string& text, int limit) {
    if (limit <= 0)
        return text;
    std::size_t i = 0;
    for (int n = 0; n < limit && i < text.size(); ++n) {
        std::size_t length = 1;
        Utf8::DecodeAt(text, i, length);
        // Advances by whole characters: with limit 2, "éab" moves i from 0 to 2 to 3 and keeps
        // "éa". A length of 0 counts as 1 so the loop moves on.
        i += length == 0 ? 1 : length;
    }
    return text.substr(0, i);
}

}  // namespace

bool TouchScreenKeyboard::IsSupported() {
    const std::string value = Settings::GetString("device.isPhone", "false");
    return value == "true" || value == "1";
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(const std::string& text,
                                                               const Options& options) {
    if (!IsSupported())
        return nullptr;
    if (current)
        current->Close();
    auto keyboard = std::make_shared<TouchScreenKeyboard>();
    keyboard->options_ = options;
    keyboard->text_ = CutToLimit(text, options.characterLimit);
    current = keyboard;
    ++openCount;
    return keyboard;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Current() {
    return current && current->IsActive() ? current : nullptr;
}

void TouchScreenKeyboard::SetText(const std::string& text) {
    text_ = CutToLimit(text, options_.characterLimit);
}

void TouchScreenKeyboard::Close() {
    // A status other than Visible is kept, so closing twice changes nothing.
    if (status_ == Status::Visible)
        status_ = Status::Canceled;
    // A replaced keyboard closed late must not clear its successor. This may drop the last
    // reference, so no member may be used afterwards.
    if (current.get() == this)
        current.reset();
}

void TouchScreenKeyboard::TypeForTest(const std::string& typed) {
    if (auto keyboard = Current())
        keyboard->SetText(keyboard->text_ + typed);
}

void TouchScreenKeyboard::PasteForTest(const std::string& text) {
    if (auto keyboard = Current())
        keyboard->SetText(text);
}

void TouchScreenKeyboard::FinishForTest(Status status) {
    if (auto keyboard = Current()) {
        keyboard->status_ = status;
        current.reset();
    }
}

void TouchScreenKeyboard::ResetForTest() {
    current.reset();
    hideInput = false;
    openCount = 0;
}

}  // namespace platform
