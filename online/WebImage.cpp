// The picture transfers, their content tests and the record of answers.
#include "online/WebImage.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "core/DebugMgr.h"
#include "core/HttpPump.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Texture2D.h"
#include "online/WebImageHelper.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/Log.h"

namespace {

// A transfer into one cache file and who waits for it.
struct Flight {
    bool componentWaiting = false;                        // Some component asked: raise the event at the end.
    std::vector<std::function<void(bool)>> cacheWaiters;  // Cache downloads that came while it ran.
};

// Built on first use, so a call made while other globals are still being initialised already finds
// a constructed map.
std::map<std::string, WebImage::ResponseData>& LastResponses() {
    static std::map<std::string, WebImage::ResponseData> responses;
    return responses;
}

// Keyed by the target path, not by the address: requests for two addresses into one path share one
// entry, and the later one gets the outcome of the first transfer. An entry lives from the start
// of a transfer until Land takes it out.
std::map<std::string, Flight>& Flights() {
    static std::map<std::string, Flight> flights;
    return flights;
}

// The value itself is not read; initialising it is what registers the reset.
const bool kRunStateRegistered = RunState::Register(&WebImage::ResetForTest);

// Overwrites the earlier answer for the same address. The Finish functions call it before they
// raise their event, so a listener that calls TryGetLastResponse reads this transfer's answer and
// not the one before.
void Record(const std::string& url, std::int64_t code, std::string error) {
    LastResponses()[url] = WebImage::ResponseData{code, std::move(error)};
}

// The prefix is compared without regard to case, so "Image/PNG" passes and "text/html" fails at
// its first letter. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char above 127 can give.
bool StartsWithImage(std::string_view contentType) {
    constexpr std::string_view kImage = "image";
    if (contentType.size() < kImage.size())
        return false;
    for (std::size_t i = 0; i < kImage.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(contentType[i])) != kImage[i])
            return false;
    }
    return true;
}

// Returns fewer bytes than asked when the file is shorter, and an empty text when it cannot be
// opened, which LooksLikeImage then refuses. The stream is closed on return, so the caller can
// rename the file afterwards.
std::string ReadHead(const std::filesystem::path& path, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    std::string head(count, '\0');
    in.read(head.data(), static_cast<std::streamsize>(count));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

// Ends the transfer into path: the cache downloads that waited learn whether the file is there; returns
// whether a component waited.
bool Land(const std::string& path) {
    // No entry is found when ResetForTest has dropped it while the transfer ran.
    auto it = Flights().find(path);
    if (it == Flights().end())
        return false;
    // The entry is taken out before the waiters run. A waiter that asks for the same path again
    // then starts a new transfer instead of growing the list being walked here.
    Flight flight = std::move(it->second);
    Flights().erase(it);
    std::error_code ec;
    // The waiters are told what is on disk, not how this transfer went: a file that was already
    // there counts as success even if this transfer failed.
    const bool there = std::filesystem::exists(path, ec);
    for (auto& waiter : flight.cacheWaiters) {
        // Caught one by one, so a waiter that throws does not keep the later ones from their
        // answer.
        try {
            if (waiter)
                waiter(there);
        } catch (...) {
            Tavrin::HandleException(std::current_exception(), "WebImage cache download waiter");
        }
    }
    return flight.componentWaiting;
}

// Judges the finished ".part" file, moves it into place or removes it, then records, lands and
// announces, in that order. The same steps serve a transfer that could not be started, so its
// entry in Flights is released as well.
void FinishComponentDownload(const std::string& url, const std::string& fullPathName,
                             const platform::HttpResponse& response) {
    const std::filesystem::path part = fullPathName + WebImage::PART_SUFFIX;
    const std::string contentType = response.headers.Get("Content-Type").value_or("");
    platform::HttpResult result = response.result;
    std::int64_t code = response.status;
    std::string error = response.error;
    std::error_code ec;
    if (response.IsSuccess()) {
        try {
            // Twelve bytes are the most LooksLikeImage needs: the WEBP mark sits at bytes 8 to 11.
            if (StartsWithImage(contentType) && WebImage::LooksLikeImage(ReadHead(part, 12))) {
                std::filesystem::rename(part, fullPathName);
                WebImage::LogDownloadToCacheDebug(
                    "DownloadFile", "File successfully downloaded and saved to " + fullPathName);
            } else {
                std::filesystem::remove(part, ec);
                // A real status is kept, so an HTML page sent with 200 is recorded as 200 and the
                // refusal shows in the result, ProtocolError. 415 stands in only where there was
                // no status.
                code = code == 0 ? 415 : code;
                error = "Invalid content type: " + contentType;
                result = platform::HttpResult::ProtocolError;
            }
        } catch (const std::exception& e) {
            Tavrin::LogW("DownloadFile", std::string("Error verificando/limpiando archivo: ") + e.what());
            std::filesystem::remove(part, ec);
            error = e.what();
            result = platform::HttpResult::DataProcessingError;
        }
    } else {
        try {
            // Removing a file that does not exist is no error here, so a transfer that failed
            // before writing anything passes without a log line.
            std::filesystem::remove(part);
        } catch (const std::exception& e) {
            Tavrin::LogW("DownloadFile", std::string("Error eliminando archivo fallido: ") + e.what());
        }
    }
    Record(url, code, error);
    // Must come before the event. A listener may at once ask for the same path from another
    // address, as WebImageHelper does with its second root; with the entry still present that
    // request would only wait for a transfer that has already ended.
    Land(fullPathName);
    WebImage::OnDownloadFinished_Callback.Raise(url, fullPathName, result);
}

// Nothing touches the disk until the body has passed its test. The end is told in a fixed order:
// the waiters that joined later, then the event if a component joined, and last the callback of
// the request that started the transfer.
void FinishCacheDownload(const std::string& url, const std::string& savePath,
                         const platform::HttpResponse& response,
                         const std::function<void(bool)>& onComplete) {
    bool ok = false;
    platform::HttpResult result = response.result;
    if (response.IsSuccess()) {
        // Picture bytes are needed whatever the Content-Type says: an error page served as "image/png"
        // would otherwise stay in the cache for good.
        if (!WebImage::LooksLikeImage(response.body)) {
            const std::string contentType = response.headers.Get("Content-Type").value_or("");
            Tavrin::LogW("DownloadFile",
                         "Contenido no valido para imagen. Content-Type: " + contentType + ", url: " + url);
            Record(url, response.status == 0 ? 415 : response.status, "Invalid image content");
            result = platform::HttpResult::ProtocolError;
        } else {
            std::string why;
            if (platform::Files::AtomicWrite(savePath, response.body, &why)) {
                ok = true;
            } else {
                Tavrin::LogW("DownloadFile", "Error al guardar archivo: " + why);
                result = platform::HttpResult::DataProcessingError;
            }
            // Also reached when the write failed: the record keeps the server's answer, and the
            // failed write shows only in the result and in ok.
            Record(url, response.status, response.error);
        }
    } else {
        Tavrin::LogW("DownloadFile", "Error al descargar: " + response.error);
        Record(url, response.status, response.error);
    }
    if (Land(savePath))
        WebImage::OnDownloadFinished_Callback.Raise(url, savePath, result);
    if (onComplete)
        onComplete(ok);
}

}  // namespace

