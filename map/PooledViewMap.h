// One page view of the level map's list: binds itself to the map it is given (background picture, the
// places and themes of its 35 buttons, its controller and its decorations). UI state only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "map/PooledDataMap.h"

class MapLayoutDatabase;

class PooledViewMap : public engine::Component {
  public:
    static constexpr const char* TAG = "PooledViewMap";

    // Set in the scene; the packaged layouts when unset.
    const MapLayoutDatabase* mapLayoutDatabase = nullptr;
    engine::Handle<engine::Image> Background;

    void SetData(const PooledDataMap& data);

    const PooledDataMap& Data() const { return data_; }
    // The picture file of the page's layout ("map01.png" for layout 1), handed to the server picture
    // component among the view's children; empty before the first binding.
    const std::string& BackgroundFileName() const { return backgroundFileName_; }

    static std::string BackgroundFileNameFor(int layoutNumber);

  private:
    PooledDataMap data_;
    std::string backgroundFileName_;
};
