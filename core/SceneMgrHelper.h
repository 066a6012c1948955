// Names the scene a button opens: the scene loader's click handler reads it. Holds scene data only.
#pragma once

#include "core/MyScenes.h"
#include "engine/Component.h"

class SceneMgrHelper : public engine::Component {
  public:
    MyScenes selectedScene = MyScenes::SPLASH;  // Set on the component in the scene.
};
