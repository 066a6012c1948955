// The account flow: steps, their stored form, the server calls and their events.
#include "online/TavrinLoginMgr.h"

#include <stdexcept>

#include "challenges/EventMgr.h"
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
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "online/LoginStepHelper.h"
#include "online/NicknameMgr.h"
#include "online/WSErrors.h"
#include "online/WSEvents.h"
#include "online/WSManager.h"
#include "platform/AsciiText.h"
#include "platform/Crypto.h"
#include "platform/Format.h"
#include "platform/Localization.h"
#include "progress/UserMgr.h"

using platform::Localization;

namespace {

// The position of each name is the numeric value of its step, so the order must follow the enum.
// ReadStoredStep also matches stored text against these names: after a rename, a step saved under
// the old name is no longer recognised and the flow starts again at DISCLAIMER.
constexpr std::array<const char*, TavrinLoginMgr::STEP_COUNT> kStepNames = {
    "DISCLAIMER",
    "COLLECT_EMAIL",
    "SENDING_EMAIL",
    "ENTER_CODE",
    "VERIFY_ACCOUNT",
    "CONFIRM",
    "FINISHED",
    "CHANGE_EMAIL_SENDING_EMAIL",
    "CHANGE_EMAIL_ENTER_CODE",
    "NEW_EMAIL_COLLECT",
    "NEW_EMAIL_VERIFY_ACCOUNT",
    "NEW_EMAIL_SENDING_EMAIL",
    "NEW_EMAIL_ENTER_CODE",
    "CHANGE_NICKNAME",
    "DELETE_ACCOUNT",
    "DELETING",
};

// The services whose start and end this screen may react to. Being on the list is not enough: the
// call must also have been marked by MarkCall.
bool IsOwnService(const std::string& ws) {
    return ws == "vm" || ws == "va" || ws == "la" || ws == "cu" || ws == "uu" || ws == "da";
}

}  // namespace

// ---- The stored state ---------------------------------------------------------------------------------

void TavrinLoginMgr::ClearPrefs() {
    // Forgets step, address, code and confirm action together, so no part of an abandoned sign-in
    // is left for the next one. A storage error is reported and not passed on to the caller.
    try {
        TavrinPrefs::DeleteKeys({SP_STEP, SP_MAIL_TO_VERIFY, SP_MAIL_TO_VERIFY_CODE, SP_MAIL_CONFIRM_ACTION});
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::string("ClearPrefs"));
    }
}

std::optional<std::string> TavrinLoginMgr::GetMailToVerify() {
    return TavrinPrefs::GetString(SP_MAIL_TO_VERIFY, std::nullopt);
}

std::optional<std::string> TavrinLoginMgr::GetMailToVerifyCode() {
    return TavrinPrefs::GetString(SP_MAIL_TO_VERIFY_CODE, std::nullopt);
}

// Turns the two profile ids into the action ConfirmAccount will take, and stores it so that it
// outlives the scene. For example 0 and 0 give CREATE, 0 and 7 LOAD, 5 and 0 LINK, 5 and 7
// DUPLICATED. What remains, such as 5 and 5 or a negative id, is reported and stored as NOTHING.
void TavrinLoginMgr::SyncVerifyAccount(int profileID, int profileAltID) {
    ConfirmAction action = ConfirmAction::NOTHING;
    if (profileID == 0 && profileAltID == 0) {
        action = ConfirmAction::CREATE;
    } else if (profileID == 0 && profileAltID > 0) {
        action = ConfirmAction::LOAD;
    } else if (profileID > 0 && profileAltID == 0) {
        action = ConfirmAction::LINK;
    } else if (profileID > 0 && profileAltID > 0 && profileID != profileAltID) {
        action = ConfirmAction::DUPLICATED;
    } else {
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error("Invalid Mail Account creation " +
                                                                           std::to_string(profileID) + "|" +
                                                                           std::to_string(profileAltID))));
    }
    TavrinPrefs::SetInt(SP_MAIL_CONFIRM_ACTION, static_cast<int>(action), true);
}

