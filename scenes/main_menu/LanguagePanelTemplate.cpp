// The language list: one entry per localisation table in a scroll view; starts hidden.
#include <string>

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "platform/Localization.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"
#include "shell/LanguagePanel.h"
#include "widgets/ScrollToItem.h"

namespace scenes {

// Builds the language list hidden and returns its root. It makes one entry for each language the
// localisation reports, in that order, and registers the entry objects with LanguagePanel.
// Pressing an entry stores the choice, refreshes the highlight and, if the language differs,
// reloads the scene, since texts are translated while the screen is built.
engine::Object* BuildLanguagePanel(engine::UiNode& parent) {
    using L = platform::Localization;
    engine::UiNode root = panel::Modal(parent, "LanguagePanel", panel::RowTop(8) + theme::kMargin,
                                       L::Translate("Setup/Main/language", "Language"));
    auto* list = root.Add<LanguagePanel>();
    list->highlightedColor = theme::kHighlight;
    engine::UiNode box(*root.Get()->FindChild("Panel"));

    engine::UiNode view = box.Child("List");
    // The view is placed by its centre: three row heights below the top of row 0, with a height of
    // six, makes it start at row 0. Close then follows in row 7.
    view.Anchor({0.5f, 1.0f})
        .At(0, -(panel::RowTop(0) + 3 * panel::kRowHeight))
        .Size(theme::kWideButtonWidth, 6 * panel::kRowHeight);
    auto* scroll = view.Add<engine::ScrollRect>();
    engine::UiNode viewport = view.Child("Viewport");
    viewport.Stretch().Image(theme::kBarTrack).Add<engine::Mask>();
    engine::UiNode content = viewport.Child("Content");
    content.Top(0, 0);
    scroll->SetViewport(viewport.Rect());
    scroll->SetContent(content.Rect());
    scroll->SetHorizontal(false);
    // The scroller works on the same scroll view and content as the player's dragging, along the
    // vertical axis.
    auto* scroller = view.Add<ScrollToItem>();
    scroller->scrollRect = scroll;
    scroller->contentPanel = content.Rect();
    scroller->scrollAxisX = false;

    // The entries share this handle, and each also copies its language string, so a press doesn't
    // depend on the loop or on the list still existing.
    const engine::Handle<LanguagePanel> handle(list);
    int row = 0;
    for (const std::string& language : L::Languages()) {
        engine::UiNode entry = content.Child(language);
        // Entries are placed by their centres without a layout group: row 0 lies half a row height
        // below the content's top, row 2 two and a half.
        entry.Anchor({0.5f, 1.0f})
            .At(0, -(row * panel::kRowHeight + panel::kRowHeight / 2))
            .Size(theme::kWideButtonWidth, panel::kRowHeight)
            .Button([handle, language] {
                // The entry's choice of language, kept for the next start. The screen is built again so
                // that every text on it reads the new language.
                const bool changed = L::CurrentLanguage() != language;
                // The comparison above has to come before this call, as afterwards the old
                // language is no longer there to compare with.
                L::ChooseLanguage(language);
                if (LanguagePanel* p = handle.Get())
                    p->Highlight();
                // Reloading comes last because it replaces the scene this panel belongs to.
                // Choosing the language already in use skips it and leaves the list open.
                if (changed)
                    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().BuildIndex());
            });
        // The background is inset by half a gap on each side, so two neighbouring entries show one
        // full gap between them while their press areas still touch.
        entry.Child("Background").Stretch(panel::kRowGap / 2).Image(engine::Color::White()).NoRaycast();
        entry.Child("Label")
            .Stretch()
            .Text(L::NativeName(language), theme::kFontBody, theme::kInk)
            .NoRaycast();
        // Entries are added in row order, so an index in this list is also the row number.
        list->languages.emplace_back(entry.Get());
        ++row;
    }
    panel::Button(box, "CloseButton", 7, L::Translate("Dialog/close", "Close"), panel::Hide(root.Get()))
        .BackKey();
    root.Active(false);
    return root.Get();
}

}  // namespace scenes
