// The toast service: de-duplication by severity and text, and one message at a time on the panel.
#include "core/ToastMgr.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/Tavrin.h"

// Feeds queued messages to a panel in the scene, one at a time. ShowMessage only filters repeats
// and appends; Update takes the front message once the panel is hidden, fills in the text, records
// the key and switches the panel on. The panel's active flag is what passes the turn on: hiding it
// lets the next message out. Instance and Awake both fill the shared handle, and a second
// component removes itself in Awake.
ToastMgr* ToastMgr::Instance() {
    if (ToastMgr* live = instance.Get())
        return live;
    if (ToastMgr* placed = engine::FindObjectOfType<ToastMgr>()) {
        instance = placed;
        return placed;
    }
    engine::Object* object = engine::Object::Create("ToastMgr");
    ToastMgr* made = object->AddComponent<ToastMgr>();
    instance = made;
    return made;
}

std::string ToastMgr::SeverityName(MessageSeverity severity) {
    switch (severity) {
        case MessageSeverity::NORMAL:
            return "NORMAL";
        case MessageSeverity::HIGHLIGHT:
            return "HIGHLIGHT";
        case MessageSeverity::WARNING:
            return "WARNING";
        case MessageSeverity::ERROR:
            return "ERROR";
    }
    return std::to_string(static_cast<int>(severity));
}

std::string ToastMgr::MessageKey(const Message& message) {
    return SeverityName(message.severity) + "|" + message.text;
}

void ToastMgr::Awake() {
    ToastMgr* live = instance.Get();
    if (live != nullptr && live != this) {
        engine::Destroy(this);  // The scene's first service stays.
        return;
    }
    instance = this;
    // Update shows a message only while the panel is inactive, so a panel left active in the scene
    // would hold back the queue until something hid it.
    if (engine::Object* panel = toastPanel.Get())
        panel->SetActive(false);
}

void ToastMgr::ShowMessage(std::string_view message, MessageSeverity severity) {
    if (message.empty())
        return;
    Message entry{severity, std::string(message)};
    // The key includes the severity, so the same text as WARNING is still accepted while ERROR is
    // on screen. The key stands until the first Update after the panel hides.
    if (currentMessageKey.has_value() && *currentMessageKey == MessageKey(entry))
        return;
    if (std::find(messageList.begin(), messageList.end(), entry) != messageList.end())
        return;
    messageList.push_back(std::move(entry));
}

bool ToastMgr::IsPanelHidden() const {
    const engine::Object* panel = toastPanel.Get();
    return panel != nullptr && !panel->ActiveSelf();
}

void ToastMgr::Update() {
    // Without a panel nothing can show, so messages wait for one.
    if (!IsPanelHidden())
        return;
    // Cleared before the queue is checked, so a text can be shown again later even when nothing
    // follows it.
    currentMessageKey.reset();
    if (messageList.empty())
        return;
    Message next = std::move(messageList.front());
    messageList.pop_front();
    // Colour and text are set before the panel is switched on, so it does not appear with the
    // previous message's look.
    ApplyColor(next.severity);
    if (engine::Text* text = toastText.Get())
        text->SetText(next.text);
    currentMessageKey = MessageKey(next);
    // IsPanelHidden answers true only for a panel that exists, so the handle needs no second null
    // test.
    toastPanel.Get()->SetActive(true);
}

void ToastMgr::ApplyColor(MessageSeverity severity) {
    engine::Text* text = toastText.Get();
    switch (severity) {
        case MessageSeverity::NORMAL:
            if (text != nullptr)
                text->SetColor(normalColor);
            return;
        case MessageSeverity::HIGHLIGHT:
            if (text != nullptr)
                text->SetColor(highlightColor);
            return;
        case MessageSeverity::WARNING:
            if (text != nullptr)
                text->SetColor(warningColor);
            return;
        case MessageSeverity::ERROR:
            if (text != nullptr)
                text->SetColor(errorColor);
            return;
    }
    // Not a severity: the colour stays as it was.
    Tavrin::HandleException(std::make_exception_ptr(
        std::invalid_argument("Unknown message severity: " + std::to_string(static_cast<int>(severity)))));
}