TavrinLoginMgr::ConfirmAction TavrinLoginMgr::GetMailConfirmationAction() {
    const int stored = TavrinPrefs::GetInt(SP_MAIL_CONFIRM_ACTION, 0);
    // The range check keeps the cast below within the enum, with DUPLICATED as its highest value.
    // An action added after it would be read back as NOTHING until this bound is moved.
    if (stored < 0 || stored > static_cast<int>(ConfirmAction::DUPLICATED))
        return ConfirmAction::NOTHING;
    return static_cast<ConfirmAction>(stored);
}

// Where to go when a server call fails. A waiting step has moved one past the form that caused it,
// so it leads back to that form: SENDING_EMAIL to COLLECT_EMAIL, DELETING to DELETE_ACCOUNT.
// CONFIRM, NEW_EMAIL_ENTER_CODE and CHANGE_NICKNAME return themselves, because "cu" and "uu" do
// not move the step when they start.
TavrinLoginMgr::LoginStep TavrinLoginMgr::GetFallbackStep(LoginStep step) {
    switch (step) {
        case LoginStep::SENDING_EMAIL:
            return LoginStep::COLLECT_EMAIL;
        case LoginStep::VERIFY_ACCOUNT:
            return LoginStep::ENTER_CODE;
        case LoginStep::CONFIRM:
            return LoginStep::CONFIRM;
        case LoginStep::CHANGE_EMAIL_SENDING_EMAIL:
            return LoginStep::FINISHED;
        case LoginStep::NEW_EMAIL_VERIFY_ACCOUNT:
        case LoginStep::NEW_EMAIL_SENDING_EMAIL:
            return LoginStep::NEW_EMAIL_COLLECT;
        case LoginStep::NEW_EMAIL_ENTER_CODE:
            return LoginStep::NEW_EMAIL_ENTER_CODE;
        case LoginStep::CHANGE_NICKNAME:
            return LoginStep::CHANGE_NICKNAME;
        case LoginStep::DELETING:
            return LoginStep::DELETE_ACCOUNT;
        default:
            break;
    }
    const int value = static_cast<int>(step);
    // Steps without a case of their own go back by one and stop at 0: COLLECT_EMAIL (1) gives
    // DISCLAIMER (0), and DISCLAIMER stays. Those beyond FINISHED return to FINISHED, the resting
    // place of a signed-in player.
    if (value <= static_cast<int>(LoginStep::FINISHED))
        return static_cast<LoginStep>(value > 0 ? value - 1 : 0);
    return LoginStep::FINISHED;
}

bool TavrinLoginMgr::IsCodeEntryStep(LoginStep step) {
    return step == LoginStep::ENTER_CODE || step == LoginStep::CHANGE_EMAIL_ENTER_CODE ||
           step == LoginStep::NEW_EMAIL_ENTER_CODE;
}

const char* TavrinLoginMgr::StepName(LoginStep step) {
    const int value = static_cast<int>(step);
    // Used in error messages, so a value outside the table gives "?" and does not read past the
    // array.
    return value >= 0 && value < STEP_COUNT ? kStepNames[static_cast<std::size_t>(value)] : "?";
}

// Keeps the ASCII digits in their order and stops at the limit: "12a 34567" with a limit of 6
// becomes "123456". With a limit of 0 or less the result is empty.
std::string TavrinLoginMgr::SanitizeCodeText(std::string_view rawText, int maxDigits) {
    std::string digits;
    for (char c : rawText) {
        if (static_cast<int>(digits.size()) >= maxDigits)
            break;
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    }
    return digits;
}

