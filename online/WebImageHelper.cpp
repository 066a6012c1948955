// Server picture addresses and roots, the cache folder, the packaged pictures' copy, and the component.
#include "online/WebImageHelper.h"

#include <exception>
#include <fstream>
#include <future>
#include <optional>
#include <system_error>
#include <utility>

#include "ads/FirebaseMgr.h"
#include "core/CryptoMgr.h"
#include "core/InternetChecker.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/ToastMgr.h"
#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextureCache.h"
#include "online/WebImage.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Localization.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace {

std::string s_cachedUrlImageRoot;  // The primary root, once resolved: kept for the run.
std::string _filePath;             // The cache folder, once computed.
// While no root resolves, GetURLImageRoot works through both sources again on each call; these two
// flags keep that to one report per source.
bool s_reportedRemoteRoot = false;
bool s_reportedBuiltInRoot = false;
// The fallback root deciphered, with the cipher text it came from (a setting may change under tests).
std::optional<std::pair<std::string, std::string>> s_fallbackRoot;

// Initialising this constant registers the reset; its value is not read.
const bool kRunStateRegistered = RunState::Register(&WebImageHelper::ResetForTest);

// Turns a failure into nullopt, which differs from a text that deciphers to nothing.
// GetURLImageRoot needs both cases: only the first is reported, but either one moves it on to the
// next source.
std::optional<std::string> TryDecrypt(const std::string& cipherText) {
    try {
        return CryptoMgr::Instance().Decrypt(cipherText);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace

// Gives the setting as stored, which is cipher text; GetURLImageRoot deciphers it.
std::string WebImageHelper::URL_IMAGE_ROOT() {
    return platform::Settings::GetString(SETTING_URL_IMAGE_ROOT);
}

std::string WebImageHelper::URL_IMAGE_ROOT_FALLBACK() {
    return platform::Settings::GetString(SETTING_URL_IMAGE_ROOT_FALLBACK);
}

// The number is padded to two digits: 7 gives "G07/", 12 gives "G12/", and a missing setting gives
// "G00/".
std::string WebImageHelper::GameFolder() {
    return platform::Format("G{0:02d}/", platform::Settings::GetInt(SETTING_CATALOGUE_NUMBER, 0));
}

std::string WebImageHelper::GetURL(std::string_view fileName, Folders selectedFolder) {
    // Tested here as well as in GetURLWithRoot, so that a helper without a name or folder does not
    // set off the resolving of the root.
    if (fileName.empty() || selectedFolder == Folders::NONE)
        return {};
    return GetURLWithRoot(fileName, selectedFolder, GetURLImageRoot());
}

// Joins root, game folder, folder segment and name without adding separators, so the root and the
// segments must bring their own closing slash. An empty result means no address, and callers test
// for that before they download.
std::string WebImageHelper::GetURLWithRoot(std::string_view fileName, Folders selectedFolder,
                                           std::string_view root) {
    if (fileName.empty() || selectedFolder == Folders::NONE || root.empty())
        return {};
    if (!IsSafeFileName(fileName)) {
        Tavrin::LogW(TAG, "Nombre de archivo no valido: " + std::string(fileName));
        return {};
    }
    std::string_view segment;
    switch (selectedFolder) {
        case Folders::ROOT:
            // Pictures of the root folder lie directly under the root, with no game folder
            // between.
            return std::string(root) + std::string(fileName);
        case Folders::MAPS:
            segment = URL_IMAGE_FOLDER_MAPS;
            break;
        case Folders::DC_MAPS:
            segment = URL_IMAGE_FOLDER_DC_MAPS;
            break;
        case Folders::ADS:
            segment = URL_IMAGE_FOLDER_ADS;
            break;
        case Folders::EVENTS:
            segment = URL_IMAGE_FOLDER_EVENTS;
            break;
        case Folders::SCREENSHOTS:
            segment = URL_IMAGE_FOLDER_SCREENSHOTS;
            break;
        default:
            return {};
    }
    std::string url(root);
    url += GameFolder();
    url += segment;
    url += fileName;
    return url;
}

// Tries the remote configuration first and the built-in setting second. The first root that is not
// empty is kept for the run, so a remote value that arrives after that is not looked at.
std::string WebImageHelper::GetURLImageRoot() {
    if (!s_cachedUrlImageRoot.empty())
        return s_cachedUrlImageRoot;
    const std::string remote = FirebaseMgr::GetRemoteConfigValue(FirebaseMgr::RemoteConfigKeys::UrlImageRoot);
    std::optional<std::string> root;
    if (!remote.empty()) {
        root = TryDecrypt(remote);
        if (!root && !s_reportedRemoteRoot) {
            // A broken remote value must not cost every picture its address: the built-in root serves.
            s_reportedRemoteRoot = true;
            try {
                // TryDecrypt has swallowed the exception, so the failing call is repeated once
                // just to have it in hand for the report.
                CryptoMgr::Instance().Decrypt(remote);
            } catch (...) {
                Tavrin::HandleException(std::current_exception(), "WebImageHelper url_image_root");
            }
        }
    }
    // Covers three cases: no remote value, one that does not decipher, and one that deciphers to
    // an empty text.
    if (!root || root->empty()) {
        root = TryDecrypt(URL_IMAGE_ROOT());
        if (!root && !s_reportedBuiltInRoot) {
            s_reportedBuiltInRoot = true;
            Tavrin::LogE(TAG, std::string("The built-in image root does not decipher (setting ") +
                                  SETTING_URL_IMAGE_ROOT + ")");
        }
    }
    // An empty root is not kept in effect: the test at the top takes empty for unresolved, and the
    // next call tries again.
    s_cachedUrlImageRoot = root.value_or("");
    return s_cachedUrlImageRoot;
}

std::string WebImageHelper::GetURLImageFallbackRoot() {
    const std::string cipherText = URL_IMAGE_ROOT_FALLBACK();
    // The cipher text is the key, so a changed setting is deciphered anew. A failure is stored
    // too, as an empty root, which keeps the error to one log line per run of the same setting
    // value.
    if (s_fallbackRoot && s_fallbackRoot->first == cipherText)
        return s_fallbackRoot->second;
    std::optional<std::string> root = TryDecrypt(cipherText);
    if (!root) {
        Tavrin::LogE(TAG, std::string("The fallback image root does not decipher (setting ") +
                              SETTING_URL_IMAGE_ROOT_FALLBACK + ")");
    }
    s_fallbackRoot.emplace(cipherText, root.value_or(""));
    return s_fallbackRoot->second;
}

const std::string& WebImageHelper::FilePath() {
    // Empty means not computed yet.
    if (_filePath.empty())
        _filePath = platform::DataFolder::Resolve(FOLDER_CACHE).string();
    return _filePath;
}

// Accepts relative names with forward slashes, such as "a/b.png". It refuses an empty name, a
// leading or closing slash, a backslash, a NUL character and a ".." segment. CachePathOf and
// GetURLWithRoot both ask it, so a refused name has neither a cache path nor an address.
bool WebImageHelper::IsSafeFileName(std::string_view fileName) {
    if (fileName.empty() || fileName.front() == '/')
        return false;
    if (fileName.find('\\') != std::string_view::npos || fileName.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    while (start <= fileName.size()) {
        // The last segment has no slash after it, and min turns npos into the length. For "a/b"
        // the segments are 0 to 1 and 2 to 3; start then becomes 4 and the loop ends.
        const std::size_t end = std::min(fileName.find('/', start), fileName.size());
        // Whole segments are compared: "a/../b.png" is refused, while "a..b.png" is an ordinary
        // name.
        if (fileName.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return fileName.back() != '/';
}

std::filesystem::path WebImageHelper::CachePathOf(std::string_view fileName) {
    if (!IsSafeFileName(fileName)) {
        Tavrin::LogW(TAG, "Nombre de archivo no valido: " + std::string(fileName));
        // The empty path is the sign of refusal; callers must test for it before they touch the
        // disk.
        return {};
    }
    return std::filesystem::path(FilePath()) / std::filesystem::path(fileName);
}

// Copies the packaged pictures into the cache one after another, leaving those already there
// alone. The waits between reads give the main thread its frames back.
engine::Routine WebImageHelper::EnsureBundledFilesReady() {
    // From the next frame on: the first frame shows none of these pictures, and reading them (some
    // megabytes) would only make it later.
    co_await engine::NextFrame{};
    for (const char* name : BundledFiles) {
        const std::filesystem::path target = CachePathOf(name);
        std::error_code ec;
        std::filesystem::create_directories(target.parent_path(), ec);
        if (std::filesystem::exists(target, ec)) {
            WebImage::LogDownloadToCacheDebug(TAG, std::string("Ya existe en cache: ") + name);
            continue;
        }
        // The packaged copy is read off the main thread, as a request to the app's assets would be.
        const std::filesystem::path source = BundledSourceOf(name);
        // launch::async makes the read start on another thread; the default policy could put it
        // off until get() and so run it here. The lambda holds its own copy of the path. If the
        // routine is destroyed during a read, the future's destructor waits for that read to end.
        std::future<std::optional<std::string>> read =
            std::async(std::launch::async, [source] { return platform::Files::ReadAll(source); });
        co_await engine::WaitUntil(
            [&read] { return read.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        // A page shown meanwhile may have copied it already (CopyBundledFileNow); the bytes are the same.
        StoreBundledFile(name, source, read.get());
    }
}

// The package holds its copies under the same folder name as the cache, so one relative name
// serves both sides.
std::filesystem::path WebImageHelper::BundledSourceOf(std::string_view name) {
    return platform::ResourceFolder::Resolve(std::string(FOLDER_CACHE) + "/" + std::string(name));
}

bool WebImageHelper::StoreBundledFile(std::string_view name, const std::filesystem::path& source,
                                      const std::optional<std::string>& bytes) {
    // No value means the read failed, which is different from an empty file.
    if (!bytes) {
        Tavrin::LogW(TAG, "Error leyendo " + std::string(name) +
                              " de los archivos del paquete: " + source.string() + " no se puede leer");
        return false;
    }
    std::string why;
    if (!platform::Files::AtomicWrite(CachePathOf(name), *bytes, &why)) {
        Tavrin::LogW(TAG, "Error guardando " + std::string(name) + " en cache: " + why);
        return false;
    }
    WebImage::LogDownloadToCacheDebug(TAG, "Copiado " + std::string(name) + " a cache.");
    return true;
}

// The immediate form of the copy: it reads on the calling thread, for a picture needed before
// EnsureBundledFilesReady has reached it. False means either a name outside the list or a failed
// copy; the callers treat both alike.
bool WebImageHelper::CopyBundledFileNow(std::string_view fileName) {
    if (std::find(BundledFiles.begin(), BundledFiles.end(), fileName) == BundledFiles.end())
        return false;
    const std::filesystem::path target = CachePathOf(fileName);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::filesystem::path source = BundledSourceOf(fileName);
    return StoreBundledFile(fileName, source, platform::Files::ReadAll(source));
}

std::string_view WebImageHelper::FolderName(Folders folder) {
    // There is no default label, so a compiler that checks switches over enums can point out a
    // value added later. The "?" answers a number outside the enum.
    switch (folder) {
        case Folders::NONE:
            return "NONE";
        case Folders::MAPS:
            return "MAPS";
        case Folders::DC_MAPS:
            return "DC_MAPS";
        case Folders::ADS:
            return "ADS";
        case Folders::EVENTS:
            return "EVENTS";
        case Folders::SCREENSHOTS:
            return "SCREENSHOTS";
        case Folders::ROOT:
            return "ROOT";
    }
    return "?";
}

std::string_view WebImageHelper::StatusName(Status s) {
    switch (s) {
        case Status::NOT_CONFIGURED:
            return "NOT_CONFIGURED";
        case Status::NOT_LOADED:
            return "NOT_LOADED";
        case Status::DOWNLOADING:
            return "DOWNLOADING";
        case Status::LOADING:
            return "LOADING";
        case Status::LOADED:
            return "LOADED";
        case Status::FAILED:
            return "FAILED";
    }
    return "?";
}

void WebImageHelper::ResetForTest() {
    s_cachedUrlImageRoot.clear();
    _filePath.clear();
    s_reportedRemoteRoot = false;
    s_reportedBuiltInRoot = false;
    s_fallbackRoot.reset();
    // Decoded pictures are held by path, so they go together with the paths.
    engine::TextureCache::Clear();
}

// ---- The component ----

void WebImageHelper::Awake() {
    // May be null when the object has no image; the loading and toast methods test for it. An
    // image added after this moment is not picked up here.
    DestinationImage = GetComponent<engine::Image>();
    // The number only helps to tell the log lines of several helpers apart; two of them may draw
    // the same one.
    instanceTag = "WebImageHelper #" + std::to_string(platform::Random::Range(100000, 999999));
}

void WebImageHelper::OnEnable() {
    // Both handlers capture this, so they are registered with this as owner, and OnDisable must
    // remove them by that owner before the component goes away.
    InternetChecker::OnStatusChange.Add([this](bool connected) { OnConnectivityChanged(connected); }, this);
    WebImage::OnDownloadFinished_Callback.Add(
        [this](const std::string& url, const std::string& path, platform::HttpResult result) {
            OnDownloadFinished(url, path, result);
        },
        this);
}

void WebImageHelper::OnDisable() {
    InternetChecker::OnStatusChange.RemoveOwner(this);
    WebImage::OnDownloadFinished_Callback.RemoveOwner(this);
}

void WebImageHelper::Start() {
    // A name set before Start has already run Configure, so DOWNLOADING, LOADING and LOADED are
    // left as they are. FAILED goes back to NOT_LOADED first, because Load does nothing in another
    // state.
    switch (status) {
        case Status::FAILED:
            SetStatus(Status::NOT_LOADED);
            Load();
            break;
        case Status::NOT_LOADED:
            Load();
            break;
        case Status::NOT_CONFIGURED:
            Configure();
            break;
        default:
            break;
    }
}

void WebImageHelper::SetFileName(const std::string& newFileName) {
    SetFileNameWithFallback(newFileName, {});
}

void WebImageHelper::SetFileNameWithFallback(const std::string& newFileName,
                                             const std::string& newFallbackFileName) {
    if (newFileName.empty())
        return;
    // A fallback equal to the picture itself is dropped: it would only fail a second time.
    const std::string fallback = newFallbackFileName == newFileName ? std::string() : newFallbackFileName;
    // The old picture is cleared only for a different name, so setting the same name again does
    // not make the image blink.
    if (newFileName != fileName) {
        if (engine::Image* image = DestinationImage.Get()) {
            image->SetSprite({});
            image->SetColor(engine::Color::White().WithAlpha(0.0f));
        }
    }
    fileName = newFileName;
    fallbackFileName = fallback;
    // These two belong to the name and start afresh with it; the flag for the second root is reset
    // in Configure.
    attemptedFileFallback = false;
    attemptedRedownload = false;
    if (WebImage::IsWebImageHelperLogEnabled())
        LogDebug("FileName is now set to " + fileName +
                 (fallback.empty() ? "" : " (fallback " + fallback + ")"));
    Configure();
}

void WebImageHelper::SetFolder(Folders newFolder) {
    selectedFolder = newFolder;
    LogDebug("Folder is now set to " + std::string(FolderName(newFolder)));
    Configure();
}

void WebImageHelper::Configure() {
    // Set first, so that both early returns leave the component in this state, from which Start or
    // a later setter tries again.
    SetStatus(Status::NOT_CONFIGURED);
    attemptedFallback = false;
    if (selectedFolder == Folders::NONE) {
        Tavrin::LogW(instanceTag, "Folder for WebImage not configured");
        return;
    }
    if (fileName.empty()) {
        LogDebug("Waiting for WebImage filename");
        return;
    }
    // A refused name gives an empty path here, which Load turns into FAILED.
    fullPathName = CachePathOf(fileName).string();
    SetStatus(Status::NOT_LOADED);
    Load();
}

// Tries the sources in a fixed order: the cache file, the packaged copy, then the network. It ends
// as LOADED or FAILED, or as DOWNLOADING, in which case OnDownloadFinished carries on and calls
// Load again.
void WebImageHelper::Load() {
    if (status != Status::NOT_LOADED)
        return;
    // Leaving NOT_LOADED at once makes a nested call of Load return without doing anything.
    SetStatus(Status::LOADING);
    ShowLoading(true);
    if (fullPathName.empty()) {  // A name that cannot be a cache file has no address either.
        SetStatus(Status::FAILED);
        ShowErrorToast("Error/ImageError", "Error loading image.");
        ShowLoading(false);
        return;
    }
    std::error_code ec;
    if (std::filesystem::exists(fullPathName, ec)) {
        if (LoadImageFromCache()) {
            SetStatus(Status::LOADED);
            ShowLoading(false);
            return;
        }
        // A file that does not decode is no picture: it goes, and is fetched once more when possible.
        engine::TextureCache::Forget(fullPathName);
        std::filesystem::remove(fullPathName, ec);
        // One new download per name. Without the flag, a server file that begins like a picture
        // but does not decode would go round without end: download, Load, failed decode, download
        // again.
        if (!attemptedRedownload && InternetChecker::IsConnected()) {
            const std::string url = GetURL(fileName, selectedFolder);
            if (!url.empty()) {
                attemptedRedownload = true;
                Tavrin::LogW(instanceTag, "Archivo en cache danado, se descarga de nuevo: " + fileName);
                // Must be set before DownloadFile, which can report a failed start inside the
                // call; OnDownloadFinished ignores a component that is still LOADING.
                SetStatus(Status::DOWNLOADING);
                WebImage::DownloadFile(url, fullPathName);
                return;
            }
        }
        // On true the fallback has already run its own Load or Configure and set the status, so
        // nothing may be changed after it.
        if (TakeFallbackFile())
            return;
        SetStatus(Status::FAILED);
        Tavrin::LogW(instanceTag, "Error cargando imagen desde disco: " + fileName);
        ShowErrorToast("Error/ImageError", "Error loading image.");
        ShowLoading(false);
        return;
    }
    // A packaged picture is never fetched: the splash's copy of it may only not have run yet.
    if (CopyBundledFileNow(fileName) && LoadImageFromCache()) {
        SetStatus(Status::LOADED);
        ShowLoading(false);
        return;
    }
    if (InternetChecker::IsConnected()) {
        SetStatus(Status::DOWNLOADING);
        const std::string url = GetURL(fileName, selectedFolder);
        if (!url.empty()) {
            WebImage::DownloadFile(url, fullPathName);
            // The status is not touched after the call, because the download may already have
            // ended and moved it on.
            return;  // The loading object stays until the download ends.
        }
        Tavrin::LogW(instanceTag, platform::Format("URL no configurada para {0} en {1}", fileName,
                                                   FolderName(selectedFolder)));
        SetStatus(Status::FAILED);
        ShowErrorToast("Error/ImageError", "Error loading image.");
    } else {
        // Not final: OnConnectivityChanged takes the component from here back to NOT_LOADED and
        // loads again.
        SetStatus(Status::FAILED);
        ShowErrorToast("Error/network_error", "Please check your network connection.");
    }
    ShowLoading(false);
}

bool WebImageHelper::LoadImageFromCache() {
    LogDebug("Loading Image from disk");
    engine::Image* image = DestinationImage.Get();
    if (image == nullptr) {
        Tavrin::LogW(instanceTag, "DestinationImage is null");
        return false;
    }
    try {
        // Every folder decodes into one uncompressed RGBA texture; one still shown is reused, so a page
        // rebound to its picture reads and decodes nothing.
        std::string why;
        std::shared_ptr<const engine::Texture2D> texture = engine::TextureCache::Load(fullPathName, &why);
        if (!texture) {
            Tavrin::LogW(instanceTag, "No se puede decodificar " + fileName + ": " + why);
            return false;
        }
        const engine::Rect rect(0, 0, static_cast<float>(texture->Width()),
                                static_cast<float>(texture->Height()));
        // Makes a new sprite only when the texture or its rectangle differs from what is shown, so
        // reloading the same picture changes nothing but the colour.
        if (image->GetSprite().Texture() != texture || image->GetSprite().TextureRect() != rect)
            image->SetSprite(engine::Sprite::Create(fileName, texture, rect, engine::Vector2{0.0f, 0.0f}));
        // Undoes the transparency that SetFileNameWithFallback gave the image. This also makes it
        // fully opaque, so WebImageCrossFade has to set its own alpha again after a load.
        image->SetColor(engine::Color::White());
        if (WebImage::IsWebImageHelperLogEnabled())
            LogDebug("File " + fileName + " loaded from cache");
        return true;
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
        return false;
    }
}

// Moves the component over to its second file name. True means that the fallback has taken over,
// not that it loaded: its own Load or Configure has set the status, and the caller must leave it
// alone. False means that there is no fallback left to try.
bool WebImageHelper::TakeFallbackFile() {
    if (attemptedFileFallback || fallbackFileName.empty())
        return false;
    // The flag is set and the name taken out before Load runs. Load may come back here when the
    // fallback does not decode either, and must then get false instead of looping.
    attemptedFileFallback = true;
    const std::string failed = fileName;
    const std::string fallback = std::exchange(fallbackFileName, std::string());
    const std::filesystem::path fallbackPath = CachePathOf(fallback);
    std::error_code ec;
    if (!fallbackPath.empty() && std::filesystem::exists(fallbackPath, ec)) {
        Tavrin::LogW(instanceTag, "Fallo " + failed + ", uso fallback en cache " + fallback);
        fileName = fallback;
        fullPathName = fallbackPath.string();
        // The new name gets its own single new download if its cached file does not decode.
        attemptedRedownload = false;
        SetStatus(Status::NOT_LOADED);
        Load();
        return true;
    }
    Tavrin::LogW(instanceTag, "Fallo " + failed + ", probando fallback " + fallback);
    fileName = fallback;
    attemptedRedownload = false;
    // Configure works out the new path and also clears attemptedFallback, so the fallback file may
    // be asked from the second root too.
    Configure();
    return true;
}

void WebImageHelper::OnDownloadFinished(const std::string& url, const std::string& path,
                                        platform::HttpResult result) {
    // The path is compared as well as the address, because a transfer from the second root, or one
    // started by another component, can have a different address and still fill this component's
    // file.
    if (fullPathName.empty() || (url != GetURL(fileName, selectedFolder) && path != fullPathName))
        return;
    // A component that shows its picture, or is not set up, is not waiting for a download: another
    // screen's transfer of the same file (or its failure) must not move it to its fallback file.
    if (status != Status::DOWNLOADING && status != Status::NOT_LOADED && status != Status::FAILED)
        return;
    std::int64_t code = 0;
    std::string error;
    WebImage::TryGetLastResponse(url, code, error);
    // Without a recorded answer the code is 0, and the result alone decides.
    const bool good = result == platform::HttpResult::Success && code < 400;
    std::error_code ec;
    // Load and the fallback file's steps show and hide the loading object themselves.
    if (std::filesystem::exists(fullPathName, ec)) {
        // After a bad transfer the fallback file goes first; the file on disk is loaded only if
        // there is no fallback to take.
        if (good || !TakeFallbackFile()) {
            SetStatus(Status::NOT_LOADED);
            Load();
        }
    } else if (!good && TakeFallbackFile()) {
        return;
    } else {
        // Only trouble with the server itself is worth a second root: a lost connection or a
        // status such as 503. A 404 does not qualify, nor does an error page sent with 200, which
        // arrives as ProtocolError with code 200. The fallback file, tested above, comes before
        // the second root.
        const bool retryable = result == platform::HttpResult::ConnectionError ||
                               (result == platform::HttpResult::ProtocolError && code >= 500 && code <= 599);
        std::string fallbackUrl;
        if (!attemptedFallback && InternetChecker::IsConnected() && retryable)
            fallbackUrl = GetURLWithRoot(fileName, selectedFolder, GetURLImageFallbackRoot());
        // Skips the retry when the second root is empty or leads to the address that has just
        // failed.
        if (!fallbackUrl.empty() && fallbackUrl != GetURL(fileName, selectedFolder)) {
            Tavrin::LogW(
                instanceTag,
                platform::Format("Fallo servidor principal (code={0}, err={1}). Probando fallback...", code,
                                 error));
            // Allows one such retry per Configure; a second failure then ends in FAILED.
            attemptedFallback = true;
            SetStatus(Status::DOWNLOADING);
            // Works from inside the event because the finished transfer has already left the
            // record. When several components wait for this file, the first one starts the new
            // transfer and the others join it.
            WebImage::DownloadFile(fallbackUrl, fullPathName);
        } else {
            SetStatus(Status::FAILED);
            ShowErrorToast("Error/network_error", "Please check your network connection.");
            ShowLoading(false);
        }
    }
}

void WebImageHelper::OnConnectivityChanged(bool connected) {
    // Losing the connection changes nothing here: a running download reports its own end.
    if (!connected)
        return;
    // Any failure is tried again, not only one from being offline. The second test is separate so
    // that it also catches the state set here.
    if (status == Status::FAILED)
        SetStatus(Status::NOT_LOADED);
    if (status == Status::NOT_LOADED)
        Load();
}

void WebImageHelper::SetStatus(Status newStatus) {
    status = newStatus;
    if (!WebImage::IsWebImageHelperLogEnabled())
        return;
    const engine::Object* object = GetObject();
    LogDebug(platform::Format("[{0}] Status: {1} for {2}", object != nullptr ? object->Name() : std::string(),
                              StatusName(newStatus), fileName));
}

void WebImageHelper::ShowLoading(bool show) {
    // The loading object is optional; without one this does nothing.
    if (engine::Object* loading = loadingAnimation.Get())
        loading->SetActive(show);
}

void WebImageHelper::ShowErrorToast(std::string_view key, std::string_view english) {
    // A helper without an image has no visible gap to explain, so it stays quiet.
    if (DestinationImage.Get() == nullptr)
        return;
    if (ToastMgr* toasts = ToastMgr::Instance())
        toasts->ShowMessage(platform::Localization::Translate(key, english),
                            ToastMgr::MessageSeverity::ERROR);
}

// The switch is tested only further down, after the caller has built its text. That is why callers
// with longer texts ask IsWebImageHelperLogEnabled first.
void WebImageHelper::LogDebug(std::string_view message) const {
    WebImage::LogDownloadToCacheDebug(instanceTag, message);
}
