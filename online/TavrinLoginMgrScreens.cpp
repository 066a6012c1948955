// The account flow's screens, buttons, code entry and keyboard handling (TavrinLoginMgr, continued).
#include <stdexcept>

#include "ads/FirebaseMgr.h"
#include "core/CryptoMgr.h"
#include "core/InternetChecker.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "core/ToastMgr.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "online/MailAddressCheck.h"
#include "online/NicknameMgr.h"
#include "online/TavrinLoginMgr.h"
#include "online/WSEvents.h"
#include "online/WSManager.h"
#include "platform/AndroidBridge.h"
#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/TouchScreenKeyboard.h"
#include "progress/UserMgr.h"

using platform::Localization;
using LoginStep = TavrinLoginMgr::LoginStep;

namespace {

// Puts the current step of the account flow on screen and keeps its inputs, buttons and messages
// in line with it. LoadUI leads: it ends the input and timer left from the previous screen, shows
// the panel of currentLoginStep through ActivatePanel, then lets SetupStep fill it from UserMgr,
// the stored address and the pending confirmation. SetupStep may itself call SetStep, so a load
// can end on another step. The two email steps share one input field, and the three code steps
// share one description and code entry. Messages run on a single timer that a newer message
// replaces.
void SetTextOf(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get())
        t->SetText(value);
}

// As with SetTextOf, an empty handle is skipped, so decorative parts may be absent from a layout.
// A step's own panel is not optional: ActivatePanel throws without it.
void SetActiveOf(const engine::Handle<engine::Object>& object, bool active) {
    if (engine::Object* o = object.Get())
        o->SetActive(active);
}

}  // namespace

// ---- Screens -------------------------------------------------------------------------------------------

void TavrinLoginMgr::OnEnable() {
    // This object's old subscriptions go before new ones are added, so a repeated enable cannot
    // register a handler twice and run it twice per event. The owner pointer passed to Add is the
    // key by which OnDisable finds them again.
    WSEvents::On_WebserviceStarted.RemoveOwner(this);
    WSEvents::On_WebserviceCallbackFinished.RemoveOwner(this);
    WSEvents::On_WebserviceStarted.Add([this](const std::string& ws) { On_WebserviceStarted(ws); }, this);
    WSEvents::On_WebserviceCallbackFinished.Add(
        [this](const std::string& ws, int code) { On_WebserviceCallbackFinished(ws, code); }, this);
    if (engine::InputField* field = step1EmailInputField.Get()) {
        field->OnEndEdit().RemoveOwner(this);
        field->OnEndEdit().Add([this](const std::string& value) { Step1EmailInputField_OnEndEdit(value); },
                               this);
    }
}

// Mirrors OnEnable: the lambdas hold this object, so they are taken out of the static events
// before it goes idle. Pending focus, the mobile keyboard and the inputs are then shut down as in
// LoadUI.
void TavrinLoginMgr::OnDisable() {
    WSEvents::On_WebserviceStarted.RemoveOwner(this);
    WSEvents::On_WebserviceCallbackFinished.RemoveOwner(this);
    if (engine::InputField* field = step1EmailInputField.Get())
        field->OnEndEdit().RemoveOwner(this);
    CancelPendingInputFocus();
    StopMobileCodeKeyboard();
    SetStandaloneMobileCodeInputMode(false);
    DeactivateAllInputs();
}

void TavrinLoginMgr::LoadUI() {
    // Input of the previous screen ends before the panels change, so that a focus request or
    // keyboard opened for it cannot act on the next one.
    CancelPendingInputFocus();
    StopMobileCodeKeyboard();
    SetStandaloneMobileCodeInputMode(false);
    DeactivateAllInputs();
    SetTextOf(messageText, "");
    // A timer left running would blank the new screen's message. It would also enable the submit
    // button of the new step, since MessageRoutine reads currentLoginStep after its wait, and so
    // could open CONFIRM before a nickname exists.
    if (messageRoutine.IsRunning())
        StopRoutine(messageRoutine);
    try {
        ActivatePanel(currentLoginStep);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                std::string("Invalid step (") + StepName(currentLoginStep) + ")");
        // The disclaimer is the fallback for a step that cannot be shown. When it is the one that
        // failed, falling back to it again could go round in circles, so loading ends here.
        if (currentLoginStep == LoginStep::DISCLAIMER)
            return;
        SetStep(LoginStep::DISCLAIMER, true);
        return;
    }
    SetActiveOf(mainTitle, currentLoginStep == LoginStep::DISCLAIMER);
    SetActiveOf(mainAnimations, currentLoginStep != LoginStep::DISCLAIMER);
    // Comes last for two reasons: it overwrites the general description set by ActivatePanel with
    // one that names the address, and it may move to another step, after which nothing here still
    // depends on the old one.
    SetupStep(currentLoginStep);
}