std::string TavrinLoginMgr::DrawMailCode() {
    // The server keeps this code and mails it; the client draws it because the protocol has it send the
    // code with the address, so it must at least be unguessable. Rejection sampling keeps it uniform.
    constexpr std::uint32_t kSpan = 999998;
    // The largest multiple of 999998 that fits, 4294 * 999998 = 4293991412. Values from there up
    // would favour the low codes, so they are drawn again; that happens to roughly one draw in
    // four thousand.
    constexpr std::uint32_t kLimit = 0xFFFFFFFFu - (0xFFFFFFFFu % kSpan);
    for (;;) {
        const platform::Bytes bytes = platform::crypto::RandomBytes(4);
        const std::uint32_t value = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                                    (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
        if (value >= kLimit)
            continue;
        // The remainder plus one lies in 1 to 999998, so the text has one to six digits and the
        // padding length below cannot go negative. A remainder of 41 becomes "000042"; 000000 and
        // 999999 never occur.
        std::string text = std::to_string(value % kSpan + 1);
        return std::string(6 - text.size(), '0') + text;
    }
}

TavrinLoginMgr::LoginStep TavrinLoginMgr::ReadStoredStep() {
    // An account already on record outranks the stored step, so a change of address or nickname
    // that was interrupted comes back as FINISHED.
    if (UserMgr::HasAlternativeID())
        return LoginStep::FINISHED;
    int stored = 0;
    // The number is the current form, and one outside the table counts as DISCLAIMER. Only when no
    // number can be read is the value tried as text.
    if (TavrinPrefs::TryGetIntSilent(SP_STEP, stored))
        return stored >= 0 && stored < STEP_COUNT ? static_cast<LoginStep>(stored) : LoginStep::DISCLAIMER;
    const std::optional<std::string> text = TavrinPrefs::GetString(SP_STEP, std::nullopt);
    if (text) {
        for (int i = 0; i < STEP_COUNT; ++i) {
            if (platform::AsciiText::EqualsIgnoringCase(*text, kStepNames[static_cast<std::size_t>(i)])) {
                // Rewrites the name as its number, so the next start takes the short way above:
                // "ENTER_CODE" is stored as 3. Text that matches no name is deleted after the
                // loop, so it is not examined again on each start.
                TavrinPrefs::SetInt(SP_STEP, i, true);
                return static_cast<LoginStep>(i);
            }
        }
        TavrinPrefs::DeleteKey(SP_STEP);
        TavrinPrefs::Save();
    }
    return LoginStep::DISCLAIMER;
}

// ---- Lifecycle and steps -------------------------------------------------------------------------------

void TavrinLoginMgr::Awake() {
    // Only the step is read here; drawing waits for Start.
    currentLoginStep = ReadStoredStep();
}

void TavrinLoginMgr::Start() {
    LoadUI();
}

// Memory and storage change together, so the flow resumes at this step after the scene or the app
// is left. Pass loadUI as false when the scene is about to go, as there is nothing left to draw.
// An error in storing or drawing is reported, and the step in memory is then already the new one.
void TavrinLoginMgr::SetStep(LoginStep newStep, bool loadUI) {
    try {
        currentLoginStep = newStep;
        TavrinPrefs::SetInt(SP_STEP, static_cast<int>(newStep), true);
        if (loadUI)
            LoadUI();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                std::string("Invalid step (") + StepName(newStep) + ")");
    }
}

// Takes the results of step arithmetic such as "current + 1". A number outside the enum is
// reported and the present step is kept.
void TavrinLoginMgr::SetStep(int newStep, bool loadUI) {
    if (newStep < 0 || newStep >= STEP_COUNT) {
        Tavrin::HandleException(std::make_exception_ptr(std::out_of_range("Invalid step")),
                                "Invalid step (" + std::to_string(newStep) + ")");
        return;
    }
    SetStep(static_cast<LoginStep>(newStep), loadUI);
}

void TavrinLoginMgr::SetStep(LoginStepHelper* helper) {
    if (helper != nullptr)
        SetStep(helper->selectedStep, true);
}

// ---- Server events -------------------------------------------------------------------------------------

// Only the calls started by this scene move the step: the scheduler sends "uu" too, and its end must not
// finish a sign-in half-way.
void TavrinLoginMgr::MarkCall(const std::string& wsName) {
    callsInFlight.insert("?" + wsName);  // Until its start is seen during the call that made it.
}

// Looks up a name as it stands in the set: "?vm" is a call that was marked but has not started,
// "vm" one that has. With consume the entry is removed, so one start or end is answered once.
bool TavrinLoginMgr::OwnsCall(const std::string& wsName, bool consume) {
    const auto found = callsInFlight.find(wsName);
    if (found == callsInFlight.end())
        return false;
    if (consume)
        callsInFlight.erase(found);
    return true;
}

