// The language list's highlight.
#include "shell/LanguagePanel.h"

#include <string>

#include "engine/ui/Image.h"
#include "platform/Localization.h"
#include "widgets/ScrollToItem.h"

// Compares each entry's object name with the current language and paints the match in the
// highlight colour, the others white, so a repeated call also undoes an earlier highlight.
void LanguagePanel::Highlight() {
    const std::string current = platform::Localization::CurrentLanguage();
    if (current.empty())
        return;
    ScrollToItem* scroller = GetObject()->GetComponentInChildren<ScrollToItem>(true);
    for (const engine::Handle<engine::Object>& handle : languages) {
        engine::Object* entry = handle.Get();
        if (entry == nullptr)
            continue;
        const bool selected = entry->Name() == current;
        engine::Image* image = nullptr;
        // Only images below the entry count, not one on the entry itself; the search ends at the
        // first child whose subtree has one.
        for (engine::Object* child : entry->Children()) {
            if ((image = child->GetComponentInChildren<engine::Image>(true)) != nullptr)
                break;
        }
        if (image != nullptr)
            image->SetColor(selected ? highlightedColor : engine::Color::White());
        // Without a scroller the colours are still set.
        if (selected && scroller != nullptr)
            scroller->OnClickScrollTo(entry->GetComponent<engine::RectTransform>());
    }
}