// Throws before it changes a widget if the step has no panel, which leaves the fallback in LoadUI
// a clean start. The text keys come from the step's number: value 3 reads Tavrin/Login/s3_title
// and Tavrin/Login/s3_description.
void TavrinLoginMgr::ActivatePanel(LoginStep step) {
    const auto index = static_cast<std::size_t>(step);
    engine::Object* panel = stepsPanels[index].Get();
    if (panel == nullptr)
        throw std::logic_error("No screen for the step");
    const std::string prefix = "Tavrin/Login/s" + std::to_string(static_cast<int>(step));
    SetTextOf(stepsTitles[index], Localization::Translate(prefix + "_title", ""));
    SetTextOf(stepsDescriptions[index], Localization::Translate(prefix + "_description", ""));
    for (const auto& other : stepsPanels)
        SetActiveOf(other, false);
    // Must follow the loop, which switches off this panel too, whether under its own index or
    // under another step that holds the same object.
    panel->SetActive(true);
}

// The step is used directly as an index. Steps that borrow another step's screen must be mapped by
// the caller first, as SetupStep does when it passes COLLECT_EMAIL for NEW_EMAIL_COLLECT.
void TavrinLoginMgr::SetSubmitEnabled(LoginStep step, bool enabled) {
    if (engine::Button* button = stepsBtnSubmit[static_cast<std::size_t>(step)].Get())
        button->SetInteractable(enabled);
}

void TavrinLoginMgr::SetStep5NicknamePlaceholderVisible(bool visible) {
    SetActiveOf(step5NicknamePlaceholder, visible);
}

// The account's address is kept encrypted as the alternative id. A missing id and a failed
// decryption both give an empty string, the latter after a report, so screens can show the result
// without a guard of their own.
std::string TavrinLoginMgr::CurrentAddress() const {
    const std::optional<std::string> alternative = UserMgr::GetAlternativeID();
    if (!alternative || alternative->empty())
        return "";
    try {
        return CryptoMgr::DecryptECB(*alternative);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::string("CurrentAddress"));
        return "";
    }
}

