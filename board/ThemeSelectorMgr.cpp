// The theme picker's highlight.
#include "board/ThemeSelectorMgr.h"

#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// Highlights the theme picker item that matches the theme manager's choice and can scroll it into
// view. LoadActiveTheme copies mode and id from the manager, ActiveItem turns them into a child
// index, and that index drives both colouring and scrolling.
int ThemeSelectorMgr::ActiveItem() const {
    switch (activeThemeMode) {
        case ThemeMgr::ThemeMode::MAP:
            return 0;
        case ThemeMgr::ThemeMode::RANDOM:
            return 1;
        case ThemeMgr::ThemeMode::FIXED:
            // The first two children are the map and random items, so SNOW (3) is child 5.
            return static_cast<int>(activeThemeID) + 2;
    }
    return -1;
}

void ThemeSelectorMgr::LoadActiveTheme(bool scrollToItem) {
    ThemeMgr* themes = ThemeMgr::Instance;
    if (themes == nullptr)
        return;
    activeThemeMode = themes->GetActiveThemeMode();
    activeThemeID = themes->GetActiveThemeID();
    const int active = ActiveItem();
    engine::Object* own = GetObject();
    for (std::size_t i = 0; i < own->ChildCount(); ++i) {
        if (auto* image = own->Child(i)->GetComponent<engine::Image>())
            image->SetColor(static_cast<int>(i) == active ? colorActive : colorInactive);
    }
    engine::ScrollRect* view = scrollRect.Get();
    if (!scrollToItem || view == nullptr || active < 0 || active >= static_cast<int>(own->ChildCount()))
        return;
    auto* content = GetComponent<engine::RectTransform>();
    auto* item = own->Child(static_cast<std::size_t>(active))->GetComponent<engine::RectTransform>();
    engine::RectTransform* viewport = view->Viewport();
    if (content == nullptr || item == nullptr || viewport == nullptr)
        return;
    view->StopMovement();
    // The content moves opposite to the item's offset: viewport x 10 and item x 300 give content x
    // -310.
    content->SetAnchoredPosition(
        {-(viewport->AnchoredPosition().x + item->AnchoredPosition().x), -item->AnchoredPosition().y});
}
