// The server pictures' transfers: the component's download straight into a cache file, the cache download
// through memory used by the preloader, the picture download into a sprite, the content test that tells a
// picture from an error page, the last answer per address, and the events that announce finished
// downloads. Static; main thread only. The answers live for the run; nothing here is saved.
//
// One transfer per cache file at a time: a second request for a file that is being fetched waits for the
// running one and hears its end, so two screens on one picture make one request and one's refusal cannot
// delete the other's file. A component's download is written to "<name>.part" and renamed into place only
// once it has passed its content test, so a cut or killed transfer never leaves a broken picture.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/ui/Sprite.h"
#include "platform/HttpResponse.h"

class WebImage {
  public:
    WebImage() = delete;

    struct ResponseData {
        std::int64_t Code = 0;  // The HTTP status, 0 without an answer, 415 for a refused content.
        std::string Error;
    };

    static constexpr std::chrono::milliseconds TIMEOUT{8000};
    static constexpr const char* PART_SUFFIX = ".part";

    using DownloadFinished_Callback =
        engine::Event<const std::string& /*url*/, const std::string& /*fullPathName*/, platform::HttpResult>;
    using DownloadImageFinished_Callback =
        engine::Event<const std::string& /*url*/, const engine::Sprite&, platform::HttpResult>;

    // Raised once at the end of every transfer for a component (and of a cache transfer that a component
    // waited for): every enabled WebImageHelper hears it.
    static inline DownloadFinished_Callback OnDownloadFinished_Callback{
        "WebImage.OnDownloadFinished_Callback"};
    static inline DownloadImageFinished_Callback OnDownloadImageFinished_Callback{
        "WebImage.OnDownloadImageFinished_Callback"};

    // The component's download: GET into the file (kept only when the Content-Type starts with "image" and
    // the bytes look like a picture), then OnDownloadFinished_Callback(url, fullPathName, result).
    static void DownloadFile(const std::string& url, const std::string& fullPathName);
    // The cache download: GET into memory; the bytes must look like a picture (whatever the Content-Type)
    // to be written to savePath. onComplete(true) when the file was written.
    static void DownloadFile(const std::string& url, const std::string& savePath,
                             std::function<void(bool)> onComplete);
    // Makes sure the cache holds the file of that name, fetching it from url when it does not.
    static void DownloadToCache(const std::string& url, const std::string& fileName,
                                std::function<void(bool)> onComplete);
    // The picture into memory and a sprite (pivot bottom-left), announced by
    // OnDownloadImageFinished_Callback.
    static void DownloadImageFromURL(const std::string& url);

    // The last answer recorded for the address; false with 0 and an empty text when there is none.
    static bool TryGetLastResponse(const std::string& url, std::int64_t& code, std::string& error);
    // Whether the bytes begin like a PNG, GIF, JPEG or WEBP file.
    static bool LooksLikeImage(std::string_view bytes);
    // Whether a transfer into this cache file runs now.
    static bool IsDownloading(const std::string& path);

    // The debug switch of the picture downloads (DebugMgr::WEBIMAGEHELPER_LOGS), in every build.
    static bool IsWebImageHelperLogEnabled();
    // While the switch is on, the line under "TVR_" + tag, whatever the build's verbose logging says.
    static void LogDownloadToCacheDebug(std::string_view tag, std::string_view message);

    static void ResetForTest();  // Drops the answers and the record of running transfers.
};
