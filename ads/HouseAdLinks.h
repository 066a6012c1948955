// What the two house-ad panels share: the maker's default store pages, a game's two store pages and the
// install action that picks one by the device's maker.
#pragma once

#include <string>

class HouseAdLinks {
  public:
    HouseAdLinks() = delete;

    static std::string DefaultPlayStoreUrl();   // The maker's page in the Android store (a setting).
    static std::string DefaultAppGalleryUrl();  // The maker's page in the app gallery (a setting).
    static std::string PlayStoreUrl(const std::string& package);     // Store-page prefix + package id.
    static std::string AppGalleryUrl(const std::string& galleryId);  // Gallery-page prefix + gallery id.
    // A maker name containing "huawei" in any letter case; false when the name cannot be read.
    static bool IsAppGalleryDevice();
    // The click sound, then the gallery page on such a device, the store page on any other.
    static void OpenInstallPage(const std::string& playStoreUrl, const std::string& appGalleryUrl);
};
