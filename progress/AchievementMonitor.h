// Turns achievement unlocks into the unlock pop-up, one at a time and in the order they came. A scene
// component: its queue is UI state and is lost with it.
#pragma once

#include <deque>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/AchievementMgr.h"

class AchievementMonitor : public engine::Component {
  public:
    engine::Handle<engine::Object> unlockedPanel;  // The pop-up, set in the scene; closed by its own control.
    engine::Handle<engine::Image> achievementImage;  // Its picture.
    engine::Handle<engine::Text> achievementName;    // The unlocked achievement's title under it.
    std::deque<AchievementMgr::AchievementItem> unlockedList;

    // The registered monitor; else the first one in the loaded scenes; else a new object carrying one
    // (which has no pop-up and so only queues).
    static AchievementMonitor* Instance();

    bool IsShowing() const;  // The pop-up exists and is shown.

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static inline engine::Handle<AchievementMonitor> instance;
};