void WebImage::DownloadFile(const std::string& url, const std::string& fullPathName) {
    if (auto it = Flights().find(fullPathName); it != Flights().end()) {
        // A component can join a transfer started by the cache overload; this flag is what makes
        // FinishCacheDownload raise the event for it.
        it->second.componentWaiting = true;
        LogDownloadToCacheDebug("DownloadFile", "Already downloading " + fullPathName + ", waiting for it");
        return;
    }
    Flights()[fullPathName].componentWaiting = true;
    HttpPump::EnsureRegistered();
    const std::string part = fullPathName + PART_SUFFIX;
    std::error_code ec;
    std::filesystem::remove(part, ec);  // Left by a killed run.
    try {
        // The callback holds copies of both texts, since the caller's references may be gone when
        // the transfer ends.
        platform::HttpClient::Instance().Download(
            url, part, TIMEOUT, [url, fullPathName](const platform::HttpResponse& response) {
                FinishComponentDownload(url, fullPathName, response);
            });
    } catch (const std::exception& e) {
        // A transfer that cannot start ends like one that lost its connection, inside this very
        // call. Callers must therefore have their own state ready before they call, and listeners
        // may take the result as one worth retrying.
        platform::HttpResponse failed;
        failed.result = platform::HttpResult::ConnectionError;
        failed.error = e.what();
        FinishComponentDownload(url, fullPathName, failed);
    }
}

void WebImage::DownloadFile(const std::string& url, const std::string& savePath,
                            std::function<void(bool)> onComplete) {
    if (auto it = Flights().find(savePath); it != Flights().end()) {
        it->second.cacheWaiters.push_back(std::move(onComplete));
        return;
    }
    // Creates the entry with componentWaiting false, so the event stays silent unless a component
    // joins before the end.
    Flights()[savePath];
    HttpPump::EnsureRegistered();
    // Shared because two paths may need it: the transfer's callback and the catch block below. A
    // callback moved into the lambda would be out of reach for the latter.
    auto done = std::make_shared<std::function<void(bool)>>(std::move(onComplete));
    try {
        platform::HttpClient::Instance().Get(url, TIMEOUT,
                                             [url, savePath, done](const platform::HttpResponse& response) {
                                                 FinishCacheDownload(url, savePath, response, *done);
                                             });
    } catch (const std::exception& e) {
        platform::HttpResponse failed;
        failed.result = platform::HttpResult::ConnectionError;
        failed.error = e.what();
        FinishCacheDownload(url, savePath, failed, *done);
    }
}

