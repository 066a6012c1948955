// The six-field code entry with the phone's number pad, input focus and the keyboard's hiding
// (TavrinLoginMgr, continued). The entered code goes to the server's check only: never to a log, a report,
// a breadcrumb or the preference store.
#include "ads/FirebaseMgr.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "online/TavrinLoginMgr.h"
#include "platform/AndroidBridge.h"
#include "platform/Format.h"
#include "platform/Localization.h"
#include "platform/TouchScreenKeyboard.h"

using LoginStep = TavrinLoginMgr::LoginStep;
using platform::TouchScreenKeyboard;

namespace {

// Counts the code fields that are set in the scene. With none set it answers six, so the pad's
// character limit and the full-code tests never work with a length of 0, which an empty buffer
// would already meet.
int FieldCount(const std::array<engine::Handle<engine::InputField>, TavrinLoginMgr::CODE_LENGTH>& fields) {
    int count = 0;
    for (const auto& field : fields)
        count += field.Get() != nullptr ? 1 : 0;
    return count == 0 ? TavrinLoginMgr::CODE_LENGTH : count;
}

}  // namespace

// Empties the buffer and the fields but leaves an open pad's text alone. The polling would copy
// that text back on its next pass, so on the number pad this has to be followed by a fresh pad, as
// PostInvalidCode does.
void TavrinLoginMgr::ClearCodeTexts() {
    mobileCodeBuffer.clear();
    isSyncingCodeInputs = true;
    for (const auto& field : step3CodeInputFields) {
        if (engine::InputField* f = field.Get())
            f->SetTextWithoutNotify("");
    }
    isSyncingCodeInputs = false;
}

bool TavrinLoginMgr::ShouldUseStandaloneMobileCodeKeyboard() const {
    return TouchScreenKeyboard::IsSupported() && IsCodeEntryStep(currentLoginStep);
}

// The current step must already be a code-entry step when this is called: otherwise the number pad
// is not chosen, and its polling would end at once.
void TavrinLoginMgr::BeginCodeEntry() {
    if (ShouldUseStandaloneMobileCodeKeyboard()) {
        SetStandaloneMobileCodeInputMode(true);
        StartMobileCodeKeyboard(true);
    } else {
        SetStandaloneMobileCodeInputMode(false);
        FocusInputFieldNextFrame(step3CodeInputFields[0].Get());
    }
}

// With the number pad the fields are display only, so they are disabled and the row behind them
// takes the tap that reopens the pad. In the other mode the row must stop catching touches, or it
// could keep them from the fields.
void TavrinLoginMgr::SetStandaloneMobileCodeInputMode(bool enabled) {
    standaloneMode = enabled;
    for (const auto& field : step3CodeInputFields) {
        if (engine::InputField* f = field.Get())
            f->SetEnabled(!enabled);
    }
    if (engine::Button* row = step3CodeRowButton.Get()) {
        row->SetInteractable(enabled);
        if (engine::Graphic* graphic = row->GetObject()->GetComponent<engine::Graphic>())
            graphic->SetRaycastTarget(enabled);
    }
}

// With resetBuffer false the digits typed so far carry over: a buffer of "123" is shown in the
// first three fields and handed to the new pad as its starting text.
void TavrinLoginMgr::StartMobileCodeKeyboard(bool resetBuffer) {
    // Ends the former pad and its polling first, so two routines never write to the same buffer.
    StopMobileCodeKeyboard();
    if (resetBuffer)
        mobileCodeBuffer.clear();
    UpdateCodeInputsFromBuffer(mobileCodeBuffer);
    TouchScreenKeyboard::Options options;
    options.type = TouchScreenKeyboard::Type::NumberPad;
    options.autocorrection = false;
    options.multiline = false;
    options.secure = false;
    options.alert = false;
    options.placeholder = "";
    options.characterLimit = FieldCount(step3CodeInputFields);
    // This setting is not tied to the one pad opened here; DismissActiveKeyboard switches it back
    // for the keyboards that follow.
    TouchScreenKeyboard::SetHideInput(true);
    mobileCodeKeyboard = TouchScreenKeyboard::Open(mobileCodeBuffer, options);
    if (mobileCodeKeyboard && IsActiveAndEnabled())
        mobileCodeKeyboardRoutine = StartRoutine(KeyboardPollRoutine());
}

