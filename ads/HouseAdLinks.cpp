// The house ads' store pages and install action.
#include "ads/HouseAdLinks.h"

#include <cctype>

#include "core/SFX_Manager.h"
#include "platform/AndroidBridge.h"
#include "platform/LinkOpener.h"
#include "platform/Settings.h"

// Builds the house ads' store links from settings and opens the one that fits the device.
// OpenInstallPage gets both links from its caller and lets the maker's name decide between them.
std::string HouseAdLinks::DefaultPlayStoreUrl() {
    return platform::Settings::GetString("tavrinStorePageGooglePlay");
}

std::string HouseAdLinks::DefaultAppGalleryUrl() {
    return platform::Settings::GetString("tavrinStorePageAppGallery");
}

std::string HouseAdLinks::PlayStoreUrl(const std::string& package) {
    // Plain joining with no separator or escaping, so the prefix setting must end exactly where
    // the package id begins.
    return platform::Settings::GetString("storePagePrefixGooglePlay") + package;
}

std::string HouseAdLinks::AppGalleryUrl(const std::string& galleryId) {
    return platform::Settings::GetString("storePagePrefixAppGallery") + galleryId;
}

bool HouseAdLinks::IsAppGalleryDevice() {
    try {
        std::string maker = platform::AndroidBridge::Manufacturer();
        // Lowering the case lets "HUAWEI" match. The cast to unsigned char is needed because
        // tolower is undefined for negative values, which non-ASCII bytes can have.
        for (char& c : maker)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return maker.find("huawei") != std::string::npos;
    } catch (...) {
        return false;  // A maker name that cannot be read is no such device.
    }
}

void HouseAdLinks::OpenInstallPage(const std::string& playStoreUrl, const std::string& appGalleryUrl) {
    SFX_Manager::PlayClick();
    const std::string& url = IsAppGalleryDevice() ? appGalleryUrl : playStoreUrl;
    platform::LinkOpener::Open(url);
}
