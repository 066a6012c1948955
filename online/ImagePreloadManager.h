// Fills the image cache in the background with the level map's fifteen backgrounds and the twelve month
// backgrounds (the current month's first), one download after the other, skipping what is cached, so that
// the maps show their pictures at once and offline later. Shows nothing; nobody waits for it. Lives for
// the whole run and runs once: a copy that comes with a later load of its scene destroys itself. Holds
// only this run's progress through the list.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/BasePersistentSingleton.h"
#include "engine/Routine.h"
#include "online/WebImageHelper.h"

class ImagePreloadManager : public BasePersistentSingleton<ImagePreloadManager> {
  public:
    static constexpr const char* TAG = "ImagePreloadManager";
    static constexpr int MAP_COUNT = 15;

    struct Entry {
        std::string fileName;
        WebImageHelper::Folders folder = WebImageHelper::Folders::NONE;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Appends the entry unless the same file of the same kind is listed already.
    void AddToPreload(const std::string& fileName, WebImageHelper::Folders folder);
    void BuildPreloadList();
    engine::Routine DownloadImagesSequentially();

    const std::vector<Entry>& PreloadList() const { return preloadList; }
    int CurrentIndex() const { return currentIndex; }
    bool IsFinished() const { return finished; }

    // The month (1 to 12) whose background comes first: the calendar's when it is ready, else the device's
    // UTC date's.
    static int CurrentMonth();

  protected:
    void Awake() override;
    void Start() override;

  private:
    // Starts the entry's download; done turns true when it has ended, at once for a cached picture.
    static void StartDownload(const Entry& entry, const std::shared_ptr<bool>& done);

    std::vector<Entry> preloadList;
    std::set<std::string> preloadSet;  // "DC_MAPS:dcmap01.png".
    int currentIndex = 0;
    bool finished = false;
    std::shared_ptr<bool> downloadDone;  // Set by the running download's callback.
};
