// Server pictures: how their addresses are built on the two image-server roots, the flat disk cache they
// live in, the copy of the pictures packaged with the app into that cache (static side), and the component
// that shows one such picture on an image, from the cache or after a download (instance side).
//
// The component holds UI state only; the cache files are the only thing kept across runs. Everything runs
// on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "platform/HttpResponse.h"

class WebImageHelper : public engine::Component {
  public:
    // Which kind of picture, and so which path segment it has on the server. Stored as an integer.
    enum class Folders { NONE = 0, MAPS = 1, DC_MAPS = 2, ADS = 3, EVENTS = 4, SCREENSHOTS = 5, ROOT = 6 };
    enum class Status {
        NOT_CONFIGURED = 0,
        NOT_LOADED = 1,
        DOWNLOADING = 2,
        LOADING = 3,
        LOADED = 4,
        FAILED = 5
    };

    static constexpr const char* URL_IMAGE_FOLDER_MAPS = "maps/v2/";
    static constexpr const char* URL_IMAGE_FOLDER_DC_MAPS = "dc_maps/v2/";
    static constexpr const char* URL_IMAGE_FOLDER_ADS = "ads/";
    static constexpr const char* URL_IMAGE_FOLDER_EVENTS = "events/";
    static constexpr const char* URL_IMAGE_FOLDER_SCREENSHOTS = "screenshots/";
    static constexpr const char* FOLDER_CACHE =
        "cache";  // Under the data folder, and under the packaged files.
    static constexpr const char* TAG = "WebImageHelper";

    // The deployment settings: the two roots in the string cipher's text form (salt]iv]cipher, base64
    // parts), and the app's number in the maker's catalogue of games.
    static constexpr const char* SETTING_URL_IMAGE_ROOT = "imageServerRoot";
    static constexpr const char* SETTING_URL_IMAGE_ROOT_FALLBACK = "imageServerFallbackRoot";
    static constexpr const char* SETTING_CATALOGUE_NUMBER = "catalogueNumber";

    // The pictures the app carries a copy of, in the order they are copied.
    static constexpr std::array<const char*, 3> BundledFiles = {"map01.png", "map02.png", "dcmap01.png"};

    // The built-in roots, enciphered (the settings' values).
    static std::string URL_IMAGE_ROOT();
    static std::string URL_IMAGE_ROOT_FALLBACK();

    // The address of a picture on the primary root; empty (no address) for an empty or unsafe name, for
    // NONE or an unknown folder, or when no root can be had.
    static std::string GetURL(std::string_view fileName, Folders selectedFolder);
    // The same on the given root; also empty when the root is empty.
    static std::string GetURLWithRoot(std::string_view fileName, Folders selectedFolder,
                                      std::string_view root);
    // The primary root: the remote "url_image_root" deciphered, else the built-in one; the first root
    // resolved stays for the run. A remote value that does not decipher is reported once and the built-in
    // root used. Empty when neither deciphers (reported once).
    static std::string GetURLImageRoot();
    // The built-in fallback root deciphered (once per setting value). Empty when it does not decipher.
    static std::string GetURLImageFallbackRoot();
    // "G" and the catalogue number in two digits, then "/".
    static std::string GameFolder();
    // The cache folder's full path (the data folder joined with "cache"), computed on first use.
    static const std::string& FilePath();

    // A file name usable as a path below the cache folder: not empty, not absolute, no ".." segment, no
    // backslash and no NUL. Sub-folders ("2026/ev_22.png") are allowed.
    static bool IsSafeFileName(std::string_view fileName);
    // The cache file of a name; empty for an unsafe name (reported as a warning).
    static std::filesystem::path CachePathOf(std::string_view fileName);

    // A step sequence, started by the splash and not awaited: copies each packaged picture the cache lacks,
    // reading it off the main thread. Failures are logged as warnings and the next picture is tried.
    static engine::Routine EnsureBundledFilesReady();
    // Copies a packaged picture into the cache now, for a page shown before the routine above reached it
    // (it runs under the splash, which may end first). False when the name is not packaged or the copy
    // failed (reported).
    static bool CopyBundledFileNow(std::string_view fileName);

  private:
    static std::filesystem::path BundledSourceOf(std::string_view name);
    static bool StoreBundledFile(std::string_view name, const std::filesystem::path& source,
                                 const std::optional<std::string>& bytes);

  public:
    static std::string_view FolderName(Folders folder);  // "MAPS"; the number for unknown values.
    static std::string_view StatusName(Status status);

    static void ResetForTest();  // Forgets the resolved roots, the cache path and the shown pictures.

    // Set on the component in the scene (or through the operations below).
    Folders selectedFolder = Folders::NONE;
    std::string fileName;
    std::string fallbackFileName;  // Empty: none. Never equal to fileName.
    std::string fullPathName;      // The cache file of fileName.
    engine::Handle<engine::Image> DestinationImage;
    engine::Handle<engine::Object> loadingAnimation;  // Optional; shown while loading or downloading.
    std::string instanceTag;

    // Show this picture (with no fallback file, or falling back to the second one).
    void SetFileName(const std::string& newFileName);
    void SetFileNameWithFallback(const std::string& newFileName, const std::string& newFallbackFileName);
    void SetFolder(Folders newFolder);
    Status GetStatus() const { return status; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    void Configure();
    void Load();
    bool LoadImageFromCache();
    bool TakeFallbackFile();  // True when it was taken (and the next step started).
    void OnDownloadFinished(const std::string& url, const std::string& path, platform::HttpResult result);
    void OnConnectivityChanged(bool connected);
    void SetStatus(Status newStatus);
    void ShowLoading(bool show);
    void ShowErrorToast(std::string_view key, std::string_view english);
    void LogDebug(std::string_view message) const;

    Status status = Status::NOT_CONFIGURED;
    bool attemptedFallback = false;      // The fallback root was tried since the last configuration.
    bool attemptedFileFallback = false;  // The fallback file was taken since the name was last set.
    bool attemptedRedownload = false;    // An undecodable cached file was deleted and fetched again.
};
