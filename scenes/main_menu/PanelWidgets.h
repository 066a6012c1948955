// Small building blocks of the main menu's panels and dialogs: a modal root with its panel, a labelled
// button, a mark and a line of text, sized from the theme.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/Theme.h"

namespace scenes::panel {

inline constexpr float kRowHeight = theme::kButtonHeight * 0.6f;
inline constexpr float kRowGap = theme::kMargin / 3;
inline constexpr float kMarkSize = theme::kIconSize * 0.6f;

// The distance from the panel's top to row `row` (0 is the first row under the title).
inline float RowTop(int row) {
    return theme::kMargin + 160.0f + static_cast<float>(row) * (kRowHeight + kRowGap);
}

// A full-screen dimmer that catches presses, with a centred panel; both under parent, hidden when asked.
inline engine::UiNode Modal(engine::UiNode& parent, const std::string& name, float height,
                            const std::string& title) {
    engine::UiNode root = parent.Child(name);
    root.Stretch().Image(theme::kDimmer);
    engine::UiNode panel = root.Child("Panel");
    panel.Size(theme::kDialogWidth, height).Image(theme::kPanelSprite, theme::kPanel).Sliced();
    panel.Child("Title").Top(theme::kMargin, 160).Text(title, theme::kFontHeading, theme::kInk).NoRaycast();
    return root;
}

// A button in row `row` of a panel, with its label.
inline engine::UiNode Button(engine::UiNode& panel, const std::string& name, int row,
                             const std::string& label, std::function<void()> onClick,
                             float width = theme::kWideButtonWidth) {
    engine::UiNode button = panel.Child(name);
    button.Anchor({0.5f, 1.0f})
        .At(0, -(RowTop(row) + kRowHeight / 2))
        .Size(width, kRowHeight)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced()
        .Button(std::move(onClick));
    button.Child("Label").Stretch().Text(label, theme::kFontBody, theme::kAccentText).NoRaycast();
    return button;
}

// A line of text in row `row`.
inline engine::Text* Line(engine::UiNode& panel, const std::string& name, int row,
                          const std::string& text = "") {
    return panel.Child(name)
        .Anchor({0.5f, 1.0f})
        .At(0, -(RowTop(row) + kRowHeight / 2))
        .Size(theme::kDialogWidth - 2 * theme::kMargin, kRowHeight)
        .Text(text, theme::kFontSmall, theme::kInkSoft)
        .NoRaycast()
        .Get<engine::Text>();
}

// A small mark at the right end of a button.
inline engine::Object* Mark(engine::UiNode& button, const std::string& name, std::string_view sprite,
                            engine::Color color = engine::Color::White()) {
    return button.Child(name)
        .Anchor({1.0f, 0.5f})
        .At(-kMarkSize, 0)
        .Size(kMarkSize, kMarkSize)
        .Image(sprite, color)
        .PreserveAspect()
        .NoRaycast()
        .Get();
}

// A press handler that calls a member of a component while the component exists.
template <class T>
std::function<void()> Call(T* component, void (T::*action)()) {
    const engine::Handle<T> handle(component);
    return [handle, action] {
        if (T* c = handle.Get())
            (c->*action)();
    };
}

// Shows the object at path (inactive included) when it exists.
inline std::function<void()> ShowAt(std::string path) {
    return [path = std::move(path)] {
        if (engine::Object* o = engine::Object::Find(path, true))
            o->SetActive(true);
    };
}

// Hides the object while it exists.
inline std::function<void()> Hide(engine::Object* object) {
    const engine::Handle<engine::Object> handle(object);
    return [handle] {
        if (engine::Object* o = handle.Get())
            o->SetActive(false);
    };
}

}  // namespace scenes::panel
