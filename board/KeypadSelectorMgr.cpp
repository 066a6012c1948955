// The keypad layout picker's highlight and theme.
#include "board/KeypadSelectorMgr.h"

#include "board/Game_Events.h"
#include "board/KeypadMgr.h"
#include "board/ThemeMgr.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"

// Highlights the stored layout's item and gives the previews the theme's keypad colour. Enabling
// reads the layout from KeypadMgr, scrolls to its item, then subscribes and applies the current
// theme. An item's child index is its layout number, so the order of the children must match
// KeypadID.
void KeypadSelectorMgr::OnEnable() {
    LoadActiveKeypad(true);
    Game_Events::On_Theme_Change.Add([this](const Theme& theme) { On_Theme_Change(theme); }, this);
    if (ThemeMgr::Instance != nullptr)
        On_Theme_Change(ThemeMgr::activeTheme);
}

void KeypadSelectorMgr::OnDisable() {
    Game_Events::On_Theme_Change.RemoveOwner(this);
}

void KeypadSelectorMgr::LoadActiveKeypad(bool scrollToItem) {
    activeKeypad = static_cast<int>(KeypadMgr::GetActiveKeypad());
    engine::Object* own = GetObject();
    for (std::size_t i = 0; i < own->ChildCount(); ++i) {
        if (auto* image = own->Child(i)->GetComponent<engine::Image>())
            image->SetColor(static_cast<int>(i) == activeKeypad ? colorActive : colorInactive);
    }
    engine::ScrollRect* view = scrollRect.Get();
    // With fewer children than layouts the index may have no item; then none is highlighted and
    // the view stays put.
    if (!scrollToItem || view == nullptr || activeKeypad >= static_cast<int>(own->ChildCount()))
        return;
    auto* content = GetComponent<engine::RectTransform>();
    auto* item = own->Child(static_cast<std::size_t>(activeKeypad))->GetComponent<engine::RectTransform>();
    engine::RectTransform* viewport = view->Viewport();
    if (content == nullptr || item == nullptr || viewport == nullptr)
        return;
    // Movement still under way would carry the content off the position set next.
    view->StopMovement();
    // With the viewport at (20, 0) and the item at (300, -40), the content moves to (-320, -40).
    content->SetAnchoredPosition({-(viewport->AnchoredPosition().x + item->AnchoredPosition().x),
                                  item->AnchoredPosition().y - viewport->AnchoredPosition().y});
}

void KeypadSelectorMgr::On_Theme_Change(const Theme& theme) {
    if (activeTheme && *activeTheme == theme)
        return;
    activeTheme = theme;
    // A fully transparent keypad colour would leave the preview without a visible background, so
    // the board's background colour stands in.
    const engine::Color colour =
        theme.keypadBackgroundColor.a > 0.0f ? theme.keypadBackgroundColor : theme.backgroundColor;
    for (const auto& handle : keypadBackgroundImages) {
        if (engine::Image* image = handle.Get())
            image->SetColor(colour);
    }
}
