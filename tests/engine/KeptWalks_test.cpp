// What the frame's kept lists must still see: components that go live or are made between or during the
// walks, classes without an Update of their own beside ones with, subtrees activated from inside an
// activation, and layouts made dirty, made or destroyed around the UI pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

using engine::Object;
using engine::RectTransform;
using engine::Vector2;

std::vector<std::string> lines;

class Full : public engine::Component {
  public:
    explicit Full(std::string label) : label_(std::move(label)) {}
    std::function<void(const std::string& hook)> onHook;

  protected:
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }

  private:
    void Log(const std::string& hook) {
        lines.push_back(label_ + " " + hook);
        if (onHook)
            onHook(hook);
    }
    std::string label_;
};

// Only a LateUpdate of its own, and a class with neither.
class LateOnly : public engine::Component {
  public:
    explicit LateOnly(std::string label) : label_(std::move(label)) {}

  protected:
    void LateUpdate() override { lines.push_back(label_ + " LateUpdate"); }

  private:
    std::string label_;
};
class Quiet : public engine::Component {};

std::vector<std::string> Frame(engine::Headless& app) {
    lines.clear();
    app.Step(1);
    return lines;
}

TEST(KeptWalks, ComponentsGoingLiveBetweenAndDuringWalksStartInTheNextFrame) {
    engine::Headless app(0.1);
    Object* a = Object::Create("A");
    a->AddComponent<Quiet>();
    auto* a1 = a->AddComponent<Full>("a1");
    a->AddComponent<LateOnly>("l1");
    Object* b = Object::Create("B");
    auto* b1 = b->AddComponent<Full>("b1");
    b1->SetEnabled(false);
    EXPECT_EQ(Frame(app),
              (std::vector<std::string>{"a1 Start", "a1 Update", "a1 LateUpdate", "l1 LateUpdate"}));
    // The quiet and late-only classes are left out of the walks they have nothing for, and that holds
    // for the frames after.
    EXPECT_EQ(Frame(app), (std::vector<std::string>{"a1 Update", "a1 LateUpdate", "l1 LateUpdate"}));

    // b1 enabled by a1's LateUpdate, after this frame's Start: it starts in the next frame.
    a1->onHook = [b1](const std::string& hook) {
        if (hook == "LateUpdate")
            b1->SetEnabled(true);
    };
    EXPECT_EQ(Frame(app),
              (std::vector<std::string>{"a1 Update", "a1 LateUpdate", "b1 OnEnable", "l1 LateUpdate"}));
    a1->onHook = nullptr;
    EXPECT_EQ(Frame(app), (std::vector<std::string>{"b1 Start", "a1 Update", "b1 Update", "a1 LateUpdate",
                                                    "l1 LateUpdate", "b1 LateUpdate"}));

    // Disabled and enabled again between frames: no second Start.
    b1->SetEnabled(false);
    b1->SetEnabled(true);
    EXPECT_EQ(Frame(app), (std::vector<std::string>{"a1 Update", "b1 Update", "a1 LateUpdate",
                                                    "l1 LateUpdate", "b1 LateUpdate"}));

    // A component added during Update: awake at once, started in the next frame, updated from then on.
    Full* added = nullptr;
    a1->onHook = [&added, b](const std::string& hook) {
        if (hook == "Update" && added == nullptr)
            added = b->AddComponent<Full>("b2");
    };
    EXPECT_EQ(Frame(app), (std::vector<std::string>{"a1 Update", "b2 OnEnable", "b1 Update", "a1 LateUpdate",
                                                    "l1 LateUpdate", "b1 LateUpdate"}));
    EXPECT_EQ(Frame(app),
              (std::vector<std::string>{"b2 Start", "a1 Update", "b1 Update", "b2 Update", "a1 LateUpdate",
                                        "l1 LateUpdate", "b1 LateUpdate", "b2 LateUpdate"}));
}

