// The scene registry, the active scene, the kept objects and the queue of loads.
#include "engine/SceneManager.h"

#include <cstdio>
#include <deque>
#include <map>

#include "engine/Application.h"
#include "engine/Guard.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "platform/Log.h"

namespace engine {
namespace {

struct Registered {
    std::string name;
    SceneBuilder build;
};

// Filled before main() by static registration objects, so it must exist before any other static here.
std::map<int, Registered>& Registry() {
    static auto* registry = new std::map<int, Registered>();
    return *registry;
}

struct Pending {
    std::shared_ptr<AsyncOperation> op;  // Null for a direct load.
    int buildIndex = -1;
    std::int64_t requestedFrame = 0;
};

struct State {
    std::unique_ptr<Scene> active = std::make_unique<Scene>("", -1);  // The start-up scene until a load.
    std::unique_ptr<Scene> kept = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    std::deque<Pending> pending;
    bool loadedOnce = false;
    long activations = 0;
    Event<Scene&> loaded{"SceneManager::SceneLoaded"};
};

State& S() {
    static State* state = new State();
    return *state;
}

void Warn(const std::string& text) {
    platform::Log::Write(platform::LogLevel::Warning, "engine: " + text);
}

// Destroys every root of the scene, again for roots made by the OnDestroy of the ones before (a few rounds).
void DestroyRoots(Scene& scene) {
    for (int round = 0; round < 4 && scene.RootCount() > 0; ++round) {
        for (Object* root : scene.RootObjects())
            Destroy(root);
    }
}

void Activate(int buildIndex) {
    auto it = Registry().find(buildIndex);
    if (it == Registry().end())
        return;
    State& s = S();
    auto fresh = std::make_unique<Scene>(it->second.name, buildIndex);
    if (!s.loadedOnce) {
        // Objects made before the first load (by start-up hooks) join the first scene instead of dying
        // before it.
        for (Object* root : s.active->RootObjects())
            World::MoveRoot(*root, *fresh);
    } else {
        DestroyRoots(*s.active);
    }
    World::RetireScene(std::move(s.active));
    s.active = std::move(fresh);
    s.loadedOnce = true;
    ++s.activations;
    const SceneBuilder build = it->second.build;  // A copy: a builder may register scenes.
    {
        BuildScope scope;
        Guarded("build of scene " + s.active->Name(), [&] {
            if (build)
                build(*s.active);
        });
    }
    s.loaded.Raise(*s.active);
}

bool Known(int buildIndex) {
    return Registry().count(buildIndex) > 0;
}

}  // namespace

void SceneManager::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    auto& registry = Registry();
    if (registry.count(buildIndex) > 0) {
        // Before main() the device log may not stand yet.
        std::fprintf(stderr, "engine: scene %d registered twice; '%s' replaces '%s'\n", buildIndex,
                     name.c_str(), registry[buildIndex].name.c_str());
    }
    registry[buildIndex] = Registered{std::move(name), std::move(builder)};
}

void SceneManager::LoadScene(int buildIndex) {
    if (!Known(buildIndex)) {
        Warn("no scene has build index " + std::to_string(buildIndex) + "; the load was ignored");
        return;
    }
    if (Application::IsInFrame() || World::IsWalking()) {
        S().pending.push_back(Pending{nullptr, buildIndex, Time::FrameCount()});
        return;
    }
    Activate(buildIndex);
    World::FreeDestroyed();
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = GetBuildIndexByName(name);
    if (index < 0) {
        Warn("no scene is named '" + std::string(name) + "'; the load was ignored");
        return;
    }
    LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    if (!Known(buildIndex)) {
        Warn("no scene has build index " + std::to_string(buildIndex) + "; the background load was ignored");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>(buildIndex);
    S().pending.push_back(Pending{op, buildIndex, Time::FrameCount()});
    return op;
}

void SceneManager::ServeLoads() {
    State& s = S();
    // Only the loads asked for before this pass: a scene that loads another as it wakes waits a frame.
    for (std::size_t budget = s.pending.size(); budget > 0 && !s.pending.empty(); --budget) {
        Pending& front = s.pending.front();
        if (!front.op) {
            const int index = front.buildIndex;
            s.pending.pop_front();
            Activate(index);
            continue;
        }
        if (Time::FrameCount() <= front.requestedFrame)
            break;  // Ready one frame after the request.
        front.op->progress_ = 0.9f;
        if (!front.op->allowActivation_)
            break;  // Held: later loads wait behind it.
        std::shared_ptr<AsyncOperation> op = front.op;
        s.pending.pop_front();
        Activate(op->buildIndex_);
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

Scene& SceneManager::GetActiveScene() {
    return *S().active;
}
Scene& SceneManager::KeptScene() {
    return *S().kept;
}

int SceneManager::GetBuildIndexByName(std::string_view name) {
    for (const auto& [index, entry] : Registry()) {
        if (entry.name == name)
            return index;
    }
    return -1;
}

std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) {
    auto it = Registry().find(buildIndex);
    return it != Registry().end() ? it->second.name : std::string();
}

int SceneManager::SceneCountInBuildSettings() {
    return static_cast<int>(Registry().size());
}

bool SceneManager::IsLoadPending() {
    return !S().pending.empty();
}

void SceneManager::DontDestroyOnLoad(Object* object) {
    if (object == nullptr || object->IsDestroyed())
        return;
    World::MoveRoot(*object->Root(), *S().kept);
}

long SceneManager::ActivationCount() {
    return S().activations;
}

Event<Scene&>& SceneManager::SceneLoaded() {
    return S().loaded;
}

void SceneManager::Reset() {
    State& s = S();
    DestroyRoots(*s.kept);
    DestroyRoots(*s.active);
    World::RetireScene(std::move(s.active));
    World::RetireScene(std::move(s.kept));
    s.active = std::make_unique<Scene>("", -1);
    s.kept = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    s.pending.clear();
    s.loadedOnce = false;
    s.loaded.Clear();
}

void DontDestroyOnLoad(Object* object) {
    SceneManager::DontDestroyOnLoad(object);
}

}  // namespace engine