void TavrinLoginMgr::On_WebserviceStarted(const std::string& wsName) {
    if (!IsOwnService(wsName))
        return;
    const auto pending = callsInFlight.find("?" + wsName);
    if (pending == callsInFlight.end())
        return;
    // The mark "?vm" turns into "vm" here, and the finish handler looks for that form. This has to
    // happen during the Do call, because the caller removes a leftover mark as soon as the call
    // returns.
    callsInFlight.erase(pending);
    callsInFlight.insert(wsName);
    if (wsName == "la") {
        ShowLinkAccountProgress();
    } else if (wsName == "vm" || wsName == "va" || wsName == "da") {
        // Moves from the form to the waiting step that follows it in the enum: COLLECT_EMAIL (1)
        // to SENDING_EMAIL (2), ENTER_CODE (3) to VERIFY_ACCOUNT (4), DELETE_ACCOUNT (14) to
        // DELETING (15). The order of the enum is therefore part of the flow.
        SetStep(static_cast<int>(currentLoginStep) + 1, true);
    }
}

void TavrinLoginMgr::On_WebserviceCallbackFinished(const std::string& wsName, int callbackCode) {
    // Consuming the entry here, before the code is looked at, ends the ownership for failures as
    // well, so a later retry starts from a clear mark.
    if (!IsOwnService(wsName) || !OwnsCall(wsName, true))
        return;
    if (callbackCode != 0) {
        // The form is restored before the toast, so the player reads the message with the fields
        // to try again already on screen.
        SetStep(GetFallbackStep(currentLoginStep), true);
        const int error = static_cast<int>(ToastMgr::MessageSeverity::ERROR);
        if (wsName == "vm")
            Toast(Localization::Translate("Tavrin/Login/msgEmailFail", "Unable to send verification email."),
                  error);
        else if (wsName == "va")
            Toast(Localization::Translate("Tavrin/Login/msgValidationFailed", "Unable to validate account."),
                  error);
        else if (wsName == "cu" || wsName == "uu")
            Toast(Localization::Translate("Tavrin/Login/msgAccountFailed",
                                          "Unable to create or link your account."),
                  error);
        else if (wsName == "da")
            Toast(Localization::Translate("Tavrin/Login/msgDeleteFailed", "Unable to delete the account."),
                  error);
        return;
    }
    if (currentLoginStep == LoginStep::NEW_EMAIL_VERIFY_ACCOUNT && wsName == "va") {
        // CREATE means that neither id was found, so the new address is free and its code can be
        // mailed straight away. The step stays NEW_EMAIL_VERIFY_ACCOUNT during that call, which is
        // how DoVerifyMail knows to keep the address. Any other action sends the player back to
        // enter another one.
        if (GetMailConfirmationAction() == ConfirmAction::CREATE) {
            DoVerifyMail();
        } else {
            SetStep(LoginStep::NEW_EMAIL_COLLECT, true);
            // Shown after SetStep, which redraws the step. The address is player input placed
            // between rich text tags, so it is escaped to keep it from being read as markup.
            ShowStepMessage(
                platform::Format(Localization::Translate("Tavrin/Login/msgAccountUsed",
                                                         "The email <b><color=blue>{0}</color></b> is "
                                                         "already in use. Please enter an unused email "
                                                         "or log out to switch to another account."),
                                 engine::RichText::Escape(GetMailToVerify().value_or(""))),
                false);
        }
        return;
    }
    if (wsName == "cu" || wsName == "uu") {
        EventMgr* events = EventMgr::Instance();
        if (events != nullptr && events->GetStatus() == EventMgr::EventStatusType::ACTIVE)
            WSManager::Instance().DoEventSync();
        // Stored without redrawing, since the next line leaves the scene.
        SetStep(LoginStep::FINISHED, false);
        LeaveFor(static_cast<int>(MyScenes::MAIN_MENU));
        return;
    }
    if (wsName == "da") {
        // The local player is reset only now that the server has confirmed the deletion; on
        // failure the branch above keeps the player and goes back to the form.
        UserMgr::ResetPlayer();
        ClearAll();
        LeaveFor(static_cast<int>(MyScenes::SPLASH));
        return;
    }
    // Reached by successful "vm", "va" and "la" calls. After "vm", SENDING_EMAIL (2) becomes
    // ENTER_CODE (3); after "va", VERIFY_ACCOUNT (4) becomes CONFIRM (5); after "la", CONFIRM (5)
    // becomes FINISHED (6).
    SetStep(static_cast<int>(currentLoginStep) + 1, true);
}