TEST(KeptWalks, AnActivationThatActivatesAnInactiveDescendantWakesItOnce) {
    engine::Headless app(0.1);
    Object* p = Object::Create("P");
    Object* c = p->CreateChild("C");
    Object* hidden = c->CreateChild("Hidden");
    hidden->AddComponent<Full>("h1");
    hidden->SetActive(false);
    Object* after = p->CreateChild("After");
    after->AddComponent<Full>("after1");
    p->SetActive(false);
    // Changes below an inactive parent wake nothing until the parent is active.
    lines.clear();
    hidden->SetActive(true);
    hidden->SetActive(false);
    EXPECT_TRUE(lines.empty());

    auto* p1 = p->AddComponent<Full>("p1");
    p1->onHook = [hidden](const std::string& hook) {
        if (hook == "OnEnable")
            hidden->SetActive(true);
    };
    p->SetActive(true);
    EXPECT_EQ(lines, (std::vector<std::string>{"p1 OnEnable", "h1 OnEnable", "after1 OnEnable"}));
    lines.clear();
    p->SetActive(false);
    EXPECT_EQ(lines, (std::vector<std::string>{"p1 OnDisable", "h1 OnDisable", "after1 OnDisable"}));
}

Object* MakeCanvas() {
    Object* canvas = Object::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    return canvas;
}

RectTransform* Box(Object* parent, const std::string& name, float w, float h) {
    auto* rt = parent->CreateChild(name)->AddComponent<RectTransform>();
    rt->SetAnchors(Vector2(0, 0), Vector2(0, 0));
    rt->SetPivot(Vector2(0, 0));
    rt->SetSizeDelta(Vector2(w, h));
    return rt;
}

// A list sized to its items.
RectTransform* List(Object* parent, const std::string& name) {
    RectTransform* list = Box(parent, name, 100, 10);
    list->GetObject()->AddComponent<engine::VerticalLayoutGroup>();
    list->GetObject()->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    return list;
}

// Grows another list when told its own size changed: a layout made dirty during the layout pass.
class GrowsOther : public engine::Component, public engine::RectTransformListener {
  public:
    Object* other = nullptr;
    void OnRectTransformDimensionsChange() override {
        if (other != nullptr && other->ChildCount() < 2)
            Box(other, "Grown", 100, 30);
    }
};

TEST(KeptWalks, LayoutsMadeDirtyMadeOrDestroyedAroundTheUiPassAreLaidOut) {
    engine::Headless app(0.1);
    Object* canvas = MakeCanvas();
    RectTransform* first = List(canvas, "First");
    RectTransform* second = List(canvas, "Second");
    Box(second->GetObject(), "Item", 100, 20);
    app.Step(1);
    EXPECT_EQ(first->Height(), 0.0f);
    EXPECT_EQ(second->Height(), 20.0f);

    // The first list's growth, told during the pass, adds an item to the second: laid out in the next
    // frame's pass.
    first->GetObject()->AddComponent<GrowsOther>()->other = second->GetObject();
    Box(first->GetObject(), "Item", 100, 40);
    app.Step(1);
    EXPECT_EQ(first->Height(), 40.0f);
    EXPECT_EQ(second->Height(), 20.0f);
    app.Step(1);
    EXPECT_EQ(second->Height(), 50.0f);

    // A list under an inactive parent waits for it; a list made during a frame is laid out by its pass.
    Object* holder = canvas->CreateChild("Holder");
    holder->AddComponent<RectTransform>();
    RectTransform* waiting = List(holder, "Waiting");
    Box(waiting->GetObject(), "Item", 100, 15);
    holder->SetActive(false);
    app.Step(1);
    EXPECT_EQ(waiting->Height(), 10.0f);
    holder->SetActive(true);
    app.Step(1);
    EXPECT_EQ(waiting->Height(), 15.0f);

    // A destroyed list is gone from the pass (its memory too) and the others go on.
    engine::Destroy(first->GetObject());
    app.Step(1);
    Box(second->GetObject(), "More", 100, 5);
    app.Step(1);
    EXPECT_EQ(second->Height(), 55.0f);

    // A list moved under another list: the outer one is sized from the moved one's size.
    RectTransform* outer = List(canvas, "Outer");
    waiting->GetObject()->SetParent(outer->GetObject());
    app.Step(1);
    EXPECT_EQ(outer->Height(), 15.0f);
}

class TellsOrder : public engine::Component, public engine::RectTransformListener {
  public:
    std::vector<std::string>* order = nullptr;
    void OnRectTransformDimensionsChange() override { order->push_back(GetObject()->Name()); }
};

