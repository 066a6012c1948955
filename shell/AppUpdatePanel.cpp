// The update dialog's texts and its store link.
#include "shell/AppUpdatePanel.h"

#include <cctype>

#include "ads/GamesTavrin.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "platform/AsciiText.h"
#include "platform/LinkOpener.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "shell/AppUpdateTracker.h"

namespace {

// "name:" at the front, as an address's scheme is written.
bool HasScheme(std::string_view text) {
    // Accepts "market:x" but not ":x", "1a:x" or a plain package name such as "com.example.app",
    // which has no colon.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    // The cast matters: the character tests are undefined for negative values, which a plain char
    // can hold for bytes outside ASCII.
    if (!std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

}  // namespace

// Settles the addresses in rising priority: values set in the scene, settings for those left
// empty, the catalogue row, and last a stored new-app value. The order matters because each step
// builds on or replaces the one before.
void AppUpdatePanel::Awake() {
    if (installUrl.empty())
        installUrl = platform::Settings::GetString("shareUrl");
    if (androidPlayStoreUrl.empty())
        androidPlayStoreUrl = platform::Settings::GetString("storeUrlGooglePlay");
    if (androidAppGalleryUrl.empty())
        androidAppGalleryUrl = platform::Settings::GetString("storeUrlAppGallery");
    if (androidRuStoreUrl.empty())
        androidRuStoreUrl = platform::Settings::GetString("storeUrlRuStore");
    // This app's own row of the maker's catalogue: its install link and its three store pages. Without
    // the row the built-in defaults stand.
    try {
        const GamesTavrin own(GamesTavrin::GameID::PEXLA2, GamesTavrin::GameID::NONE);
        const std::string link = own.GetGameDataField(GamesTavrin::DataField::SMARTLINK);
        if (!link.empty())
            installUrl = link;
        // With a move to a new app pending, the store pages of this app are not looked up, as the
        // button then uses installUrl. Otherwise Google Play and RuStore pages are built from the
        // package name, while AppGallery needs its own id; an empty field keeps the default.
        if (!AppUpdateTracker::GetUpdatePackageName()) {
            const std::string package = own.GetGameDataField(GamesTavrin::DataField::PACKAGE);
            const std::string galleryId = own.GetGameDataField(GamesTavrin::DataField::APP_GALLERY_ID);
            if (!package.empty()) {
                androidPlayStoreUrl = platform::Settings::GetString("storePagePrefixGooglePlay") + package;
                androidRuStoreUrl = platform::Settings::GetString("storePagePrefixRuStore") + package;
            }
            if (!galleryId.empty())
                androidAppGalleryUrl = platform::Settings::GetString("storePagePrefixAppGallery") + galleryId;
        }
    } catch (...) {
        // A failed lookup is reported and the dialog carries on with whatever addresses were set
        // up to that point.
        Tavrin::HandleException(std::current_exception(), "AppUpdatePanel catalogue row");
    }
    // Has to follow the catalogue step, because a bare package name is resolved against the
    // installUrl found there. The result then takes that field's place.
    if (const auto package = AppUpdateTracker::GetUpdatePackageName())
        installUrl = ResolveSmartLinkUrl(*package);
}

// Chooses the texts afresh at each showing and sets useSmartLinkOnly along with them, so the
// button's address agrees with what the dialog says. A move to a new app is tested first and hides
// the difference between required and optional.
void AppUpdatePanel::OnEnable() {
    std::string title;
    std::string description;
    std::string action;
    if (AppUpdateTracker::GetUpdatePackageName()) {
        useSmartLinkOnly = true;
        title = platform::Localization::Translate("Dialog/AppUpdate/titleRedirect", "New app available");
        description = platform::Localization::Translate(
            "Dialog/AppUpdate/descriptionRedirect",
            "The game is now available as a new app.\nInstall the new version to continue playing.");
        action = platform::Localization::Translate("Dialog/AppUpdate/btnActionInstall", "Install");
    } else {
        useSmartLinkOnly = false;
        if (AppUpdateTracker::IsUpdateRequired()) {
            title = platform::Localization::Translate("Dialog/AppUpdate/titleRequired", "Update required");
            description = platform::Localization::Translate(
                "Dialog/AppUpdate/descriptionRequired",
                "Your version of the game is no longer compatible.\nUpdate to the latest version to access "
                "online services.");
        } else {
            title = platform::Localization::Translate("Dialog/AppUpdate/titleOptional", "Update available");
            description = platform::Localization::Translate(
                "Dialog/AppUpdate/descriptionOptional",
                "You are using an older version of the game.\nUpdate to the latest version to enjoy "
                "improvements and fixes.");
        }
        action = platform::Localization::Translate("Dialog/AppUpdate/btnActionUpdate", "Update");
    }
    if (textTitle)
        textTitle->SetText(title);
    if (textDescription)
        textDescription->SetText(description);
    if (textBtnAction)
        textBtnAction->SetText(action);
}

std::string AppUpdatePanel::ResolveSmartLinkUrl(std::string_view value) const {
    if (value.empty())
        return installUrl;
    // Must come before the scheme test, which would refuse https along with the rest.
    if (platform::AsciiText::StartsWithIgnoringCase(value, "https://"))
        return std::string(value);
    if (HasScheme(value)) {
        // Only secure web addresses are opened as they come from the server.
        Tavrin::LogW("kvx.sst_AUP", "New-app link refused: only https addresses are opened.");
        return installUrl;
    }
    // Everything after the last slash is replaced: a link ending in "/apps/old" and the value
    // "com.example.app" give "/apps/com.example.app". A base without a slash is kept whole and the
    // name is appended directly.
    std::string base = installUrl.empty() ? platform::Settings::GetString("smartLinkBase") : installUrl;
    const std::size_t slash = base.rfind('/');
    if (slash != std::string::npos)
        base.resize(slash + 1);
    return base + platform::AsciiText::PercentEncode(value);
}

// A move to a new app uses installUrl whatever the store. Otherwise the store the game was
// installed from picks the page; an unlisted store, or one whose page is empty, falls back to
// installUrl, which may itself be empty.
std::string AppUpdatePanel::GetActionUrl() const {
    if (useSmartLinkOnly && !installUrl.empty())
        return installUrl;
    const auto orInstall = [this](const std::string& url) { return url.empty() ? installUrl : url; };
    switch (Tavrin::GetInstallStore()) {
        case Tavrin::InstallStore::GooglePlay:
            return orInstall(androidPlayStoreUrl);
        case Tavrin::InstallStore::HuaweiAppGallery:
            return orInstall(androidAppGalleryUrl);
        case Tavrin::InstallStore::RuStore:
            return orInstall(androidRuStoreUrl);
        default:
            return installUrl;
    }
}

// The click sounds even when there is no address to open.
void AppUpdatePanel::BtnPrimaryAction_OnClick() {
    SFX_Manager::PlayClick();
    const std::string url = GetActionUrl();
    if (!url.empty())
        platform::LinkOpener::Open(url);
}
