// The information panel's buttons.
#include "shell/InformationPanel.h"

#include <optional>

#include "ads/ConsentPanelMgr.h"
#include "ads/GoogleMobileAdsController.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "platform/ConsentSdk.h"
#include "platform/Files.h"
#include "platform/LinkOpener.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "platform/ShareSheet.h"
#include "shell/ContactEmailHelper.h"

namespace {
using L = platform::Localization;
}

// Answers the information panel's buttons: sharing, the support mail, the two legal pages and the
// ad consent. Start shows the consent entry only when the consent SDK says that privacy options
// are required. Sharing runs as a routine that copies the packaged picture into the data folder
// before it opens the share sheet. The mail address and the links come from the settings.
void InformationPanel::Start() {
    if (engine::Object* options = consentOptions.Get())
        options->SetActive(platform::ConsentSdk::IsPrivacyOptionsRequired());
}

void InformationPanel::Share_OnClick() {
    SFX_Manager::PlayClick();
    const std::string text =
        L::Translate("Dialog/Info/shareText", "Hey! Check out this awesome game I'm playing!");
    const std::string subject = L::Translate("Dialog/Info/shareSubject", "Check out this game!");
    StartRoutine(ShareImage(text + " " + platform::Settings::GetString("shareUrl"), subject));
}

// Takes both strings by value: the coroutine's frame keeps its own copies across the wait, where
// references to the caller's locals would dangle.
engine::Routine InformationPanel::ShareImage(std::string text, std::string subject) {
    // The packaged picture is read like a download: its contents arrive in a later frame.
    const std::optional<std::string> picture =
        platform::Files::ReadAll(platform::ResourceFolder::Resolve(fileName));
    co_await engine::NextFrame();
    if (!picture) {
        Tavrin::LogW(SHARE_IMAGE_MISSING);
        co_return;
    }
    const std::optional<std::filesystem::path> copy = platform::DataFolder::TryResolveInside(fileName);
    std::string error;
    // The path is tested first because the write dereferences it. When the path is missing, the
    // warning ends without a reason, since error is still empty.
    if (!copy || !platform::Files::AtomicWrite(*copy, *picture, &error)) {
        Tavrin::LogW("InformationPanel: the picture to share could not be written: " + error);
        co_return;
    }
    // Reached only after a completed write, so the sheet is never given a path without a picture.
    platform::ShareSheet::Share(*copy, text, subject);
}

void InformationPanel::ContactUs_OnClick() {
    SFX_Manager::PlayClick();
    // These arguments leave the release-channel suffix and the extra section out of the body.
    ContactEmailHelper::OpenMailTo(platform::Settings::GetString("supportEmail"),
                                   ContactEmailHelper::SUBJECT_SUPPORT,
                                   ContactEmailHelper::BuildBaseContactBody(false, ""));
}

void InformationPanel::PrivacyPolicy_OnClick() {
    SFX_Manager::PlayClick();
    platform::LinkOpener::Open(platform::Settings::GetString("privacyPolicyUrl"));
}

void InformationPanel::Terms_OnClick() {
    SFX_Manager::PlayClick();
    platform::LinkOpener::Open(platform::Settings::GetString("termsUrl"));
}

void InformationPanel::ConsentOptions_OnClick() {
    SFX_Manager::PlayClick();
    const platform::ConsentSdk::ConsentStatus status = platform::ConsentSdk::GetConsentStatus();
    if (status == platform::ConsentSdk::ConsentStatus::Required ||
        status == platform::ConsentSdk::ConsentStatus::Obtained) {
        // The earlier answer and the shown mark are cleared before the consent flow is
        // initialized, so that it starts afresh. In the other states the privacy options open
        // instead.
        platform::ConsentSdk::Reset();
        ConsentPanelMgr::SetConsentShown(false);
        GoogleMobileAdsController::InitializeGoogleMobileAdsConsent();
    } else {
        GoogleMobileAdsController::OpenPrivacyOptions();
    }
    // Hides the panel on both paths.
    GetObject()->SetActive(false);
}
