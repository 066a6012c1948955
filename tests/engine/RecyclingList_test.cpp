// The recycling list view: a few item views over a long list, each handed its item as it comes into
// sight, item 0 at the top, views reused as the content scrolls, and the vertical normalised position.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/Headless.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiBuilder.h"

namespace {

constexpr float kItem = 500.0f;
constexpr float kViewport = 1200.0f;

struct RecyclingList : ::testing::Test {
    engine::Headless app;
    engine::RecyclingListView* list = nullptr;
    engine::RectTransform* content = nullptr;
    std::vector<std::pair<engine::Object*, int>> shown;  // Every hand-over, in order.
    std::set<engine::Object*> made;

    void SetUp() override {
        const engine::BuildScope scope;
        engine::UiNode canvas = engine::UiNode::Canvas(nullptr, "Canvas");
        engine::UiNode view = canvas.Child("View");
        view.Size(1080, kViewport);
        engine::UiNode viewport = view.Child("Viewport");
        viewport.Stretch();
        engine::UiNode c = viewport.Child("Content");
        c.Anchor({0.5f, 0.0f}).Pivot({0.5f, 0.0f}).Size(1080, 0);
        content = c.Rect();
        auto* scroll = view.Add<engine::ScrollRect>();
        scroll->SetContent(content);
        scroll->SetViewport(viewport.Rect());
        scroll->SetHorizontal(false);
        scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
        list = view.Add<engine::RecyclingListView>();
        list->itemHeight = kItem;
        list->itemTemplate = engine::Template("Item", [this](engine::Object& o) {
            engine::UiNode(o).Size(1080, kItem);
            made.insert(&o);
        });
        list->onShowItem = [this](engine::Object& o, int index) { shown.emplace_back(&o, index); };
    }
    // The item each live view shows now.
    std::map<int, engine::Object*> Sight() const {
        std::map<int, engine::Object*> s;
        for (int i = list->FirstShownItem(); i <= list->LastShownItem(); ++i)
            s[i] = list->ViewForItem(i);
        return s;
    }
};

TEST_F(RecyclingList, AFewViewsShowTheBottomOfALongListAndItemZeroIsOnTop) {
    list->SetItemCount(1000, 0.0f);
    EXPECT_FLOAT_EQ(content->Height(), 1000 * kItem);
    // The bottom shows items 999 and below: three in sight (1200 / 500), one spare above.
    EXPECT_EQ(list->LastShownItem(), 999);
    EXPECT_EQ(list->FirstShownItem(), 996);
    EXPECT_EQ(made.size(), 4u);
    ASSERT_EQ(shown.size(), 4u);
    engine::Object* bottom = list->ViewForItem(999);
    ASSERT_NE(bottom, nullptr);
    EXPECT_FLOAT_EQ(bottom->GetComponent<engine::RectTransform>()->AnchoredPosition().y, kItem / 2);
    EXPECT_FLOAT_EQ(list->ViewForItem(996)->GetComponent<engine::RectTransform>()->AnchoredPosition().y,
                    3.5f * kItem);
}

TEST_F(RecyclingList, ScrollingHandsTheViewsThatLeaveTheItemsThatComeAndKeepsTheRest) {
    list->SetItemCount(1000, 0.0f);
    const std::map<int, engine::Object*> before = Sight();
    shown.clear();
    // One item further up the list: item 995 comes, item 999 leaves.
    content->SetAnchoredPosition({0.0f, -kItem});
    app.Step(1);
    EXPECT_EQ(list->FirstShownItem(), 995);
    EXPECT_EQ(list->LastShownItem(), 999);  // Now the spare below.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].second, 995);
    EXPECT_EQ(made.size(), 5u);
    for (int i = 996; i <= 999; ++i)
        EXPECT_EQ(list->ViewForItem(i), before.at(i)) << i;  // Not bound again.

    shown.clear();
    content->SetAnchoredPosition({0.0f, -3 * kItem});
    app.Step(1);
    EXPECT_EQ(made.size(), 5u);  // Reused, none made.
    std::set<int> items;
    for (const auto& [view, index] : shown)
        items.insert(index);
    EXPECT_EQ(items, (std::set<int>{993, 994}));
}

TEST_F(RecyclingList, TheVerticalPositionRunsFromTheBottomToTheTop) {
    list->SetItemCount(100, 1.0f);
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1.0f);
    EXPECT_EQ(list->FirstShownItem(), 0);
    EXPECT_NE(list->ViewForItem(0), nullptr);
    list->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->AnchoredPosition().y, -0.5f * (100 * kItem - kViewport), 0.5f);
    EXPECT_EQ(list->ViewForItem(0), nullptr);
    EXPECT_NE(list->ViewForItem(50), nullptr);
    // A new count binds every shown view again.
    shown.clear();
    list->SetItemCount(100);
    EXPECT_EQ(shown.size(), list->ViewCount() > 0
                                ? static_cast<std::size_t>(list->LastShownItem() - list->FirstShownItem() + 1)
                                : 0u);
}

TEST_F(RecyclingList, AnEmptyListShowsNoView) {
    list->SetItemCount(3, 0.0f);
    list->SetItemCount(0);
    EXPECT_GT(list->FirstShownItem(), list->LastShownItem());
    for (engine::Object* o : made)
        EXPECT_FALSE(o->ActiveSelf());
}

}  // namespace
