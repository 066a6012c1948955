// The badge detail pop-up.
#include "progress/BadgeDetailPanel.h"

#include "engine/Object.h"

// Fills the pop-up's widgets from a badge record and then activates its object. Widgets that are
// not set are skipped. Hide and OnDisable both end in RestoreProfileClose, which makes the
// profile's close button usable again.
void BadgeDetailPanel::Show(const BadgeDetailData* data) {
    if (data == nullptr)
        return;
    if (engine::Text* t = titleText.Get())
        t->SetText(data->Title);
    if (engine::Text* t = descriptionText.Get())
        t->SetText(data->Description);
    if (engine::Text* t = dataText.Get())
        t->SetText(data->Data);
    if (engine::Image* image = badgeImage.Get()) {
        image->SetSprite(data->BadgeSprite);
        // A badge without a picture turns the image off instead of leaving an empty one drawn.
        image->SetEnabled(!data->BadgeSprite.IsEmpty());
    }
    if (engine::Text* year = yearValueText.Get()) {
        // The mark needs both the flag and a text; otherwise it is blanked and hidden.
        const bool show = data->ShowYearValue && !data->YearValueText.empty();
        year->SetText(show ? data->YearValueText : "");
        year->GetObject()->SetActive(show);
    }
    if (engine::Image* coin = coinImage.Get())
        coin->GetObject()->SetActive(data->ShowCoinImage);
    GetObject()->SetActive(true);
}

void BadgeDetailPanel::Hide() {
    GetObject()->SetActive(false);
    RestoreProfileClose();  // Also when the pop-up was already hidden: the dialog must stay closable.
}

void BadgeDetailPanel::OnDisable() {
    RestoreProfileClose();
}

void BadgeDetailPanel::RestoreProfileClose() {
    if (engine::Button* close = profileCloseButton.Get())
        close->SetInteractable(true);
}
