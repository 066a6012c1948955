// The scene loader: accepting one request at a time, the timed loading sequence and the hand-over from an
// older loader to the one that arrives with the new scene.
#include "core/SceneMgr.h"

#include <string>
#include <utility>

#include "core/SceneMgrHelper.h"
#include "core/Tavrin.h"
#include "engine/Guard.h"
#include "engine/SceneManager.h"

namespace {

constexpr double kOverlayLeadSeconds = 0.2;  // The overlay shows before the load starts.
constexpr double kPollSeconds = 0.1;
constexpr float kActivationProgress = 0.9f;  // Where a held background load stops.

}  // namespace

bool SceneMgr::LoadScene(MyScenes selectedScene) {
    return Accept(static_cast<int>(selectedScene), {});
}

bool SceneMgr::LoadScene(SceneMgrHelper* sceneMgrHelper) {
    if (sceneMgrHelper == nullptr)
        return false;
    return LoadScene(sceneMgrHelper->selectedScene);
}

bool SceneMgr::LoadScene(MyScenes scene, std::function<void()> callback) {
    return Accept(static_cast<int>(scene), std::move(callback));
}

bool SceneMgr::LoadScene(std::string_view sceneName) {
    const int buildIndex = engine::SceneManager::GetBuildIndexByName(sceneName);
    if (buildIndex < 0)
        return false;
    return Accept(buildIndex, {});
}

void SceneMgr::LoadScene_OnClick(SceneMgrHelper* sceneMgrHelper) {
    LoadScene(sceneMgrHelper);
}

bool SceneMgr::Accept(int buildIndex, std::function<void()> callback) {
    if (isLoading)
        return false;
    // A load the engine cannot serve would never report done and would hold every later request.
    if (engine::SceneManager::GetSceneNameByBuildIndex(buildIndex).empty()) {
        Tavrin::LogW("SceneMgr", "No scene has build index " + std::to_string(buildIndex) + "; not loaded.");
        return false;
    }
    isLoading = true;
    LoadingCallBack = std::move(callback);
    if (!StartRoutine(LoadSequence(buildIndex)).IsValid()) {
        isLoading = false;  // An inactive loader cannot run the sequence.
        LoadingCallBack = nullptr;
        return false;
    }
    return true;
}

engine::Routine SceneMgr::LoadSequence(int buildIndex) {
    if (engine::Object* overlay = LoadGroup.Get())
        overlay->SetActive(true);
    co_await engine::WaitSeconds(kOverlayLeadSeconds);
    operation_ = engine::SceneManager::LoadSceneAsync(buildIndex);
    if (!operation_) {
        Tavrin::LogE("SceneMgr", "The load of build index " + std::to_string(buildIndex) + " was refused.");
        LoadingCallBack = nullptr;  // Its scene never arrives.
        EndLoad();
        co_return;
    }
    operation_->SetAllowSceneActivation(false);
    co_await FinishLoad(operation_);
}

engine::Routine SceneMgr::FinishLoad(std::shared_ptr<engine::AsyncOperation> operation) {
    while (!operation->IsDone()) {
        if (engine::Slider* bar = loadingBar.Get())
            bar->SetValue(operation->Progress());
        if (operation->Progress() >= kActivationProgress && !operation->AllowSceneActivation())
            operation->SetAllowSceneActivation(true);
        co_await engine::WaitSeconds(kPollSeconds);
    }
    EndLoad();
}

void SceneMgr::EndLoad() {
    if (engine::Object* overlay = LoadGroup.Get())
        overlay->SetActive(false);
    if (engine::Object* overlay = handedOverlay_.Get())
        overlay->SetActive(false);
    handedOverlay_.Reset();
    operation_.reset();
    std::function<void()> callback = std::move(LoadingCallBack);
    LoadingCallBack = nullptr;
    if (callback)
        engine::Guarded("SceneMgr.LoadingCallBack", callback);  // A failing callback still ends the load.
    isLoading = false;
}

void SceneMgr::Awake() {
    SceneMgr* older = instance.Get();
    if (older != nullptr && older != this) {
        TakeOver(*older);
        if (older->GetObject() == GetObject())
            engine::Destroy(older);
        else
            engine::Destroy(older->GetObject());  // Ends the older loader's routine with it.
    }
    instance = this;
    engine::DontDestroyOnLoad(GetObject());
}

void SceneMgr::OnEnable() {
    if (!finishPending_)
        return;
    finishPending_ = false;
    if (!operation_ || !StartRoutine(FinishLoad(operation_)).IsValid())
        EndLoad();
}

// The older loader dies before its load reports done (this loader arrives with the scene being
// activated): its callback and its overlay would be lost with it, so this loader finishes its load.
void SceneMgr::TakeOver(SceneMgr& older) {
    if (!older.isLoading)
        return;
    handedOverlay_ = older.LoadGroup;
    // Without a background load yet (a scene came in by a direct load meanwhile) there is nothing to
    // finish: the request itself goes, but its callback still runs once, when this loader is enabled.
    operation_ = std::move(older.operation_);
    LoadingCallBack = std::move(older.LoadingCallBack);
    older.LoadingCallBack = nullptr;
    older.isLoading = false;
    isLoading = true;
    finishPending_ = true;
}