// Dirty layouts are laid out in tree order, whatever the order they were made in.
TEST(KeptWalks, DirtyLayoutsAreLaidOutInTreeOrder) {
    engine::Headless app(0.1);
    Object* canvas = MakeCanvas();
    std::vector<std::string> order;
    RectTransform* made[3];
    const char* names[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        made[i] = List(canvas, names[i]);
        made[i]->GetObject()->AddComponent<TellsOrder>()->order = &order;
    }
    made[1]->GetObject()->SetAsFirstSibling();  // Y X Z
    made[0]->GetObject()->SetAsLastSibling();   // Y Z X
    app.Step(1);
    order.clear();
    for (RectTransform* list : made)
        Box(list->GetObject(), "Item", 100, 10);
    app.Step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"Y", "Z", "X"}));
}

}  // namespace

class Told : public engine::Component, public engine::RectTransformListener {
  public:
    int notices = 0;
    void OnRectTransformDimensionsChange() override { ++notices; }
};

// A stretched rectangle (its size is its parent's) with a listener.
RectTransform* Stretched(Object* parent, const std::string& name) {
    auto* rt = parent->CreateChild(name)->AddComponent<RectTransform>();
    rt->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    rt->SetSizeDelta(Vector2(0, 0));
    rt->GetObject()->AddComponent<Told>();
    return rt;
}

int Notices(RectTransform* rt) {
    return rt->GetComponent<Told>()->notices;
}

// The UI pass looks only where the tree changed; every change that setters cannot tell must still reach
// the rectangles below it, however deep, in the frame it becomes visible to the pass.
TEST(KeptWalks, SizeChangesTheSettersCannotSeeAreToldByTheNextPass) {
    engine::Headless app(0.1);
    Object* canvas = MakeCanvas();
    RectTransform* wide = Box(canvas, "Wide", 800, 100);
    RectTransform* tall = Box(canvas, "Tall", 100, 800);
    RectTransform* moved = Stretched(wide->GetObject(), "Moved");
    RectTransform* deep = Stretched(moved->GetObject(), "Deep");
    app.Step(1);
    ASSERT_EQ(deep->Size(), Vector2(800, 100));

    // Moved to another parent: the grandchild hears of it.
    moved->GetObject()->SetParent(tall->GetObject());
    app.Step(1);
    EXPECT_EQ(Notices(deep), 1);

    // Moved while inactive: told when it is shown again, not before.
    moved->GetObject()->SetActive(false);
    moved->GetObject()->SetParent(wide->GetObject());
    app.Step(2);
    EXPECT_EQ(Notices(deep), 1);
    moved->GetObject()->SetActive(true);
    app.Step(1);
    EXPECT_EQ(Notices(deep), 2);

    // A rectangle above that comes and goes.
    Object* bare = wide->GetObject()->CreateChild("Bare");
    moved->GetObject()->SetParent(bare);
    app.Step(1);
    EXPECT_EQ(Notices(deep), 3);  // No rectangle above: a zero one.
    auto* bareRect = bare->AddComponent<RectTransform>();
    app.Step(1);
    EXPECT_EQ(Notices(deep), 4);
    engine::Destroy(bareRect);
    app.Step(1);
    EXPECT_EQ(Notices(deep), 5);

    // Moved outside every canvas, then the whole tree put under one.
    Object* loose = Object::Create("Loose");
    loose->AddComponent<RectTransform>()->SetSizeDelta(Vector2(300, 300));
    moved->GetObject()->SetParent(loose);
    app.Step(1);
    EXPECT_EQ(Notices(deep), 5);
    loose->SetParent(canvas);
    app.Step(1);
    EXPECT_EQ(Notices(deep), 6);
    EXPECT_EQ(deep->Size(), Vector2(300, 300));

    // Under a canvas that is disabled and enabled again (a root only while enabled).
    Object* second = Object::Create("Second");
    second->AddComponent<RectTransform>()->SetSizeDelta(Vector2(50, 50));
    auto* secondCanvas = second->AddComponent<engine::Canvas>();
    app.Step(1);
    secondCanvas->SetEnabled(false);
    RectTransform* inSecond = Stretched(second, "InSecond");
    Object* small = second->CreateChild("Small");
    small->AddComponent<RectTransform>()->SetSizeDelta(Vector2(5, 5));
    app.Step(1);
    inSecond->GetObject()->SetParent(small);
    app.Step(1);
    EXPECT_EQ(Notices(inSecond), 0);
    secondCanvas->SetEnabled(true);
    app.Step(1);
    EXPECT_EQ(Notices(inSecond), 1);
    EXPECT_EQ(inSecond->Size(), Vector2(5, 5));
}
