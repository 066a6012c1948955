// The account scene's controller: a machine of sixteen steps that ties the player's game account to an
// e-mail address (prove it with a mailed code, then create, load or link the account; change the address
// or the nickname; delete). Every step change is stored at once, so a player who leaves while a mail is on
// its way comes back to the same step. It moves on its buttons and on the start and end of the server
// calls it made itself; calls of anyone else (the scheduler's handshakes and uploads) are ignored.
//
// Stored state: the four "kvx.g_tvrL_*" values below. UI state: the screens, fields and the code keyboard.
// The static part (ClearPrefs, the stored address and code, the server's verdict) is used without a scene.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class InputField;
class Object;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace platform {
class TouchScreenKeyboard;
}

class LoginStepHelper;
class NicknameMgr;

class TavrinLoginMgr : public engine::Component {
  public:
    static constexpr const char* SP_STEP = "kvx.g_tvrL_001";
    static constexpr const char* SP_MAIL_TO_VERIFY = "kvx.g_tvrL_002";
    static constexpr const char* SP_MAIL_TO_VERIFY_CODE = "kvx.g_tvrL_003";
    static constexpr const char* SP_MAIL_CONFIRM_ACTION = "kvx.g_tvrL_006";
    static constexpr const char* TAG = "kvx.g_tvrL";
    static constexpr const char* DELETE_OPERATION_TEMPLATE = "{0} + {1} = {2}";
    static constexpr int CODE_LENGTH = 6;
    static constexpr double MESSAGE_SECONDS = 3.0;

    enum class LoginStep {
        DISCLAIMER = 0,
        COLLECT_EMAIL = 1,
        SENDING_EMAIL = 2,
        ENTER_CODE = 3,
        VERIFY_ACCOUNT = 4,
        CONFIRM = 5,
        FINISHED = 6,
        CHANGE_EMAIL_SENDING_EMAIL = 7,
        CHANGE_EMAIL_ENTER_CODE = 8,
        NEW_EMAIL_COLLECT = 9,
        NEW_EMAIL_VERIFY_ACCOUNT = 10,
        NEW_EMAIL_SENDING_EMAIL = 11,
        NEW_EMAIL_ENTER_CODE = 12,
        CHANGE_NICKNAME = 13,
        DELETE_ACCOUNT = 14,
        DELETING = 15,
    };
    static constexpr int STEP_COUNT = 16;

    // The server's verdict on the address, stored as its number.
    enum class ConfirmAction { NOTHING = 0, CREATE = 1, LOAD = 2, LINK = 3, DUPLICATED = 4 };

    // Deletes the four values in one call; never fails.
    static void ClearPrefs();
    static std::optional<std::string> GetMailToVerify();      // The stored address; nullopt when none.
    static std::optional<std::string> GetMailToVerifyCode();  // Its six-digit code; nullopt when none.
    // Stores the verdict of a verify-account reply: profileID is the game id the server holds for this
    // installation, profileAltID the one that owns the address (0 when none). An impossible pair (equal
    // ids, a negative one) stores NOTHING and is reported.
    static void SyncVerifyAccount(int profileID, int profileAltID);
    static ConfirmAction GetMailConfirmationAction();  // NOTHING when none is stored.
    static LoginStep GetFallbackStep(LoginStep step);
    static bool IsCodeEntryStep(LoginStep step);
    static const char* StepName(LoginStep step);
    // The decimal digits of the text in order, at most `maxDigits`.
    static std::string SanitizeCodeText(std::string_view rawText, int maxDigits = CODE_LENGTH);
    // A fresh code for a mail: uniform in 1 to 999998 from the cryptographic source, six digits.
    static std::string DrawMailCode();
    // The step the scene opens at (alternative id, stored number or name, else DISCLAIMER).
    static LoginStep ReadStoredStep();

    LoginStep GetCurrentStep() const { return currentLoginStep; }
    void SetStep(LoginStep newStep, bool loadUI);
    void SetStep(int newStep, bool loadUI);
    void SetStep(LoginStepHelper* helper);
    void LoadUI();
    void ShowStepMessage(const std::string& message, bool enableSubmit);
    void ShowLinkAccountProgress();
    bool IsValidMail() const;

    // Buttons and controls.
    void CollectMail_btnSubmit_OnClick();
    void EnterCode_btnSubmit_OnClick();
    void Confirm_btnSubmit_OnClick();
    void Cancel_OnClick();
    void Exit_OnClick();
    void Finished_btnChangeEmail_OnClick();
    void Finished_btnLogout_OnClick();
    void ChangeNickname_btnSubmit_OnClick();
    void DeleteAccount_btnSubmit_OnClick();
    void ChangeNickname_btnGenerate_OnClick();
    void ReceiveNewsToggle_OnChange();
    void Slider_OnValueChange();
    void ReopenMobileCodeKeyboard_OnClick();
    void Step1EmailInputField_OnEndEdit(const std::string& value);