// Stops the polling before the pad goes away. The buffer is kept, so a later start can resume from
// it, and calling this with nothing open does no harm.
void TavrinLoginMgr::StopMobileCodeKeyboard() {
    if (mobileCodeKeyboardRoutine.IsRunning())
        StopRoutine(mobileCodeKeyboardRoutine);
    mobileCodeKeyboardRoutine = {};
    if (mobileCodeKeyboard) {
        mobileCodeKeyboard->Close();
        mobileCodeKeyboard.reset();
    }
}

// Runs once a frame while the pad is open and carries its text into the buffer and the fields. It
// ends when the step or the component is left, the pad is gone or closed, or the code is full.
engine::Routine TavrinLoginMgr::KeyboardPollRoutine() {
    for (;;) {
        if (!IsActiveAndEnabled() || !IsCodeEntryStep(currentLoginStep)) {
            if (mobileCodeKeyboard)
                mobileCodeKeyboard->Close();
            mobileCodeKeyboard.reset();
            co_return;
        }
        if (!mobileCodeKeyboard)
            co_return;
        const std::string cleaned =
            SanitizeCodeText(mobileCodeKeyboard->GetText(), FieldCount(step3CodeInputFields));
        // Only digits stay on the pad too, so a pasted letter takes none of its six places.
        if (mobileCodeKeyboard->GetText() != cleaned)
            mobileCodeKeyboard->SetText(cleaned);
        // Acts on a change only, so a full code is submitted once, when its last digit arrives,
        // and not again on each frame.
        if (cleaned != mobileCodeBuffer) {
            mobileCodeBuffer = cleaned;
            UpdateCodeInputsFromBuffer(mobileCodeBuffer);
            if (static_cast<int>(mobileCodeBuffer.size()) >= FieldCount(step3CodeInputFields)) {
                // The handle is dropped before submitting, so that a StopMobileCodeKeyboard
                // reached from the submission does not stop the routine that is still executing
                // here.
                mobileCodeKeyboardRoutine = {};
                SubmitCode();
                co_return;
            }
        }
        // Tested after the text was read, so digits entered just before the pad closed still
        // count. The buffer stays, and a tap on the row goes on from it.
        if (!mobileCodeKeyboard->IsActive()) {
            mobileCodeKeyboard.reset();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void TavrinLoginMgr::ReopenMobileCodeKeyboard_OnClick() {
    if (!ShouldUseStandaloneMobileCodeKeyboard())
        return;
    if (mobileCodeKeyboard && mobileCodeKeyboard->IsActive())
        return;
    // A full code has already been submitted. A pad opened with it would show no change to the
    // polling, and so would never submit it again.
    if (static_cast<int>(mobileCodeBuffer.size()) >= FieldCount(step3CodeInputFields))
        return;
    StartMobileCodeKeyboard(false);
}

// A wrong code: on the number pad the polling ended with the submission, so the digits are cleared and the
// pad opened afresh; with the fields the focus goes to the first empty one.
void TavrinLoginMgr::PostInvalidCode() {
    ShowStepMessage(platform::Localization::Translate("Tavrin/Login/msgInvalidCode", "Invalid code."), true);
    if (standaloneMode) {
        ClearCodeTexts();
        StartMobileCodeKeyboard(true);
        return;
    }
    engine::InputField* target = nullptr;
    for (const auto& field : step3CodeInputFields) {
        if (field.Get() != nullptr && field->GetText().empty()) {
            target = field.Get();
            break;
        }
    }
    // After a complete but wrong code no field is empty, so the last one takes the focus.
    if (target == nullptr)
        target = step3CodeInputFields[CODE_LENGTH - 1].Get();
    FocusInputFieldNextFrame(target);
}

// The opposite direction of UpdateCodeInputsFromBuffer. Empty fields leave no gap: "1", "" and "3"
// join to "13".
void TavrinLoginMgr::SyncMobileCodeBufferFromInputs() {
    std::string joined;
    for (const auto& field : step3CodeInputFields) {
        if (field.Get() != nullptr && !field->GetText().empty())
            joined += field->GetText();
    }
    mobileCodeBuffer = SanitizeCodeText(joined, FieldCount(step3CodeInputFields));
    // The pad has to follow, or the next poll would find its old text different from the buffer
    // and put the old digits back.
    if (mobileCodeKeyboard && mobileCodeKeyboard->IsActive() &&
        mobileCodeKeyboard->GetText() != mobileCodeBuffer)
        mobileCodeKeyboard->SetText(mobileCodeBuffer);
}

// Puts one digit in each field and blanks the rest: "123" fills the first three and empties the
// other three. The flag makes ValidateInputField ignore these writes.
void TavrinLoginMgr::UpdateCodeInputsFromBuffer(const std::string& code) {
    isSyncingCodeInputs = true;
    try {
        for (std::size_t i = 0; i < step3CodeInputFields.size(); ++i) {
            engine::InputField* field = step3CodeInputFields[i].Get();
            if (field == nullptr)
                continue;
            const std::string wanted = i < code.size() ? code.substr(i, 1) : std::string();
            if (field->GetText() != wanted)
                field->SetTextWithoutNotify(wanted);
        }
    } catch (...) {
        // A flag left set would make ValidateInputField ignore the player's input from then on.
        isSyncingCodeInputs = false;
        throw;
    }
    isSyncingCodeInputs = false;
}

// In field mode one character moves the focus on: index 2 leads to index 3, and index 5, the last,
// tries to submit. An emptied field moves nothing.
void TavrinLoginMgr::ValidateInputField(int index) {
    if (isSyncingCodeInputs || index < 0 || index >= CODE_LENGTH)
        return;
    if (standaloneMode) {
        SyncMobileCodeBufferFromInputs();
        TryAutoSubmitCode();
        return;
    }
    const engine::InputField* field = step3CodeInputFields[static_cast<std::size_t>(index)].Get();
    if (field == nullptr || field->GetText().size() != 1)
        return;
    if (index < CODE_LENGTH - 1)
        FocusInputFieldNextFrame(step3CodeInputFields[static_cast<std::size_t>(index + 1)].Get());
    else
        TryAutoSubmitCode();
}

// Submits only when each of the six fields holds exactly one character; unlike in FieldCount, a
// field not set in the scene blocks it.
void TavrinLoginMgr::TryAutoSubmitCode() {
    for (const auto& field : step3CodeInputFields) {
        if (field.Get() == nullptr || field->GetText().size() != 1)
            return;
    }
    SubmitCode();
}

// ---- Focus and keyboard --------------------------------------------------------------------------------

void TavrinLoginMgr::CancelPendingInputFocus() {
    if (focusInputRoutine.IsRunning())
        StopRoutine(focusInputRoutine);
    focusInputRoutine = {};
}

// At most one focus request is pending and the latest wins; a null input just cancels the earlier
// one. The routine gets a handle, not the raw pointer, because the field may be gone a frame
// later.
void TavrinLoginMgr::FocusInputFieldNextFrame(engine::InputField* input) {
    CancelPendingInputFocus();
    if (input == nullptr || !IsActiveAndEnabled())
        return;
    focusInputRoutine = StartRoutine(FocusRoutine(engine::Handle<engine::InputField>(input)));
}

engine::Routine TavrinLoginMgr::FocusRoutine(engine::Handle<engine::InputField> input) {
    co_await engine::NextFrame();
    // Everything is checked again after the wait, since the field or its panel may have been
    // destroyed or switched off in between.
    engine::InputField* field = input.Get();
    if (field == nullptr || !IsActiveAndEnabled() || !field->IsActiveAndEnabled() ||
        !field->GetObject()->ActiveInHierarchy() || field->TextComponent() == nullptr)
        co_return;
    if (engine::EventSystem::GetSelected() != field)
        engine::EventSystem::SetSelected(field);
    if (!field->IsFocused())
        field->ActivateInputField();
}

// Leaves alone a field that is inactive, has no text component, or is neither focused nor
// selected.
void TavrinLoginMgr::DeactivateInputFieldSafely(engine::InputField* input) {
    if (input == nullptr || !input->IsActiveAndEnabled() || !input->GetObject()->ActiveInHierarchy() ||
        input->TextComponent() == nullptr)
        return;
    if (input->IsFocused() || engine::EventSystem::GetSelected() == input)
        input->DeactivateInputField();
}

std::string TavrinLoginMgr::GetHierarchyPath(const engine::Object* object) {
    return object != nullptr ? object->Path() : std::string("-");
}

void TavrinLoginMgr::LogFocusedInputState(const std::string& stage) const {
    // A failure while gathering diagnostics is reported here and does not interrupt the caller,
    // which may be in the middle of closing the inputs.
    try {
        const engine::Selectable* selected = engine::EventSystem::GetSelected();
        const engine::Object* object = selected != nullptr ? selected->GetObject() : nullptr;
        FirebaseMgr::Instance().LogCrashlyticsBreadcrumb(platform::Format(
            "login_input stage:{0} step:{1} selected:{2} path:{3}", stage, StepName(currentLoginStep),
            object != nullptr ? object->Name() : std::string("-"), GetHierarchyPath(object)));
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::string("LogFocusedInputState"));
    }
}

void TavrinLoginMgr::DeactivateAllInputs() {
    // Logged before the selection is cleared; afterwards the breadcrumb could only show "-" for
    // the selected object.
    LogFocusedInputState("deactivate_inputs");
    if (engine::EventSystem::GetSelected() != nullptr)
        engine::EventSystem::SetSelected(nullptr);
    DeactivateInputFieldSafely(step1EmailInputField.Get());
    for (const auto& field : step3CodeInputFields)
        DeactivateInputFieldSafely(field.Get());
}

// The pending focus is cancelled first, or it could activate a field a frame later and bring a
// keyboard back. This also leaves number-pad mode, so code entry has to start again through
// BeginCodeEntry.
void TavrinLoginMgr::DismissActiveKeyboard(bool restoreFullscreen) {
    CancelPendingInputFocus();
    StopMobileCodeKeyboard();
    SetStandaloneMobileCodeInputMode(false);
    TouchScreenKeyboard::SetHideInput(false);
    ForceHideAndroidKeyboard(restoreFullscreen);
}

void TavrinLoginMgr::PrepareForSceneExit(bool restoreFullscreen) {
    // Comes first because it enables the code fields again, and DeactivateInputFieldSafely skips
    // disabled ones.
    DismissActiveKeyboard(restoreFullscreen);
    DeactivateAllInputs();
}

void TavrinLoginMgr::ForceHideAndroidKeyboard(bool restoreFullscreen) {
    try {
        // The flag is captured by value, as the lambda may run on the UI thread after this method
        // has returned.
        platform::AndroidBridge::RunOnUiThread([restoreFullscreen] {
            using platform::AndroidBridge;
            AndroidBridge::UiCall("hideSoftInputFromWindow:0");
            AndroidBridge::UiCall("clearFocus");
            if (!restoreFullscreen)
                return;
            // From API level 30 Android hides the bars through the window insets controller; older
            // levels use the system UI visibility flags.
            if (AndroidBridge::SdkLevel() >= 30) {
                AndroidBridge::UiCall("setDecorFitsSystemWindows:false");
                AndroidBridge::UiCall("insets.hide:ime");
                AndroidBridge::UiCall("insets.hide:statusBars|navigationBars");
                AndroidBridge::UiCall("insets.setSystemBarsBehavior:showTransientBarsBySwipe");
            } else {
                AndroidBridge::UiCall("setSystemUiVisibility:" +
                                      std::to_string(AndroidBridge::LEGACY_IMMERSIVE_FLAGS));
                // The flags set just above are set a second time by a posted call, in case hiding
                // the keyboard brings the bars back after the first.
                ReapplyLegacyImmersiveFlags();
            }
        });
    } catch (const std::exception& e) {
        Tavrin::LogW(TAG, std::string("ForceHideAndroidKeyboard failed: ") + e.what());
    }
}

void TavrinLoginMgr::ReapplyLegacyImmersiveFlags() {
    // Posted on the UI thread's handler: the decor view is looked up again when it runs.
    platform::AndroidBridge::UiCall(
        "setSystemUiVisibility:" + std::to_string(platform::AndroidBridge::LEGACY_IMMERSIVE_FLAGS), 120);
}