void TavrinLoginMgr::SetupStep(LoginStep step) {
    const std::string stored = GetMailToVerify().value_or("");
    // Shared by the three code steps, which use the widgets of ENTER_CODE. The address is escaped
    // because it lands inside rich text, where a "<" in it would be read as markup. Old digits are
    // cleared before entry begins.
    const auto codeScreen = [&](const char* key, const char* fallback, const std::string& address) {
        SetTextOf(
            stepsDescriptions[static_cast<std::size_t>(LoginStep::ENTER_CODE)],
            platform::Format(Localization::Translate(key, fallback), engine::RichText::Escape(address)));
        ClearCodeTexts();
        BeginCodeEntry();
        SetSubmitEnabled(LoginStep::ENTER_CODE, true);
    };
    switch (step) {
        case LoginStep::DISCLAIMER:
            SetSubmitEnabled(step, true);
            break;
        case LoginStep::COLLECT_EMAIL:
        case LoginStep::NEW_EMAIL_COLLECT:
            if (engine::InputField* field = step1EmailInputField.Get()) {
                // Set without notifying, so that filling the field does not pass for the player's
                // own edit. The first sign-in offers the stored address again, while a change of
                // address starts from an empty field.
                field->SetTextWithoutNotify(step == LoginStep::COLLECT_EMAIL ? stored : "");
                field->SetInteractable(true);
                FocusInputFieldNextFrame(field);
            }
            SetSubmitEnabled(LoginStep::COLLECT_EMAIL, true);
            break;
        case LoginStep::ENTER_CODE:
            codeScreen(
                "Tavrin/Login/s3_description",
                "A verification code has been sent to <b><color=blue>{0}</color></b>.\n\nIt may take up to "
                "2 minutes. Please check your Spam or Promotions folder.\n\nYou can close this screen and "
                "keep playing while you wait.\nClosing this screen will NOT cancel the sign-in process.",
                stored);
            break;
        // This code goes to the address the account has now, to permit the change, so the text
        // names CurrentAddress. The other two code steps name the stored address that is being
        // verified.
        case LoginStep::CHANGE_EMAIL_ENTER_CODE:
            codeScreen(
                "Tavrin/Login/s8_description",
                "A verification code has been sent to <b><color=blue>{0}</color></b>. Please enter the "
                "code to allow email change.",
                CurrentAddress());
            break;
        case LoginStep::NEW_EMAIL_ENTER_CODE:
            codeScreen(
                "Tavrin/Login/s11_description",
                "A verification code has been sent to <b><color=blue>{0}</color></b>.\n\nIt may take up to "
                "2 minutes. Please check your Spam or Promotions folder.\n\nYou can close this screen and "
                "keep playing while you wait.\nClosing this screen will NOT cancel the email change "
                "process.",
                stored);
            break;
        case LoginStep::CONFIRM: {
            const ConfirmAction action = GetMailConfirmationAction();
            const auto title = stepsTitles[static_cast<std::size_t>(LoginStep::CONFIRM)];
            const auto description = stepsDescriptions[static_cast<std::size_t>(LoginStep::CONFIRM)];
            if (action == ConfirmAction::CREATE) {
                SetTextOf(title, Localization::Translate("Tavrin/Login/s5_title_new", "New account"));
                SetTextOf(description,
                          Localization::Translate("Tavrin/Login/s5_description_new",
                                                  "Generate your nickname to be used in scoreboards."));
                SetActiveOf(step5Nickname, true);
                // A new account starts without a nickname, so submit stays off here and the
                // placeholder shows in its place.
                step5NicknameValue.clear();
                SetTextOf(step5NicknameText, "");
                SetStep5NicknamePlaceholderVisible(true);
                SetSubmitEnabled(step, false);
                SetActiveOf(step5Avatar, true);
                SetActiveOf(step5AvatarBtnEdit, true);
            } else if (action == ConfirmAction::LOAD) {
                SetTextOf(title, Localization::Translate("Tavrin/Login/s5_title_load", "Load account"));
                SetTextOf(description, Localization::Translate(
                                           "Tavrin/Login/s5_description_load",
                                           "You're about to restore an existing game account and all its "
                                           "progress."));
                // A restored account brings its own nickname, so there is nothing to choose and
                // submit is available at once.
                SetActiveOf(step5Nickname, false);
                SetSubmitEnabled(step, true);
                SetActiveOf(step5Avatar, false);
                SetActiveOf(step5AvatarBtnEdit, false);
            } else if (action == ConfirmAction::LINK) {
                SetTextOf(title, Localization::Translate("Tavrin/Login/s5_title_link", "Link account"));
                SetTextOf(description,
                          platform::Format(Localization::Translate("Tavrin/Login/s5_description_link",
                                                                   "Your current account will be "
                                                                   "connected to {0}"),
                                           engine::RichText::Escape(stored)));
                const std::string nickname = UserMgr::GetProfileDescriptor().value_or("");
                SetActiveOf(step5Nickname, true);
                // The member keeps the raw nickname and the label gets the escaped one, so the
                // value must not be read back from the label. An existing nickname opens submit
                // straight away; an empty one shows the placeholder and keeps it closed.
                step5NicknameValue = nickname;
                SetTextOf(step5NicknameText, engine::RichText::Escape(nickname));
                SetStep5NicknamePlaceholderVisible(nickname.empty());
                SetSubmitEnabled(step, !nickname.empty());
            } else {
                // With nothing left to confirm the flow moves to FINISHED, which in turn sends a
                // player without a game id to the disclaimer.
                SetStep(LoginStep::FINISHED, true);
            }
            break;
        }
        case LoginStep::FINISHED:
            // The finished screen describes an existing account, and a game id of 0 or less means
            // there is none.
            if (UserMgr::GetUserGameID() <= 0) {
                SetStep(LoginStep::DISCLAIMER, true);
                break;
            }
            SetTextOf(step6NicknameText,
                      engine::RichText::Escape(UserMgr::GetProfileDescriptor().value_or("")));
            SetTextOf(step6EmailText, engine::RichText::Escape(CurrentAddress()));
            if (engine::Toggle* toggle = step6EmailNews.Get())
                toggle->SetIsOnWithoutNotify(UserMgr::GetReceiveEmailNews());
            break;
        case LoginStep::CHANGE_NICKNAME:
            step13NicknameValue = UserMgr::GetProfileDescriptor().value_or("");
            SetTextOf(step13NicknameText, engine::RichText::Escape(step13NicknameValue));
            SetSubmitEnabled(step, false);
            break;
        case LoginStep::DELETE_ACCOUNT:
            SetSubmitEnabled(step, false);
            // New operands are drawn at each setup, the slider returns to 0 without notifying and
            // submit is off, so an answer given on an earlier visit does not carry over to this
            // one.
            deleteOperationN1 = platform::Random::Range(1, 6);
            deleteOperationN2 = platform::Random::Range(1, 6);
            if (engine::Slider* slider = step14OperationSlider.Get())
                slider->SetValueWithoutNotify(0.0f);
            SetTextOf(step13OperationText,
                      platform::Format(DELETE_OPERATION_TEMPLATE, deleteOperationN1, deleteOperationN2, "?"));
            break;
        default:
            break;
    }
}