    // Code entry.
    void BeginCodeEntry();
    void ClearCodeTexts();
    void ValidateInputField(int index);
    void TryAutoSubmitCode();
    bool ShouldUseStandaloneMobileCodeKeyboard() const;
    void StartMobileCodeKeyboard(bool resetBuffer);
    void StopMobileCodeKeyboard();
    void SetStandaloneMobileCodeInputMode(bool enabled);
    void SyncMobileCodeBufferFromInputs();
    void UpdateCodeInputsFromBuffer(const std::string& code);
    const std::string& GetMobileCodeBuffer() const { return mobileCodeBuffer; }
    bool IsStandaloneMode() const { return standaloneMode; }

    // Focus and keyboard.
    void FocusInputFieldNextFrame(engine::InputField* input);
    void CancelPendingInputFocus();
    void DeactivateAllInputs();
    static void DeactivateInputFieldSafely(engine::InputField* input);
    void DismissActiveKeyboard(bool restoreFullscreen);
    void PrepareForSceneExit(bool restoreFullscreen = false);
    static void ForceHideAndroidKeyboard(bool restoreFullscreen);
    static void ReapplyLegacyImmersiveFlags();

    // Diagnostics: a crash-report breadcrumb with the step and the selected object (never a field's text).
    void LogFocusedInputState(const std::string& stage) const;
    static std::string GetHierarchyPath(const engine::Object* object);  // Names from the root, "/"-joined.

    // Set on the component in the scene; indexed by step, a step without one holds none.
    std::array<engine::Handle<engine::Object>, STEP_COUNT> stepsPanels;
    std::array<engine::Handle<engine::Text>, STEP_COUNT> stepsTitles;
    std::array<engine::Handle<engine::Text>, STEP_COUNT> stepsDescriptions;
    std::array<engine::Handle<engine::Button>, STEP_COUNT> stepsBtnSubmit;
    engine::Handle<engine::Object> mainTitle;
    engine::Handle<engine::Object> mainAnimations;
    engine::Handle<engine::Text> messageText;
    engine::Handle<NicknameMgr> nicknameMgr;
    engine::Handle<engine::InputField> step1EmailInputField;
    engine::Handle<engine::Toggle> step1EmailNews;
    std::array<engine::Handle<engine::InputField>, CODE_LENGTH> step3CodeInputFields;
    engine::Handle<engine::Button> step3CodeRowButton;  // On the code row: reopens the number pad.
    engine::Handle<engine::Object> step5Nickname;
    engine::Handle<engine::Text> step5NicknameText;
    engine::Handle<engine::Object> step5NicknamePlaceholder;
    engine::Handle<engine::Object> step5Avatar;
    engine::Handle<engine::Object> step5AvatarBtnEdit;
    engine::Handle<engine::Text> step6NicknameText;
    engine::Handle<engine::Text> step6EmailText;
    engine::Handle<engine::Toggle> step6EmailNews;
    engine::Handle<engine::Text> step13NicknameText;
    engine::Handle<engine::Slider> step14OperationSlider;
    engine::Handle<engine::Text> step13OperationText;

    int deleteOperationN1 = 1;
    int deleteOperationN2 = 1;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    void On_WebserviceStarted(const std::string& wsName);
    void On_WebserviceCallbackFinished(const std::string& wsName, int callbackCode);
    bool OwnsCall(const std::string& wsName, bool consume);
    void MarkCall(const std::string& wsName);
    void ActivatePanel(LoginStep step);
    void SetupStep(LoginStep step);
    void SetSubmitEnabled(LoginStep step, bool enabled);
    void SetStep5NicknamePlaceholderVisible(bool visible);
    void DoVerifyMail();
    void DoCheckNewAccount();
    void ConfirmAccount();
    void SetMailToVerify();
    void ClearAll();
    void SubmitCode();
    void OnCodeChecked(LoginStep stepAtSubmit, int code);
    void LeaveFor(int scene);
    std::string CurrentAddress() const;  // The account's address, deciphered; "" when none.
    std::string EnteredCode() const;
    void Toast(const std::string& text, int severity) const;
    void PostInvalidCode();
    engine::Routine MessageRoutine(bool enableSubmit);
    engine::Routine FocusRoutine(engine::Handle<engine::InputField> input);
    engine::Routine KeyboardPollRoutine();

    LoginStep currentLoginStep = LoginStep::DISCLAIMER;
    std::multiset<std::string> callsInFlight;  // The calls this scene started whose end is still due.
    engine::RoutineHandle messageRoutine;
    engine::RoutineHandle focusInputRoutine;
    engine::RoutineHandle mobileCodeKeyboardRoutine;
    std::shared_ptr<platform::TouchScreenKeyboard> mobileCodeKeyboard;
    std::string mobileCodeBuffer;
    bool isSyncingCodeInputs = false;
    bool standaloneMode = false;
    bool codeCheckInFlight = false;
    // The nicknames the confirmation and the change screens show, as they are: the texts hold them
    // escaped for rich text, and it is these that are stored.
    std::string step5NicknameValue;
    std::string step13NicknameValue;
};
