// The one scene loader: every change of screen asks it for a scene by build index; it loads one scene at a
// time in the background behind a loading overlay and a progress bar and refuses requests while a load
// runs, so a double tap never starts two loads. Lives across scene loads; a loader that arrives with a
// newly loaded scene replaces the running one and takes over what that one still had to finish.
// Holds UI state only (the overlay, the bar, the pending callback); nothing is saved.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "core/MyScenes.h"
#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/ui/Slider.h"

class SceneMgrHelper;

class SceneMgr : public engine::Component {
  public:
    // The live loader, or null. Callers change screens through it whenever it exists.
    static SceneMgr* Instance() { return instance.Get(); }

    // Each returns true when the load was started, false (doing nothing) while a load runs or for a scene
    // the engine does not know.
    bool LoadScene(MyScenes selectedScene);
    bool LoadScene(SceneMgrHelper* sceneMgrHelper);
    bool LoadScene(MyScenes scene, std::function<void()> callback);  // Runs the callback once, when done.
    bool LoadScene(std::string_view sceneName);                      // By the engine's index for the name.
    void LoadScene_OnClick(SceneMgrHelper* sceneMgrHelper);          // For buttons: the result is ignored.

    bool IsLoading() const { return isLoading; }

    engine::Handle<engine::Slider> loadingBar;  // Optional; shows the load's progress from 0 to 1.
    engine::Handle<engine::Object> LoadGroup;   // Optional loading overlay.

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    bool Accept(int buildIndex, std::function<void()> callback);
    engine::Routine LoadSequence(int buildIndex);
    engine::Routine FinishLoad(std::shared_ptr<engine::AsyncOperation> operation);
    void TakeOver(SceneMgr& older);
    void EndLoad();

    static inline engine::Handle<SceneMgr> instance;

    std::function<void()> LoadingCallBack;  // Run once when the load has finished, then forgotten.
    bool isLoading = false;                 // From an accepted request until its load has finished.
    std::shared_ptr<engine::AsyncOperation> operation_;  // The background load under way.
    engine::Handle<engine::Object> handedOverlay_;       // An older loader's overlay, hidden when done.
    bool finishPending_ = false;                         // A handed-over load waits for its routine.
};