// Shows the text at once and restarts the timer. An empty message, or a disabled object, starts no
// timer, and enableSubmit then has no effect.
void TavrinLoginMgr::ShowStepMessage(const std::string& message, bool enableSubmit) {
    SetTextOf(messageText, message);
    if (messageRoutine.IsRunning())
        StopRoutine(messageRoutine);
    if (!message.empty() && IsActiveAndEnabled())
        messageRoutine = StartRoutine(MessageRoutine(enableSubmit));
}

// Clears the message after MESSAGE_SECONDS and, on request, gives the player the submit button
// back for another try.
engine::Routine TavrinLoginMgr::MessageRoutine(bool enableSubmit) {
    co_await engine::WaitSeconds(MESSAGE_SECONDS);
    SetTextOf(messageText, "");
    if (enableSubmit) {
        try {
            // Read after the wait, then mapped to the step that owns the button: NEW_EMAIL_COLLECT
            // to COLLECT_EMAIL, and the code steps to ENTER_CODE.
            LoginStep step = currentLoginStep;
            if (step == LoginStep::NEW_EMAIL_COLLECT)
                step = LoginStep::COLLECT_EMAIL;
            if (IsCodeEntryStep(step))
                step = LoginStep::ENTER_CODE;
            SetSubmitEnabled(step, true);
        } catch (...) {
            Tavrin::HandleException(std::current_exception(), std::string("ShowStepMessage"));
        }
    }
}

// Borrows the panel of CHANGE_EMAIL_SENDING_EMAIL for the linking notice and leaves
// currentLoginStep as it is. The borrowed texts last until ActivatePanel next writes that step's
// own title and description.
void TavrinLoginMgr::ShowLinkAccountProgress() {
    try {
        SetTextOf(messageText, "");
        for (const auto& panel : stepsPanels)
            SetActiveOf(panel, false);
        const auto index = static_cast<std::size_t>(LoginStep::CHANGE_EMAIL_SENDING_EMAIL);
        SetTextOf(stepsTitles[index], Localization::Translate("Tavrin/Login/s5_title_link", "Link account"));
        SetTextOf(stepsDescriptions[index],
                  Localization::Translate("Tavrin/Login/s5_description_linkProgress",
                                          "Linking in progress\xE2\x80\xA6"));
        SetActiveOf(stepsPanels[index], true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::string("ShowLinkAccountProgress"));
    }
}

// Judges the text now in the shared email field; a missing field counts as an invalid address.
bool TavrinLoginMgr::IsValidMail() const {
    const engine::InputField* field = step1EmailInputField.Get();
    return field != nullptr && MailAddressCheck::IsValid(field->GetText());
}
