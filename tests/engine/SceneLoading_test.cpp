// Scene loading: the activation gate of background loads, kept objects surviving a load while the rest is
// destroyed, and names to build indices.
#include <gtest/gtest.h>

#include <string>

#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"

namespace {

using engine::Object;
using engine::SceneManager;

// Register() ties these build indices to the two test scenes; 999 further down is an index that
// nothing registers.
constexpr int kFirst = 80;
constexpr int kSecond = 81;

class Marker : public engine::Component {
  public:
    // Shared by all instances, so it can still be read once the components are gone. It also
    // carries over from test to test, so a test that checks it sets it to zero first.
    static inline int destroyed = 0;

  protected:
    void OnDestroy() override { ++destroyed; }
};

class Loader : public engine::Component {
  public:
    std::string sceneSeenInLateUpdate;

  protected:
    // Asks again in every frame, so a test that wants a single load steps a single frame.
    void Update() override { SceneManager::LoadScene(kFirst); }
    // Runs after Update in the same frame, so the name kept here tells whether the requested load
    // has already happened.
    void LateUpdate() override { sceneSeenInLateUpdate = SceneManager::GetActiveScene().Name(); }
};

void Register() {
    SceneManager::RegisterScene(kFirst, "TEST_FIRST",
                                [](engine::Scene& s) { s.CreateObject("Local")->AddComponent<Marker>(); });
    SceneManager::RegisterScene(kSecond, "TEST_SECOND", [](engine::Scene& s) { s.CreateObject("Canvas"); });
}

TEST(SceneLoading, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    engine::Headless app;
    Register();
    SceneManager::LoadScene(kFirst);
    auto op = SceneManager::LoadSceneAsync(kSecond);
    ASSERT_NE(op, nullptr);
    // Shut before the first frame is stepped, since an open gate would let the load run on to
    // activation.
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);

    app.Step(5);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "TEST_FIRST");

    op->SetAllowSceneActivation(true);
    app.Step(1);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "TEST_SECOND");
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), kSecond);
    EXPECT_NE(Object::Find("Canvas"), nullptr);
}

TEST(SceneLoading, KeptObjectsSurviveALoadAndTheRestIsDestroyed) {
    Marker::destroyed = 0;
    engine::Headless app;
    Register();
    SceneManager::LoadScene(kFirst);
    Object* keeper = Object::Create("Keeper");
    keeper->AddComponent<Marker>();
    Object* keptChild = keeper->CreateChild("Child");
    engine::DontDestroyOnLoad(keptChild);  // Keeps its root, and so the child.
    // A handle instead of a pointer: it turns false when the object is destroyed, where a raw
    // pointer would dangle.
    const engine::Handle<Object> local(Object::Find("Local"));
    ASSERT_TRUE(local);

    SceneManager::LoadScene(kSecond);
    EXPECT_FALSE(local);
    // The one is the Marker on Local; losing the keeper's Marker as well would make it two.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_EQ(Object::Find("Keeper/Child"), keptChild);
    EXPECT_EQ(keeper->GetScene(), &SceneManager::KeptScene());

    // Asked for during a frame, a direct load happens at that frame's end.
    auto* loader = keeper->AddComponent<Loader>();
    // Update asks for kFirst, LateUpdate still finds TEST_SECOND, and TEST_FIRST is active when
    // Step returns.
    app.Step(1);
    EXPECT_EQ(loader->sceneSeenInLateUpdate, "TEST_SECOND");
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "TEST_FIRST");
    EXPECT_NE(Object::Find("Keeper"), nullptr);
}

TEST(SceneLoading, NamesMapToBuildIndicesAndUnknownScenesAreRefused) {
    engine::Headless app;
    Register();
    EXPECT_EQ(SceneManager::GetBuildIndexByName("TEST_SECOND"), kSecond);
    EXPECT_EQ(SceneManager::GetBuildIndexByName("NOPE"), -1);
    EXPECT_EQ(SceneManager::LoadSceneAsync(999), nullptr);
    // A known scene is made active first, so a refused load that replaced it would show in the
    // last check.
    SceneManager::LoadScene(kFirst);
    SceneManager::LoadScene("NOPE");
    SceneManager::LoadScene(999);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "TEST_FIRST");
}

}  // namespace
