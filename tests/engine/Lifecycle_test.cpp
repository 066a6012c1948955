// The lifecycle order, shown once as a table: a recorder component logs "component hook" lines through a
// scene's build, two frames, a re-activation, a pause and the quit, with a child added in Awake, an object
// destroyed in Update and an object that disables itself in OnEnable.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace {

std::vector<std::string> lines;

class Recorder : public engine::Component {
  public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    std::function<void(Recorder&, const std::string& hook)> onHook;  // The scenario's action at a hook.

  protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Log(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationQuit() override { Log("Quit"); }

  private:
    void Log(const std::string& hook) {
        lines.push_back(label_ + " " + hook);
        if (onHook)
            onHook(*this, hook);
    }
    std::string label_;
};

constexpr int kLifecycleScene = 90;

// A (a1, a2) with child B (b1); C (c1, which adds child D with d1 in Awake); E (e1, which sets E inactive
// in its first OnEnable; e2). b1 destroys C, twice, in its first Update.
void BuildScenario(engine::Scene& scene) {
    engine::Object* a = scene.CreateObject("A");
    a->AddComponent<Recorder>("a1");
    a->AddComponent<Recorder>("a2");
    engine::Object* b = a->CreateChild("B");
    auto* b1 = b->AddComponent<Recorder>("b1");

    engine::Object* c = scene.CreateObject("C");
    auto* c1 = c->AddComponent<Recorder>("c1");
    c1->onHook = [](Recorder& self, const std::string& hook) {
        if (hook == "Awake")
            self.GetObject()->CreateChild("D")->AddComponent<Recorder>("d1");
    };

    engine::Object* e = scene.CreateObject("E");
    auto* e1 = e->AddComponent<Recorder>("e1");
    e1->onHook = [first = true](Recorder& self, const std::string& hook) mutable {
        if (hook == "OnEnable" && first) {
            first = false;
            self.GetObject()->SetActive(false);
        }
    };
    e->AddComponent<Recorder>("e2");

    b1->onHook = [c, first = true](Recorder&, const std::string& hook) mutable {
        if (hook == "Update" && first) {
            first = false;
            engine::Destroy(c);
            engine::Destroy(c);  // Harmless.
        }
    };
}

TEST(Lifecycle, OrderOfHooksThroughBuildFramesActivationPauseAndQuit) {
    lines.clear();
    engine::Headless app(0.1);
    engine::SceneManager::RegisterScene(kLifecycleScene, "LIFECYCLE", &BuildScenario);

    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"load: wake after the build, in tree order",
         [] { engine::SceneManager::LoadScene(kLifecycleScene); },
         {"a1 Awake", "a1 OnEnable", "a2 Awake", "a2 OnEnable", "b1 Awake", "b1 OnEnable",
          // The child added in c1's Awake wakes inside it, before c1's OnEnable.
          "c1 Awake", "d1 Awake", "d1 OnEnable", "c1 OnEnable",
          // e1 disables its object in OnEnable: OnDisable at once, e2 does not wake.
          "e1 Awake", "e1 OnEnable", "e1 OnDisable"}},
        {"frame 1: Start before Update; C destroyed in b1's Update is not updated",
         [&app] { app.Step(1); },
         {"a1 Start", "a2 Start", "b1 Start", "c1 Start", "d1 Start", "a1 Update", "a2 Update", "b1 Update",
          "c1 OnDisable", "d1 OnDisable", "c1 OnDestroy", "d1 OnDestroy", "a1 LateUpdate", "a2 LateUpdate",
          "b1 LateUpdate"}},
        {"E active again: e2 wakes now",
         [] { engine::Object::Find("E", true)->SetActive(true); },
         {"e1 OnEnable", "e2 Awake", "e2 OnEnable"}},
        {"frame 2: the newly enabled start first",
         [&app] { app.Step(1); },
         {"e1 Start", "e2 Start", "a1 Update", "a2 Update", "b1 Update", "e1 Update", "e2 Update",
          "a1 LateUpdate", "a2 LateUpdate", "b1 LateUpdate", "e1 LateUpdate", "e2 LateUpdate"}},
        {"pause",
         [&app] { app.SendPause(true); },
         {"a1 Pause(true)", "a2 Pause(true)", "b1 Pause(true)", "e1 Pause(true)", "e2 Pause(true)"}},
        {"quit: OnApplicationQuit, then each root's subtree is disabled and destroyed",
         [&app] { app.Quit(); },
         {"a1 Quit", "a2 Quit", "b1 Quit", "e1 Quit", "e2 Quit", "a1 OnDisable", "a2 OnDisable",
          "b1 OnDisable", "a1 OnDestroy", "a2 OnDestroy", "b1 OnDestroy", "e1 OnDisable", "e2 OnDisable",
          "e1 OnDestroy", "e2 OnDestroy"}},
    };

    for (const Step& step : steps) {
        lines.clear();
        step.run();
        EXPECT_EQ(lines, step.expected) << step.what;
    }
    EXPECT_TRUE(engine::Application::IsQuitting());
}

// The walks of a frame keep their list while nothing changes; each change between frames must show in
// the next frame's order of updates.
TEST(Lifecycle, EachFrameUpdatesInTheTreeOrderOfThatFrame) {
    engine::Headless app(0.1);
    engine::Object* p = engine::Object::Create("P");
    auto* p1 = p->AddComponent<Recorder>("p1");
    engine::Object* r = p->CreateChild("R");
    auto* r1 = r->AddComponent<Recorder>("r1");
    engine::Object* q = engine::Object::Create("Q");
    q->AddComponent<Recorder>("q1");
    auto updates = [&app] {
        lines.clear();
        app.Step(1);
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            if (line.ends_with(" Update"))
                out.push_back(line.substr(0, line.size() - 7));
        }
        return out;
    };

    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"as built", [] {}, {"p1", "r1", "q1"}},
        {"nothing changed", [] {}, {"p1", "r1", "q1"}},
        {"Q first among the roots", [q] { q->SetAsFirstSibling(); }, {"q1", "p1", "r1"}},
        {"R moved under Q", [r, q] { r->SetParent(q); }, {"q1", "r1", "p1"}},
        {"p1 disabled", [p1] { p1->SetEnabled(false); }, {"q1", "r1"}},
        {"p1 enabled again", [p1] { p1->SetEnabled(true); }, {"q1", "r1", "p1"}},
        {"a component added to Q", [q] { q->AddComponent<Recorder>("q2"); }, {"q1", "q2", "r1", "p1"}},
        {"r1 destroyed", [r1] { engine::Destroy(r1); }, {"q1", "q2", "p1"}},
        {"Q hidden", [q] { q->SetActive(false); }, {"p1"}},
        {"Q shown, P kept across loads: kept objects first",
         [q, p] {
             q->SetActive(true);
             engine::SceneManager::DontDestroyOnLoad(p);
         },
         {"p1", "q1", "q2"}},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(updates(), step.expected) << step.what;
    }
}

}  // namespace
