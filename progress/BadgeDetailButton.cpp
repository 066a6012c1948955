// A badge slot's press: the detail pop-up over the profile.
#include "progress/BadgeDetailButton.h"

#include "progress/BadgeDetailPanel.h"

engine::Button* BadgeDetailButton::SlotButton() {
    if (!button)
        button = GetComponent<engine::Button>();
    return button.Get();
}

void BadgeDetailButton::Configure(BadgeDetailPanel* panel, std::optional<BadgeDetailData> data,
                                  engine::Button* closeButton, bool interactable) {
    badgeDetailPanel = panel;
    badgeDetailData = std::move(data);
    parentCloseButton = closeButton;
    engine::Button* slot = SlotButton();
    if (slot == nullptr)
        return;
    slot->OnClick().Clear();
    if (interactable && panel != nullptr && badgeDetailData) {
        const engine::Handle<BadgeDetailButton> self(this);
        slot->OnClick().Add([self] {
            if (BadgeDetailButton* b = self.Get())
                b->ShowDetail();
        });
        slot->SetInteractable(true);
    } else {
        slot->SetInteractable(false);
    }
}

void BadgeDetailButton::ShowDetail() {
    BadgeDetailPanel* panel = badgeDetailPanel.Get();
    if (panel == nullptr || !badgeDetailData)
        return;  // Nothing shows, so nothing would give the close button back.
    panel->profileCloseButton = parentCloseButton;  // The pop-up gives it back when it closes.
    panel->Show(&*badgeDetailData);
    if (engine::Button* close = parentCloseButton.Get())
        close->SetInteractable(false);
}