void TavrinLoginMgr::LeaveFor(int scene) {
    // The exit is prepared while this scene's objects still exist, before the load is requested.
    PrepareForSceneExit(true);
    if (SceneMgr* loader = SceneMgr::Instance())
        loader->LoadScene(static_cast<MyScenes>(scene));
}

void TavrinLoginMgr::Toast(const std::string& text, int severity) const {
    if (ToastMgr* toasts = ToastMgr::Instance())
        toasts->ShowMessage(text, static_cast<ToastMgr::MessageSeverity>(severity));
}

// ---- Buttons and flow steps ----------------------------------------------------------------------------

namespace {

std::string NoInternet() {
    return Localization::Translate("Error/NoInternet", "Internet connection needed.");
}

// One spelling for storing, comparing and checking an address: outer blanks removed and ASCII
// letters lowered, so " ABC " and "abc" count as the same.
std::string Normalised(std::string_view address) {
    return platform::AsciiText::ToLower(platform::AsciiText::TrimBlanks(address));
}

}  // namespace

// Address and code are written as a pair, so a code drawn for an earlier address is not kept for a
// new one. A missing field stores an empty address.
void TavrinLoginMgr::SetMailToVerify() {
    const engine::InputField* field = step1EmailInputField.Get();
    TavrinPrefs::SetString(SP_MAIL_TO_VERIFY, Normalised(field != nullptr ? field->GetText() : ""), true);
    TavrinPrefs::SetString(SP_MAIL_TO_VERIFY_CODE, DrawMailCode(), true);
}

// Serves both the first sign-in and the second half of an address change. Each request draws a new
// code, also when the address stays the same, so the code from an earlier mail is replaced in
// storage.
void TavrinLoginMgr::DoVerifyMail() {
    if (!InternetChecker::IsConnected()) {
        ShowStepMessage(NoInternet(), true);
        return;
    }
    if (!IsValidMail()) {
        ShowStepMessage(Localization::Translate("Tavrin/Login/msgInvalidEmail", "Invalid email address."),
                        true);
        return;
    }
    // A resubmission after a free new address keeps the address of the verify call.
    if (currentLoginStep != LoginStep::NEW_EMAIL_VERIFY_ACCOUNT)
        SetMailToVerify();
    else
        TavrinPrefs::SetString(SP_MAIL_TO_VERIFY_CODE, DrawMailCode(), true);
    MarkCall("vm");
    WSManager::Instance().DoVerifyMail();
    OwnsCall("?vm", true);  // Not started (throttled or refused): nothing of it is awaited.
}

void TavrinLoginMgr::DoCheckNewAccount() {
    if (!InternetChecker::IsConnected()) {
        ShowStepMessage(NoInternet(), true);
        return;
    }
    if (!IsValidMail()) {
        ShowStepMessage(Localization::Translate("Tavrin/Login/msgInvalidEmail", "Invalid email address."),
                        true);
        return;
    }
    const engine::InputField* field = step1EmailInputField.Get();
    const std::string current = CurrentAddress();
    // Both sides are normalised, so a difference in case or outer blanks does not pass for a new
    // address. An empty current address skips the comparison.
    if (!current.empty() && Normalised(current) == Normalised(field->GetText())) {
        ShowStepMessage(Localization::Translate("Tavrin/Login/msgSameEmail",
                                                "This email is already associated with your account."),
                        true);
        return;
    }
    // The address must be stored before the call, because after a free result DoVerifyMail works
    // with the stored one and does not read the field again.
    SetMailToVerify();
    MarkCall("va");
    WSManager::Instance().DoVerifyAccountForNewEmail();
    OwnsCall("?va", true);
}

