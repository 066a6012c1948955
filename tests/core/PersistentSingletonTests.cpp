// The persistent-singleton base: finding or making the one object, later copies, and quitting.
#include <gtest/gtest.h>

#include "core/BasePersistentSingleton.h"
#include "core/InternetChecker.h"
#include "core/MyScenes.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "platform/Settings.h"

namespace {

using engine::Object;

// These tests follow a persistent singleton through its life: made on demand or placed in a scene,
// kept across scene loads, defended against later copies, and silent once the app quits.
// TestService counts the times it wakes as the live instance, and QuitWatcher asks for the
// services during the quit and keeps the answers in static members. The fixture clears the static
// instances before each test.
class TestService : public BasePersistentSingleton<TestService> {
  public:
    int wakes = 0;

  protected:
    void Awake() override {
        // The base has to run first, since it settles whether this object is the live instance. A
        // later copy is not counted.
        BasePersistentSingleton::Awake();
        if (IsLiveInstance())
            ++wakes;
    }
};

// Asks for the services while the app quits.
class QuitWatcher : public engine::Component {
  public:
    // Static, so that the answers can still be read after the quit, whatever becomes of the
    // component.
    static inline bool askedWhileQuitting = false;
    static inline TestService* serviceSeen = nullptr;
    static inline InternetChecker* checkerSeen = nullptr;
    static inline std::size_t servicesFound = 0;

  protected:
    void OnApplicationQuit() override {
        askedWhileQuitting = true;
        serviceSeen = TestService::Instance();
        checkerSeen = InternetChecker::Instance();
        servicesFound = engine::FindObjectsOfType<TestService>(true).size();
    }
};

struct SingletonFixture : ::testing::Test {
    void SetUp() override {
        platform::Settings::SetForTest("device.networkReachable", "false");  // No probe leaves the test.
        TestService::ResetForTest();
        InternetChecker::ResetForTest();
    }
};

TEST_F(SingletonFixture, MadeOnDemandUnderTheTypesNameAndKeptAcrossLoads) {
    engine::Headless app;
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    InternetChecker* checker = InternetChecker::Instance();
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->GetObject()->Name(), "InternetChecker (Auto-Created)");
    TestService* service = TestService::Instance();
    EXPECT_EQ(service->GetObject()->Name(), "TestService (Auto-Created)");
    // The service has already woken, exactly once, when Instance returns it.
    EXPECT_EQ(service->wakes, 1);

    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    EXPECT_EQ(InternetChecker::Instance(), checker);
    EXPECT_EQ(TestService::Instance(), service);
    EXPECT_EQ(engine::FindObjectsOfType<TestService>(true).size(), 1u);
}

TEST_F(SingletonFixture, OnePlacedInTheSceneIsUsedAndLaterCopiesDestroyThemselves) {
    engine::Headless app;
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    Object* placed = Object::Create("Services");
    // The object is switched on only after the component is in place, as with one that a scene
    // brings along.
    placed->SetActive(false);
    TestService* first = placed->AddComponent<TestService>();
    placed->SetActive(true);
    EXPECT_EQ(TestService::Instance(), first);

    Object* later = Object::Create("LaterServices");
    later->AddComponent<TestService>();
    // The copy takes its whole object with it, and does so at once, without a frame in between.
    EXPECT_TRUE(later->IsDestroyed());
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    EXPECT_EQ(TestService::Instance(), first);
    EXPECT_FALSE(placed->IsDestroyed());
}

TEST_F(SingletonFixture, NothingAnswersOrIsMadeWhileTheAppQuits) {
    QuitWatcher::askedWhileQuitting = false;
    engine::Headless app;
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    InternetChecker* checker = InternetChecker::Instance();
    ASSERT_NE(checker, nullptr);
    Object::Create("Watcher")->AddComponent<QuitWatcher>();
    // One frame lets the watcher start before the quit begins.
    app.Step(1);

    app.Quit();
    // The members below start as null and zero, so without this check they would pass even if the
    // watcher had never been asked.
    ASSERT_TRUE(QuitWatcher::askedWhileQuitting);
    EXPECT_EQ(QuitWatcher::serviceSeen, nullptr);
    // The checker existed before the quit, so null here means that it is withheld, not that it was
    // never made.
    EXPECT_EQ(QuitWatcher::checkerSeen, nullptr);
    EXPECT_EQ(QuitWatcher::servicesFound, 0u);
    EXPECT_EQ(InternetChecker::Instance(), nullptr);
}

}  // namespace
