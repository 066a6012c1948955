// Objects and handles: destroying from inside a callback, handles reading empty, the end-of-frame free,
// lookups by path, name and type, templates and components added at run time.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Template.h"
#include "engine/World.h"

namespace {

using engine::Handle;
using engine::Object;

// Checks object lifetime, lookup and wake order against a headless engine that each test builds
// for itself. Counter records what its hooks see, the object's name on Update and the field's
// value on Awake, so the tests can compare order and timing afterwards. The other component types
// hold little or no behaviour and serve as targets for the typed lookups. The list of updates
// lives at namespace scope and outlasts a test, so the test that reads it clears it first.
std::vector<std::string> updates;

class Counter : public engine::Component {
  public:
    int value = 0;
    // No test assigns -1 to value, so a component that never woke can be told from one that woke
    // with value still 0.
    int valueSeenInAwake = -1;
    bool destroyObjectInUpdate = false;

  protected:
    void Awake() override { valueSeenInAwake = value; }
    void Update() override {
        updates.push_back(GetObject()->Name());
        if (destroyObjectInUpdate) {
            engine::Destroy(GetObject());
            // Still valid until the end of the frame: the object, its name and this component.
            updates.push_back(GetObject()->Name() + " after destroy " + std::to_string(value));
        }
    }
};

class Marker : public engine::Component {};

// Not a Component, so finding it with GetComponent takes a conversion from the component's actual
// class to an unrelated interface.
class Pressable {
  public:
    virtual ~Pressable() = default;
    virtual int Id() const = 0;
};
class Base : public engine::Component {};
// The Component part comes in through Base, and Pressable is a second base with its own place in
// the object. A lookup by interface must therefore return an adjusted pointer, not the component's
// address reinterpreted.
class Derived : public Base, public Pressable {
  public:
    int Id() const override { return 7; }
};
// Each N is a distinct class, so one line supplies as many component types as a test needs.
template <int N>
class Numbered : public engine::Component {};

TEST(Objects, DestroyInUpdateEmptiesHandlesAtOnceAndFreesAtTheEndOfTheFrame) {
    updates.clear();
    engine::Headless app;
    Object* first = Object::Create("First");
    auto* counter = first->AddComponent<Counter>();
    counter->value = 7;
    counter->destroyObjectInUpdate = true;
    Object* second = Object::Create("Second");
    second->AddComponent<Counter>();
    Object* child = first->CreateChild("Child");
    child->AddComponent<Counter>();

    // Taken before the step, because the raw pointers to First, its counter and Child dangle once
    // the frame has freed them. After the step only the handles are used.
    const Handle<Object> firstHandle(first);
    const Handle<Counter> counterHandle(counter);
    const Handle<Object> childHandle(child);
    app.Step(1);

    // Child comes between First and Second in tree order, yet has no entry: it was destroyed along
    // with its parent before its turn to update.
    EXPECT_EQ(updates, (std::vector<std::string>{"First", "First after destroy 7", "Second"}));
    EXPECT_FALSE(firstHandle);
    EXPECT_FALSE(counterHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_TRUE(firstHandle == nullptr);
    // Empty handles alone would not show that the memory was released; a count of zero shows that
    // the frame which destroyed the objects also freed them.
    EXPECT_EQ(engine::World::PendingFreeCount(), 0u);
    EXPECT_EQ(Object::Find("First", true), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().RootCount(), 1u);

    engine::Destroy(firstHandle);  // Destroying what is gone is harmless.
    app.Step(1);
    EXPECT_EQ(updates.back(), "Second");
}

TEST(Objects, DestroyedComponentLeavesItsObjectAndAHandleToTheObjectStaysValid) {
    engine::Headless app;
    Object* o = Object::Create("Holder");
    auto* marker = o->AddComponent<Marker>();
    const Handle<Marker> handle(marker);
    // No frame runs before the next checks, so the marker has to vanish from its handle and from
    // lookups at this call. The component list is checked only after a step.
    engine::Destroy(marker);
    EXPECT_FALSE(handle);
    EXPECT_EQ(o->GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(Handle<Object>(o));
    app.Step(1);
    EXPECT_EQ(o->Components().size(), 0u);
}

TEST(Objects, FindsByPathNameAndTypeWithInactiveOnlyWhenAsked) {
    engine::Headless app;
    Object* canvas = Object::Create("Canvas");
    Object* panel = canvas->CreateChild("Panel");
    Object* play = panel->CreateChild("PlayButton");
    play->AddComponent<Marker>();
    Object* hidden = canvas->CreateChild("Hidden");
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);

    EXPECT_EQ(Object::Find("Canvas/Panel/PlayButton"), play);
    EXPECT_EQ(Object::Find("/Canvas/Panel/PlayButton"), play);
    // A bare name matches at any depth; PlayButton lies two levels below its root.
    EXPECT_EQ(Object::Find("PlayButton"), play);
    EXPECT_EQ(canvas->FindChild("Panel/PlayButton"), play);
    EXPECT_EQ(play->Path(), "Canvas/Panel/PlayButton");
    EXPECT_EQ(Object::Find("Canvas/Panel/Missing"), nullptr);
    // The trailing slash asks for a child with an empty name, so the path must not settle for
    // Panel itself.
    EXPECT_EQ(Object::Find("Canvas/Panel/"), nullptr);

    EXPECT_EQ(Object::Find("Canvas/Hidden"), nullptr);
    EXPECT_EQ(Object::Find("Canvas/Hidden", true), hidden);
    EXPECT_EQ(canvas->FindChild("Hidden"), hidden);  // Relative lookups include inactive children.

    // Two markers exist, but the one on Hidden counts only when inactive objects are asked for.
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(engine::FindObjectOfType<Marker>()->GetObject(), play);
    EXPECT_EQ(canvas->GetComponentInChildren<Marker>(), play->GetComponent<Marker>());
    // The upward search begins at the component's own object, so the marker finds itself.
    EXPECT_EQ(play->GetComponent<Marker>()->GetComponentInParent<Marker>(), play->GetComponent<Marker>());
}

TEST(Objects, TemplateWakesAfterItsFactoryAndRuntimeComponentsWakeAtOnce) {
    engine::Headless app;
    const engine::Template row("Row", [](Object& root) {
        root.AddComponent<Counter>()->value = 5;  // Set before Awake: the build wakes afterwards.
        root.CreateChild("Label")->AddComponent<Counter>()->value = 6;
    });
    Object* parent = Object::Create("List");
    // The factory runs to its end before anything wakes, so Awake sees 5 on the root and 6 on the
    // label.
    Object* a = row.Instantiate(parent);
    Object* b = engine::Instantiate(row, parent);

    EXPECT_EQ(a->Name(), "Row");
    EXPECT_EQ(parent->ChildCount(), 2u);
    EXPECT_EQ(b->SiblingIndex(), 1u);
    EXPECT_EQ(a->GetComponent<Counter>()->valueSeenInAwake, 5);
    EXPECT_EQ(b->FindChild("Label")->GetComponent<Counter>()->valueSeenInAwake, 6);

    auto* late = a->AddComponent<Counter>();  // Outside a build: Awake before the field is set.
    late->value = 9;
    // 0 instead of -1 shows that Awake ran, and 0 instead of 9 that it ran inside AddComponent,
    // before the assignment.
    EXPECT_EQ(late->valueSeenInAwake, 0);
    EXPECT_TRUE(late->IsActiveAndEnabled());
}

TEST(Objects, ReparentingRefusesCyclesAndFollowsTheNewParentsActiveState) {
    engine::Headless app;
    Object* a = Object::Create("A");
    Object* b = a->CreateChild("B");
    auto* marker = b->AddComponent<Marker>();
    Object* off = Object::Create("Off");
    off->SetActive(false);

    EXPECT_FALSE(a->SetParent(b));  // Under its own descendant.
    EXPECT_EQ(a->Parent(), nullptr);
    // B is never switched off itself; its marker goes inactive only through the new parent, and
    // becomes active again as soon as B is a root.
    EXPECT_TRUE(b->SetParent(off));
    EXPECT_FALSE(marker->IsActiveAndEnabled());
    EXPECT_EQ(Object::Find("Off/B", true), b);
    EXPECT_TRUE(b->SetParent(nullptr));
    EXPECT_TRUE(marker->IsActiveAndEnabled());
    b->SetAsFirstSibling();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().RootObjects().front(), b);
}

// Lookups remember per class whether it converts; with more classes than that memory has places, every
// class must still find its own component and no other.
TEST(Objects, TypedLookupsFindClassesBasesAndInterfacesAmongManyClasses) {
    engine::Headless app;
    Object* mixed = Object::Create("Mixed");
    auto* marker = mixed->AddComponent<Marker>();
    auto* derived = mixed->AddComponent<Derived>();
    EXPECT_EQ(mixed->GetComponent<Pressable>(), static_cast<Pressable*>(derived));
    EXPECT_EQ(mixed->GetComponent<Pressable>()->Id(), 7);
    EXPECT_EQ(mixed->GetComponent<Base>(), derived);
    EXPECT_EQ(mixed->GetComponent<Marker>(), marker);
    EXPECT_EQ(mixed->GetComponent<Counter>(), nullptr);
    EXPECT_EQ(mixed->GetComponents<engine::Component>().size(), 2u);

    Object* many = Object::Create("Many");
    std::vector<engine::Component*> all;
    // K appears in no parameter and cannot be deduced, which is why the call below spells out the
    // template operator.
    auto check = [&]<int K>() {
        EXPECT_EQ(many->GetComponents<Numbered<K>>().size(), 1u) << K;
        EXPECT_EQ(many->GetComponent<Numbered<K>>(), all[K]) << K;
    };
    [&]<int... N>(std::integer_sequence<int, N...>) {
        (many->AddComponent<Numbered<N>>(), ...);
        // The fold above adds the components from left to right, so all[K] is the Numbered<K> one.
        // The copy is taken only once all 100 are attached, and the checks follow.
        all = many->Components();
        (check.template operator()<N>(), ...);
    }
    (std::make_integer_sequence<int, 100>{});
    // Misses are asked for after the hundred classes have been looked up, when a wrongly
    // remembered answer would show. Numbered<3> does exist, but on the other object.
    EXPECT_EQ(many->GetComponent<Pressable>(), nullptr);
    EXPECT_EQ(mixed->GetComponent<Numbered<3>>(), nullptr);
}

}  // namespace
