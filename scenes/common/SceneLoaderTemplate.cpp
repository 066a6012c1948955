// The scene loader's template: the loader and its overlay with the loading bar, above everything else.
#include "core/SceneMgr.h"
#include "engine/ui/Canvas.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"

namespace scenes {

engine::Object* BuildSceneLoader() {
    engine::UiNode loader(nullptr, "SceneMgr");
    engine::Object* overlay = nullptr;
    engine::Slider* bar = nullptr;
    loader.Child("LoadGroup", [&](engine::UiNode& group) {
        group.Add<engine::Canvas>()->SetSortingOrder(theme::kSortLoader);
        group.Stretch().Image(theme::kBackground).Active(false);
        overlay = group.Get();
        bar = BuildProgressBar(group, "LoadingBar", theme::kBarWidth, theme::kBarHeight);
    });
    SceneMgr* mgr = loader.Add<SceneMgr>();
    mgr->LoadGroup = overlay;
    mgr->loadingBar = bar;
    return loader.Get();
}

}  // namespace scenes