void TavrinLoginMgr::CollectMail_btnSubmit_OnClick() {
    SFX_Manager::PlayClick();
    DismissActiveKeyboard(true);
    // One button serves two forms. Once the call has started the step has moved on, so a second
    // tap, or the end of the edit after a tap, matches neither branch and sends nothing.
    if (currentLoginStep == LoginStep::NEW_EMAIL_COLLECT)
        DoCheckNewAccount();
    else if (currentLoginStep == LoginStep::COLLECT_EMAIL)
        DoVerifyMail();
}

void TavrinLoginMgr::Step1EmailInputField_OnEndEdit(const std::string& /*value*/) {
    // Ending the edit counts as pressing submit, but it can also be raised while the screen is
    // being switched off or after the step has changed. These two checks keep that from sending a
    // request.
    if (!IsActiveAndEnabled())
        return;
    if (currentLoginStep != LoginStep::COLLECT_EMAIL && currentLoginStep != LoginStep::NEW_EMAIL_COLLECT)
        return;
    CollectMail_btnSubmit_OnClick();
}

// Joins the boxes in array order. An empty or missing box adds nothing, so the result can be
// shorter than the full code.
std::string TavrinLoginMgr::EnteredCode() const {
    std::string code;
    for (const auto& field : step3CodeInputFields) {
        if (const engine::InputField* f = field.Get())
            code += f->GetText();
    }
    return code;
}

void TavrinLoginMgr::EnterCode_btnSubmit_OnClick() {
    SFX_Manager::PlayClick();
    SubmitCode();
}

void TavrinLoginMgr::SubmitCode() {
    if (!IsCodeEntryStep(currentLoginStep) || codeCheckInFlight)
        return;
    if (!InternetChecker::IsConnected()) {
        Toast(NoInternet(), static_cast<int>(ToastMgr::MessageSeverity::WARNING));
        return;
    }
    // When changing the address, the player first proves control of the present one; the other
    // code steps check the address stored by SetMailToVerify.
    const std::string address = currentLoginStep == LoginStep::CHANGE_EMAIL_ENTER_CODE
                                    ? CurrentAddress()
                                    : GetMailToVerify().value_or("");
    SetSubmitEnabled(LoginStep::ENTER_CODE, false);
    // Set before the request, so that a callback arriving during the call can clear it and the
    // flag does not stay raised afterwards.
    codeCheckInFlight = true;
    const LoginStep stepAtSubmit = currentLoginStep;
    // The reply may come after this scene is gone. The handle then gives null and the answer is
    // dropped, where a captured "this" would dangle.
    engine::Handle<TavrinLoginMgr> self(this);
    WSManager::Instance().DoVerifyCode(Normalised(address), EnteredCode(), [self, stepAtSubmit](int code) {
        if (TavrinLoginMgr* mgr = self.Get())
            mgr->OnCodeChecked(stepAtSubmit, code);
    });
}

void TavrinLoginMgr::OnCodeChecked(LoginStep stepAtSubmit, int code) {
    // Cleared before the step is compared, so an answer to an abandoned check still frees the next
    // submission.
    codeCheckInFlight = false;
    if (currentLoginStep != stepAtSubmit)
        return;  // The player moved on (cancel, exit) while the server was checking.
    if (code != 0) {
        if (code == WSManager::VERIFY_CODE_MISMATCH)
            PostInvalidCode();
        else
            ShowStepMessage(WSErrors::GetMessage(code), true);
        return;
    }
    DismissActiveKeyboard(true);
    // The code was right, and the step decides what it unlocks: a sign-in goes on to look up the
    // account, a proven old address opens the form for the new one, and a proven new address is
    // written to the player and synchronised.
    if (currentLoginStep == LoginStep::ENTER_CODE) {
        MarkCall("va");
        WSManager::Instance().DoVerifyAccount();
        OwnsCall("?va", true);
    } else if (currentLoginStep == LoginStep::CHANGE_EMAIL_ENTER_CODE) {
        SetStep(LoginStep::NEW_EMAIL_COLLECT, true);
    } else if (currentLoginStep == LoginStep::NEW_EMAIL_ENTER_CODE) {
        UserMgr::SetAlternativeID(CryptoMgr::EncryptECB(GetMailToVerify().value_or("")));
        if (engine::Toggle* toggle = step1EmailNews.Get())
            UserMgr::SetReceiveEmailNews(toggle->IsOn());
        // Marks the record as changed before the sync is asked for. The successful end of "uu"
        // then leads to FINISHED and the main menu.
        UserMgr::SetSynchronized(false);
        MarkCall("uu");
        WSManager::Instance().DoUserSync();
        OwnsCall("?uu", true);
    }
}

