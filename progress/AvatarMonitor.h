// Turns avatar unlocks into the avatar pop-up, one at a time, each waiting until neither its own pop-up nor
// the achievement pop-up is showing. A scene component: its queue is UI state and is lost with it.
#pragma once

#include <deque>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "progress/Avatar.h"

class AvatarMonitor : public engine::Component {
  public:
    engine::Handle<engine::Object> unlockedPanel;  // The avatar pop-up, set in the scene.
    engine::Handle<engine::Image> avatarImage;
    engine::Handle<engine::Object> achievementUnlockedPanel;  // The achievement pop-up, waited for.
    std::deque<Avatar::ID> unlockedList;

    // The registered monitor; else the first one in the loaded scenes; else a new object carrying one.
    static AvatarMonitor* Instance();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    static inline engine::Handle<AvatarMonitor> instance;
};
