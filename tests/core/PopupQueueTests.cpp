// The pop-up queue: order across categories and priorities with a panel shown and without, duplicates,
// withdrawal of waiting panels, and panels that die while they wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyScenes.h"
#include "core/PopupQueueMgr.h"
#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"

namespace {

using engine::Object;
using Category = PopupQueueMgr::PopupCategory;

// These tests queue panels in PopupQueueMgr and check which one is on the screen and which comes
// next. The queue shows one panel at a time and moves on when the shown one is hidden or
// destroyed, so CloseAll can empty it by hiding each active panel and noting its name. The
// fixture's headless app and the loaded scene have to exist before the queue is first asked for.
struct PopupFixture : ::testing::Test {
    engine::Headless app;
    PopupQueueMgr* queue = nullptr;

    void SetUp() override {
        engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
        queue = PopupQueueMgr::Instance();
    }
    // The panel starts hidden, so a panel found active later must have been switched on by the
    // queue.
    static Object* HiddenPanel(const std::string& name) {
        Object* panel = Object::Create(name);
        panel->SetActive(false);
        return panel;
    }
    // Closes each shown panel in turn (as its close button would) and lists what showed.
    std::vector<std::string> CloseAll() {
        std::vector<std::string> shown;
        // The limit ends the loop if the queue keeps returning panels. It lies well above the few
        // panels that a test here queues.
        for (int guard = 0; guard < 20; ++guard) {
            Object* active = queue->ActivePanel();
            if (active == nullptr)
                break;
            EXPECT_TRUE(active->ActiveSelf()) << active->Name();
            shown.push_back(active->Name());
            // Hiding the panel makes the queue show the next one within this call, which the next
            // round then finds.
            active->SetActive(false);
        }
        return shown;
    }
};

struct OrderCase {
    const char* name;
    bool panelShownFirst;  // A visible panel takes the screen before the others are queued.
    struct Entry {
        const char* panel;
        Category category;
        int priority;
    };
    std::vector<Entry> entries;
    std::vector<std::string> expected;
};

class PopupOrder : public PopupFixture, public ::testing::WithParamInterface<OrderCase> {};

// Each case queues its entries in the order listed and compares the names in the order shown. With
// a blocker on the screen all entries have to wait and are sorted. Without one, the first entry is
// shown on arrival.
TEST_P(PopupOrder, ShowsOneAtATimeInQueueOrder) {
    const OrderCase& c = GetParam();
    std::vector<std::string> shown;
    if (c.panelShownFirst) {
        Object* blocker = Object::Create("Shown");
        queue->EnqueueSystem(blocker, PopupQueueMgr::PRIORITY_SYSTEM_MIGRATION);
        ASSERT_EQ(queue->ActivePanel(), blocker);
    }
    for (const auto& e : c.entries)
        queue->Enqueue(HiddenPanel(e.panel), e.category, e.priority);
    EXPECT_EQ(CloseAll(), c.expected);
}

// System panels go before user panels whatever their numbers: Tutorial with 15 comes before
// UserEarly with 5. Within a category the lower number goes first and equal numbers keep their
// arrival. A panel already on the screen is not displaced, which is why the user panel leads in
// the first case.
const OrderCase kOrderCases[] = {
    {"UserFirstOnAFreeScreen",
     false,
     {{"Anniversary", Category::User, PopupQueueMgr::PRIORITY_USER_ANNIVERSARY},
      {"SignUp", Category::System, PopupQueueMgr::PRIORITY_SYSTEM_SIGNUP}},
     {"Anniversary", "SignUp"}},
    {"SystemBeforeUserBehindAShownPanel",
     true,
     {{"Anniversary", Category::User, PopupQueueMgr::PRIORITY_USER_ANNIVERSARY},
      {"SignUp", Category::System, PopupQueueMgr::PRIORITY_SYSTEM_SIGNUP}},
     {"Shown", "SignUp", "Anniversary"}},
    {"EqualPrioritiesKeepArrivalAndLowerGoesFirst",
     true,
     {{"UpdateA", Category::System, PopupQueueMgr::PRIORITY_SYSTEM_UPDATE},
      {"UpdateB", Category::System, PopupQueueMgr::PRIORITY_SYSTEM_UPDATE},
      {"Consent", Category::System, PopupQueueMgr::PRIORITY_SYSTEM_CONSENT}},
     {"Shown", "Consent", "UpdateA", "UpdateB"}},
    {"UserPrioritiesSortedAmongThemselves",
     true,
     {{"UserLate", Category::User, 100},
      {"UserEarly", Category::User, 5},
      {"Tutorial", Category::System, 15}},
     {"Shown", "Tutorial", "UserEarly", "UserLate"}},
};

// The case names become part of the test names, for which gtest accepts only letters, digits and
// underscores, without repeats.
INSTANTIATE_TEST_SUITE_P(PopupQueueMgr, PopupOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The second request for the waiting panel differs in category and priority, yet it is recognised
// by the panel itself and adds no second showing.
TEST_F(PopupFixture, QueuingTheSamePanelTwiceKeepsOneRequest) {
    Object* shown = Object::Create("Shown");
    queue->EnqueueSystem(shown, 0);
    queue->EnqueueSystem(shown, 0);  // The shown panel itself.
    Object* update = HiddenPanel("Update");
    queue->EnqueueSystem(update, PopupQueueMgr::PRIORITY_SYSTEM_UPDATE);
    queue->EnqueueUser(update, PopupQueueMgr::PRIORITY_USER_ANNIVERSARY);
    EXPECT_EQ(CloseAll(), (std::vector<std::string>{"Shown", "Update"}));
}

TEST_F(PopupFixture, HidingAWaitingPanelWithdrawsIt) {
    queue->EnqueueSystem(Object::Create("Shown"), 0);
    Object* waitingVisible = Object::Create("Visible");  // On screen, but behind the shown one in the queue.
    queue->EnqueueSystem(waitingVisible, PopupQueueMgr::PRIORITY_SYSTEM_UPDATE);
    queue->EnqueueUser(HiddenPanel("Later"), PopupQueueMgr::PRIORITY_USER_ANNIVERSARY);
    ASSERT_TRUE(queue->IsPending(waitingVisible));

    // Hiding a waiting panel counts as closing it, so the queue must not bring it back when its
    // turn would have come.
    waitingVisible->SetActive(false);
    EXPECT_FALSE(queue->IsPending(waitingVisible));
    EXPECT_EQ(CloseAll(), (std::vector<std::string>{"Shown", "Later"}));
    EXPECT_FALSE(waitingVisible->ActiveSelf());
}

// A hidden panel that dies while it waits never disables, so only the queue itself can skip it.
TEST_F(PopupFixture, PanelsDestroyedWhileWaitingAreSkipped) {
    queue->EnqueueSystem(Object::Create("Shown"), 0);
    Object* doomedA = HiddenPanel("DoomedA");
    Object* doomedB = HiddenPanel("DoomedB");
    queue->EnqueueSystem(doomedA, 1);
    queue->EnqueueSystem(doomedB, 2);
    queue->EnqueueUser(HiddenPanel("Survivor"), 100);
    // These panels would have been next, ahead of the user panel. The queue has to pass over both
    // in one go and not stop at the first.
    engine::Destroy(doomedA);
    engine::Destroy(doomedB);
    app.Step(1);  // Frees them.
    EXPECT_EQ(CloseAll(), (std::vector<std::string>{"Shown", "Survivor"}));
}

// The next panel is active right after the call, with no frame stepped in between.
TEST_F(PopupFixture, DestroyingTheShownPanelShowsTheNext) {
    Object* shown = Object::Create("Shown");
    queue->EnqueueSystem(shown, 0);
    queue->EnqueueSystem(HiddenPanel("Next"), 10);
    engine::Destroy(shown);
    ASSERT_NE(queue->ActivePanel(), nullptr);
    EXPECT_EQ(queue->ActivePanel()->Name(), "Next");
}

// Dialogs share one canvas: when it goes, a waiting sibling of the shown panel dies with it and must not
// take the screen from a panel that lives on.
TEST_F(PopupFixture, APanelDyingWithTheShownOneIsSkipped) {
    Object* canvas = Object::Create("Canvas");
    Object* shown = canvas->CreateChild("Shown");
    Object* sibling = canvas->CreateChild("Sibling");
    sibling->SetActive(false);
    queue->EnqueueSystem(shown, 0);
    // By category and priority the sibling is next in line, so only its own destruction can keep
    // it from being shown.
    queue->EnqueueSystem(sibling, 1);
    queue->EnqueueUser(HiddenPanel("Elsewhere"), 100);
    ASSERT_EQ(queue->ActivePanel(), shown);

    // Destroying the parent takes both children. The queue reacts while this is still going on, so
    // it must notice that the sibling is dying too.
    engine::Destroy(canvas);
    ASSERT_NE(queue->ActivePanel(), nullptr);
    EXPECT_EQ(queue->ActivePanel()->Name(), "Elsewhere");
    EXPECT_TRUE(queue->ActivePanel()->ActiveSelf());
}

TEST_F(PopupFixture, TheQueueMadeOnFirstUseIsNamedAndKeptAcrossLoads) {
    EXPECT_EQ(queue->GetObject()->Name(), "PopupQueueMgr");
    // Loading a scene must not replace the queue, so the same pointer has to come back afterwards.
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    EXPECT_EQ(PopupQueueMgr::Instance(), queue);
    EXPECT_FALSE(queue->IsDestroyed());
}

}  // namespace
