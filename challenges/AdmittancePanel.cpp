// Showing the ticket and claiming it.
#include "challenges/AdmittancePanel.h"

#include <string>

#include "challenges/EventMgr.h"
#include "challenges/UserEventData.h"
#include "core/SFX_Manager.h"
#include "platform/Localization.h"
#include "widgets/Close_Panel.h"

namespace {

// The messages break their line with "\r\n"; the text widget breaks at "\n" and would draw the "\r".
void SetMessage(engine::Text* text, std::string message) {
    // Callers pass the handle's result unchecked, so a text not set in the scene ends here.
    if (text == nullptr)
        return;
    std::erase(message, '\r');
    text->SetText(message);
}

}  // namespace

// Refilling at each enable picks up a ticket claimed since the last showing, and sets the action
// that Button_OnClick will carry out.
void AdmittancePanel::OnEnable() {
    LoadUI();
}

void AdmittancePanel::LoadUI() {
    using L = platform::Localization;
    // Without an event the name and dates keep their previous text, but the ticket part below is
    // still filled.
    if (const EventMgr* event = EventMgr::Instance()) {
        if (engine::Text* name = nameText.Get())
            name->SetText(event->GetName());
        if (engine::Text* duration = durationText.Get())
            duration->SetText(event->GetDurationText());
    }
    if (engine::Object* b = button.Get())
        b->SetActive(true);
    const UserEventData* record = UserEventData::Instance();
    // A missing record counts as having no ticket, so the panel then offers the claim.
    const bool hasTicket = record != nullptr && record->HasTicket;
    if (hasTicket) {
        SetMessage(requisitesStatusText.Get(),
                   L::Translate("Events/Ticket/hasTicket",
                                "You already own a ticket for this event.\r\nLet's play!"));
        if (engine::Text* label = buttonText.Get())
            label->SetText(L::Translate("Events/Ticket/btnClose", "Close"));
        buttonAction = Action::CLOSE;
    } else {
        SetMessage(requisitesStatusText.Get(),
                   L::Translate("Events/Ticket/requisitesMet",
                                "Requisites met! Congratulations!\r\nClaim your ticket for FREE!"));
        if (engine::Text* label = buttonText.Get())
            label->SetText(L::Translate("Events/Ticket/btnClaim", "Claim"));
        // Set together with its label in both branches; changing one alone would make the button
        // do something other than it says.
        buttonAction = Action::CLAIM;
    }
}

void AdmittancePanel::Button_OnClick() {
    SFX_Manager::PlayClick();
    switch (buttonAction) {
        case Action::CLAIM:
            if (SFX_Manager* sounds = SFX_Manager::Instance())
                sounds->PlayAudio(SFX_Manager::AudioClip::RIGHT);
            // The flag is set before saving so that the stored record includes the ticket. With no
            // record nothing is claimed, yet the panel still closes.
            if (UserEventData* record = UserEventData::Instance()) {
                record->HasTicket = true;
                record->SaveEventData();
            }
            Close();
            break;
        case Action::CLOSE:
            Close();
            break;
        // The state before LoadUI has first run: a press only makes the click sound.
        case Action::NONE:
            break;
    }
}

// Closing relies on a Close_Panel on the same object; without one the panel stays open, though a
// claim is already saved.
void AdmittancePanel::Close() {
    if (auto* closer = GetComponent<Close_Panel>())
        closer->CallAnimationClose();
}