void WebImage::DownloadToCache(const std::string& url, const std::string& fileName,
                               std::function<void(bool)> onComplete) {
    constexpr std::string_view kTag = "DownloadToCache";
    // Used only for the answers given before the download starts; after that onComplete has been
    // moved into the download's own callback.
    auto complete = [&onComplete](bool ok) {
        if (onComplete)
            onComplete(ok);
    };
    // Tested before the cache, so an empty address is refused even if the picture is already
    // there.
    if (url.empty()) {
        Tavrin::LogW(kTag, "url invalida: " + url);
        complete(false);
        return;
    }
    const std::filesystem::path path = WebImageHelper::CachePathOf(fileName);
    if (path.empty()) {
        complete(false);
        return;
    }
    std::error_code ec;
    // An error is not looked at here: a folder that could not be made shows up later as a failed
    // write.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (std::filesystem::exists(path, ec)) {
        LogDownloadToCacheDebug(kTag, "Archivo ya existe en caché: " + fileName);
        complete(true);
        return;
    }
    // A packaged picture is copied, never fetched (the splash's copy may not have run yet).
    if (WebImageHelper::CopyBundledFileNow(fileName)) {
        complete(true);
        return;
    }
    LogDownloadToCacheDebug(kTag, "Descargando desde: " + url);
    DownloadFile(url, path.string(), [fileName, onComplete = std::move(onComplete)](bool ok) {
        if (ok)
            LogDownloadToCacheDebug("DownloadToCache", "Descarga exitosa: " + fileName);
        else
            Tavrin::LogW("DownloadToCache", "Descarga fallida: " + fileName);
        if (onComplete)
            onComplete(ok);
    });
}

// Does not go through Flights: two calls for one address make two requests and raise two events.
void WebImage::DownloadImageFromURL(const std::string& url) {
    HttpPump::EnsureRegistered();
    auto finish = [url](const platform::HttpResponse& response) {
        Record(url, response.status, response.error);
        // Stays an empty sprite on every failure, so listeners must look at the result before they
        // use it.
        engine::Sprite sprite;
        platform::HttpResult result = response.result;
        if (response.IsSuccess()) {
            auto texture = std::make_shared<engine::Texture2D>(2, 2);
            std::string why;
            // Decoding is the content test here. The recorded answer keeps the server's status,
            // and bytes that do not decode show only as DataProcessingError in the event.
            if (texture->LoadImage(response.body, &why)) {
                texture->Apply();
                const engine::Rect rect(0, 0, static_cast<float>(texture->Width()),
                                        static_cast<float>(texture->Height()));
                sprite = engine::Sprite::Create(url, std::move(texture), rect, engine::Vector2{0.0f, 0.0f});
            } else {
                Tavrin::LogW("DownloadImageFromURL", "Imagen no valida: " + url + " (" + why + ")");
                result = platform::HttpResult::DataProcessingError;
            }
        }
        OnDownloadImageFinished_Callback.Raise(url, sprite, result);
    };
    try {
        platform::HttpClient::Instance().Get(url, TIMEOUT, finish);
    } catch (const std::exception& e) {
        platform::HttpResponse failed;
        failed.result = platform::HttpResult::ConnectionError;
        failed.error = e.what();
        finish(failed);
    }
}

bool WebImage::TryGetLastResponse(const std::string& url, std::int64_t& code, std::string& error) {
    // Cleared first, so a caller that ignores the return value does not go on with values from an
    // earlier call.
    code = 0;
    error.clear();
    if (url.empty())
        return false;
    const auto it = LastResponses().find(url);
    if (it == LastResponses().end())
        return false;
    code = it->second.Code;
    error = it->second.Error;
    return true;
}

bool WebImage::LooksLikeImage(std::string_view bytes) {
    // Four bytes are the least accepted: the text "GIF" alone matches a signature below, yet is
    // refused here.
    if (bytes.size() < 4)
        return false;
    auto at = [&](std::size_t offset, std::string_view what) {
        // The length is tested first because substr throws when the offset lies beyond the end.
        return bytes.size() >= offset + what.size() && bytes.substr(offset, what.size()) == what;
    };
    if (at(0, std::string_view("\x89PNG\r\n\x1a\n", 8)))
        return true;
    if (at(0, "GIF"))
        return true;
    if (at(0, "\xFF\xD8\xFF"))
        return true;
    // RIFF is a container shared with other formats: a WAV file also starts with "RIFF" but has
    // "WAVE" at byte 8. Bytes 4 to 7 hold a size and are not compared.
    return bytes.size() >= 12 && at(0, "RIFF") && at(8, "WEBP");
}

// Already false for the path inside the waiters and the event of its own transfer, since Land
// removes the entry first.
bool WebImage::IsDownloading(const std::string& path) {
    return Flights().count(path) != 0;
}

bool WebImage::IsWebImageHelperLogEnabled() {
    return DebugMgr::WEBIMAGEHELPER_LOGS;
}

void WebImage::LogDownloadToCacheDebug(std::string_view tag, std::string_view message) {
    if (!IsWebImageHelperLogEnabled())
        return;
    try {
        std::string line = "TVR_";
        line += tag;
        line += ": ";
        line += message;
        platform::Log::Write(platform::LogLevel::Debug, line);
    } catch (...) {
        Tavrin::LogD(tag, message);
    }
}

void WebImage::ResetForTest() {
    // Running transfers are not cancelled. One that ends later finds no entry, so its joined
    // waiters are not called, while a component's transfer still raises its event.
    LastResponses().clear();
    Flights().clear();
}