void TavrinLoginMgr::Confirm_btnSubmit_OnClick() {
    SFX_Manager::PlayClick();
    ConfirmAccount();
}

void TavrinLoginMgr::ConfirmAccount() {
    if (!InternetChecker::IsConnected()) {
        ShowStepMessage(NoInternet(), true);
        return;
    }
    UserMgr::SetProfileDescriptor(step5NicknameValue);
    const std::string enciphered = CryptoMgr::EncryptECB(GetMailToVerify().value_or(""));
    const bool news = step1EmailNews.Get() != nullptr && step1EmailNews->IsOn();
    // The service name is chosen when the lambda runs, so in the LOAD case it sees the id as
    // ResetPlayer left it. It must equal the name the sync really starts under; otherwise the mark
    // is dropped and the end of the call goes unnoticed here.
    const auto userSync = [this] {
        const std::string ws = UserMgr::GetUserGameID() > 0 ? "uu" : "cu";
        MarkCall(ws);
        WSManager::Instance().DoUserSync();
        OwnsCall("?" + ws, true);
    };
    switch (GetMailConfirmationAction()) {
        case ConfirmAction::CREATE:
            UserMgr::SetAlternativeID(enciphered);
            UserMgr::SetReceiveEmailNews(news);
            userSync();
            break;
        case ConfirmAction::LOAD:
            // The reset has to come first, since the identifier, the news choice and the full sync
            // flag are meant for the record that replaces the old one.
            UserMgr::ResetPlayer();
            UserMgr::SetAlternativeID(enciphered);
            UserMgr::SetReceiveEmailNews(news);
            UserMgr::SetFullSyncFlag();
            userSync();
            break;
        case ConfirmAction::LINK:
            UserMgr::SetAlternativeID(enciphered);
            UserMgr::SetReceiveEmailNews(news);
            MarkCall("la");
            WSManager::Instance().DoLinkAccount();
            OwnsCall("?la", true);
            break;
        // NOTHING and DUPLICATED send no request and write no identifier; the flow simply goes to
        // FINISHED.
        default:
            SetStep(LoginStep::FINISHED, true);
            break;
    }
}

// Starting "uu" does not change the step, so the form stays up during the call. Success leaves for
// the main menu, and failure returns to this same form.
void TavrinLoginMgr::ChangeNickname_btnSubmit_OnClick() {
    SFX_Manager::PlayClick();
    UserMgr::SetProfileDescriptor(step13NicknameValue);
    MarkCall("uu");
    WSManager::Instance().DoUserSync();
    OwnsCall("?uu", true);
}

// The step moves to DELETING only when the call really starts. If it is refused, the mark is taken
// back and the player stays on the form.
void TavrinLoginMgr::DeleteAccount_btnSubmit_OnClick() {
    SFX_Manager::PlayClick();
    MarkCall("da");
    WSManager::Instance().DoDeleteAccount();
    OwnsCall("?da", true);
}

void TavrinLoginMgr::Cancel_OnClick() {
    SFX_Manager::PlayClick();
    // Before FINISHED there is no completed sign-in to keep, so everything entered is dropped.
    // From FINISHED on the player has an account, and cancelling only closes the current form.
    if (static_cast<int>(currentLoginStep) < static_cast<int>(LoginStep::FINISHED)) {
        ClearAll();
        SetStep(LoginStep::DISCLAIMER, true);
    } else {
        SetStep(LoginStep::FINISHED, true);
    }
}

