// The background pictures' preload into the image cache.
#include "online/ImagePreloadManager.h"

#include <chrono>
#include <exception>
#include <memory>

#include <fmt/format.h>

#include "challenges/DailyChallengeMgr.h"
#include "core/Tavrin.h"
#include "online/WebImage.h"
#include "platform/Clock.h"

void ImagePreloadManager::Awake() {
    BasePersistentSingleton::Awake();
    if (!IsLiveInstance())
        return;
    BuildPreloadList();
}

void ImagePreloadManager::Start() {
    if (IsLiveInstance() && !preloadList.empty())
        StartRoutine(DownloadImagesSequentially());
}

void ImagePreloadManager::AddToPreload(const std::string& fileName, WebImageHelper::Folders folder) {
    std::string key = std::string(WebImageHelper::FolderName(folder)) + ":" + fileName;
    if (!preloadSet.insert(std::move(key)).second)
        return;
    preloadList.push_back(Entry{fileName, folder});
}

int ImagePreloadManager::CurrentMonth() {
    const DailyChallengeMgr& calendar = DailyChallengeMgr::Instance();
    if (calendar.Ready)
        return calendar.GetMonth112();
    using namespace std::chrono;
    const sys_days day = floor<days>(sys_time<milliseconds>(milliseconds(platform::DeviceClock::NowUtcMs())));
    return static_cast<int>(static_cast<unsigned>(year_month_day(day).month()));
}

void ImagePreloadManager::BuildPreloadList() {
    using Folders = WebImageHelper::Folders;
    try {
        AddToPreload(fmt::format("dcmap{0:02d}.png", CurrentMonth()), Folders::DC_MAPS);
        for (int map = 1; map <= MAP_COUNT; ++map)
            AddToPreload(fmt::format("map{0:02d}.png", map), Folders::MAPS);
        for (int month = 1; month <= 12; ++month)
            AddToPreload(fmt::format("dcmap{0:02d}.png", month), Folders::DC_MAPS);
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

void ImagePreloadManager::StartDownload(const Entry& entry, const std::shared_ptr<bool>& done) {
    try {
        const std::string url = WebImageHelper::GetURL(entry.fileName, entry.folder);
        WebImage::DownloadToCache(url, entry.fileName, [done, name = entry.fileName](bool ok) {
            Tavrin::LogD(TAG, name + " preload " + (ok ? "ok" : "fail"));
            *done = true;
        });
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::string(TAG));
        *done = true;
    }
}

engine::Routine ImagePreloadManager::DownloadImagesSequentially() {
    // Fixes the root for the rest of the run before the first address is built.
    (void)WebImageHelper::GetURLImageRoot();
    while (currentIndex < static_cast<int>(preloadList.size())) {
        // A flag of its own for each download: the callback may outlive this component. The wait reads
        // it through the member, since a shared pointer captured in the awaited expression is released
        // twice by this compiler's coroutines.
        downloadDone = std::make_shared<bool>(false);
        StartDownload(preloadList[static_cast<std::size_t>(currentIndex)], downloadDone);
        co_await engine::WaitUntil([this] { return *downloadDone; });
        ++currentIndex;
    }
    Tavrin::LogD(TAG, "Todas las imágenes precargadas.");
    finished = true;
}
