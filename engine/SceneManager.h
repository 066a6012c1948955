// Scenes by build index: a registry of builders (filled by static registration objects in scenes/), direct
// and background loads, the active scene and the objects kept across loads.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/AsyncOperation.h"
#include "engine/Event.h"

namespace engine {

class Object;
class Scene;

// Builds a scene's objects into the given (empty) scene; they wake when it returns.
using SceneBuilder = std::function<void(Scene& scene)>;

class SceneManager {
  public:
    // Called by the static registration objects, before main(). A second builder for an index replaces
    // the first (with a warning).
    static void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);

    // Loads the scene at the end of the current frame (at once outside a frame): the active scene's
    // objects are destroyed, the kept ones stay, the new scene is built and wakes. An unknown index is
    // refused with a warning.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    // Starts a background load: null (and a warning) for an unknown index. Loads are served in order.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene& GetActiveScene();
    static Scene& KeptScene();                                    // The objects kept across loads.
    static int GetBuildIndexByName(std::string_view name);        // -1 when no scene has that name.
    static std::string GetSceneNameByBuildIndex(int buildIndex);  // Empty when unknown.
    static int SceneCountInBuildSettings();                       // Registered scenes.
    static bool IsLoadPending();                                  // A direct or background load not done yet.
    static long ActivationCount();  // Scenes activated since launch (the frame loop tells a fresh scene).

    // Keeps the object's root (and so the object) across scene loads.
    static void DontDestroyOnLoad(Object* object);

    // Raised after a loaded scene has woken (its objects' Awake and OnEnable have run).
    static Event<Scene&>& SceneLoaded();

    // Called by Application::Frame after the end-of-frame routines: serves pending loads.
    static void ServeLoads();
    // Called by Application::Reset: a fresh start-up scene, no kept objects, no pending loads.
    static void Reset();
};

// A static registration object: `static engine::SceneRegistration reg(0, "SPLASH", &BuildSplash);`.
struct SceneRegistration {
    SceneRegistration(int buildIndex, std::string name, SceneBuilder builder) {
        SceneManager::RegisterScene(buildIndex, std::move(name), std::move(builder));
    }
};

void DontDestroyOnLoad(Object* object);  // Shorthand for SceneManager::DontDestroyOnLoad.

}  // namespace engine