void TavrinLoginMgr::Exit_OnClick() {
    SFX_Manager::PlayClick();
    int step = static_cast<int>(currentLoginStep);
    // Walks back to the nearest step with a submit button, so that a waiting step is not what the
    // player finds on return. If step 2 has no button and step 1 has one, leaving SENDING_EMAIL
    // stores COLLECT_EMAIL. The walk ends at 0 whether or not that step has a button.
    while (step > 0 && stepsBtnSubmit[static_cast<std::size_t>(step)].Get() == nullptr)
        --step;
    if (step != static_cast<int>(currentLoginStep))
        SetStep(step, false);
    LeaveFor(static_cast<int>(MyScenes::MAIN_MENU));
}

void TavrinLoginMgr::Finished_btnChangeEmail_OnClick() {
    SFX_Manager::PlayClick();
    SetStep(LoginStep::NEW_EMAIL_COLLECT, true);
}

void TavrinLoginMgr::Finished_btnLogout_OnClick() {
    SFX_Manager::PlayClick();
    UserMgr::ResetPlayer();
    ClearAll();
    // Comes after ClearAll, which deletes the stored step and would otherwise remove the one
    // written here.
    SetStep(LoginStep::DISCLAIMER, true);
}

// Clears inputs and stored values but leaves currentLoginStep alone, so the caller must set a step
// or leave the scene afterwards. The text is emptied without notification, so no listener takes it
// for typing by the player.
void TavrinLoginMgr::ClearAll() {
    DeactivateAllInputs();
    ClearPrefs();
    if (engine::InputField* field = step1EmailInputField.Get())
        field->SetTextWithoutNotify("");
    ClearCodeTexts();
}

void TavrinLoginMgr::ChangeNickname_btnGenerate_OnClick() {
    SFX_Manager::PlayClick();
    NicknameMgr* generator = nicknameMgr.Get();
    if (generator == nullptr)
        return;
    const std::optional<std::string> nickname = generator->GetRandomNickname(2, 99);
    // Without a usable name the previous choice and the state of the button stay as they were.
    if (!nickname || nickname->empty())
        return;
    if (currentLoginStep == LoginStep::CONFIRM) {
        // The plain name is kept for the player record and the escaped one is only for display;
        // saving the displayed text would store the escaping too.
        step5NicknameValue = *nickname;
        if (engine::Text* text = step5NicknameText.Get())
            text->SetText(engine::RichText::Escape(*nickname));
        SetStep5NicknamePlaceholderVisible(false);
        SetSubmitEnabled(LoginStep::CONFIRM, true);
    } else if (currentLoginStep == LoginStep::CHANGE_NICKNAME) {
        step13NicknameValue = *nickname;
        if (engine::Text* text = step13NicknameText.Get())
            text->SetText(engine::RichText::Escape(*nickname));
        SetSubmitEnabled(LoginStep::CHANGE_NICKNAME, true);
    }
}

void TavrinLoginMgr::ReceiveNewsToggle_OnChange() {
    SFX_Manager::PlayClick();
    // Written to the player record at once; no server call is made from here.
    if (engine::Toggle* toggle = step6EmailNews.Get())
        UserMgr::SetReceiveEmailNews(toggle->IsOn());
}

void TavrinLoginMgr::Slider_OnValueChange() {
    SFX_Manager::PlayClick();
    const engine::Slider* slider = step14OperationSlider.Get();
    // The cast drops any fraction, so 7.9 counts as 7. A missing slider counts as 0.
    const int value = slider != nullptr ? static_cast<int>(slider->Value()) : 0;
    if (engine::Text* text = step13OperationText.Get())
        text->SetText(
            platform::Format(DELETE_OPERATION_TEMPLATE, deleteOperationN1, deleteOperationN2, value));
    // The player has to set the slider to the sum before deletion can be submitted: with 3 and 4
    // the button is enabled at 7 and disabled again at any other value.
    SetSubmitEnabled(LoginStep::DELETE_ACCOUNT, deleteOperationN1 + deleteOperationN2 == value);
}
