// Short one-line messages shown one at a time, each coloured by its severity; a message already on screen
// or already waiting is dropped. Belongs to its scene; holds UI state only (nothing is saved). The panel
// hides itself after its display time (set on the panel); the service waits for that before the next one.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Color.h"
#include "engine/ui/Text.h"

class ToastMgr : public engine::Component {
  public:
    enum class MessageSeverity { NORMAL = 0, HIGHLIGHT = 1, WARNING = 2, ERROR = 3 };

    // A waiting message. The severity and the text are kept apart, so a text may hold any character.
    struct Message {
        MessageSeverity severity = MessageSeverity::NORMAL;
        std::string text;
        friend bool operator==(const Message&, const Message&) = default;
    };

    // The live service: else the first one in the loaded scenes, else a new object "ToastMgr".
    static ToastMgr* Instance();

    // Queues a message; an empty one, the one on screen and one already waiting are ignored.
    void ShowMessage(std::string_view message, MessageSeverity severity);

    // The value's name ("ERROR"); a number outside the enumeration gives its decimal text.
    static std::string SeverityName(MessageSeverity severity);
    // The stored form of a message: the severity's name, "|" and the text ("ERROR|Invalid data").
    static std::string MessageKey(const Message& message);

    const std::deque<Message>& WaitingMessages() const { return messageList; }
    const std::optional<std::string>& CurrentMessageKey() const { return currentMessageKey; }

    // Set on the component in the scene.
    engine::Handle<engine::Object> toastPanel;
    engine::Handle<engine::Text> toastText;
    engine::Color normalColor = engine::Color::White();
    engine::Color highlightColor = engine::Color::White();
    engine::Color warningColor = engine::Color::White();
    engine::Color errorColor = engine::Color::White();

  protected:
    void Awake() override;
    void Update() override;

  private:
    bool IsPanelHidden() const;
    void ApplyColor(MessageSeverity severity);

    static inline engine::Handle<ToastMgr> instance;

    std::deque<Message> messageList;               // Waiting, in order.
    std::optional<std::string> currentMessageKey;  // The stored form of the message on screen.
};
