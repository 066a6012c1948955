// The achievements dialog's list.
#include "progress/AchievementsPanel.h"

#include <string>

#include "core/Tavrin.h"
#include "engine/ui/RectTransform.h"
#include "platform/Localization.h"
#include "progress/AchievementDetailPanel.h"
#include "progress/AchievementListItemMgr.h"

namespace {

// Rebuilds the dialog's rows from the achievement lists and opens the detail dialog for a chosen
// one. LoadUI empties the content object, then appends headers and rows in display order, each
// instantiated under that object. A row reports its id back through a callback, which
// OnAchievementSelected passes to the detail panel.
void PlaceAtScaleOne(engine::Object* object) {
    if (auto* rect = object->GetComponent<engine::RectTransform>())
        rect->SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace

void AchievementsPanel::LoadUI() {
    ClearContentList();
    if (engine::Text* count = achievementCountText.Get()) {
        count->SetText(std::to_string(AchievementMgr::GetCompletedAchievementsCount()) + "/" +
                       std::to_string(AchievementMgr::GetAchievementsCount()));
    }
    const AchievementMgr::AchievementList completed = AchievementMgr::GetCompletedList();
    const AchievementMgr::AchievementList pending = AchievementMgr::GetPendingList();
    // A present list has at least one entry, so front() needs no size check.
    if (pending) {
        CreateHeader("Dialog/Achievements/suggested", "Suggested");
        CreateAchievementRow(pending->front());
    }
    if (completed) {
        CreateHeader("Dialog/Achievements/unlocked", "Unlocked");
        for (const AchievementMgr::AchievementListItem& item : *completed)
            CreateAchievementRow(item);
    }
    // Entry 0 already stands under the suggested header, so this section starts at 1. Three
    // pending entries give two rows here; a single one gives no header at all.
    if (pending && pending->size() > 1) {
        CreateHeader("Dialog/Achievements/locked", "Locked");
        for (std::size_t i = 1; i < pending->size(); ++i)
            CreateAchievementRow((*pending)[i]);
    }
}

void AchievementsPanel::ClearContentList() {
    if (engine::Object* list = contentList.Get()) {
        for (engine::Object* child : list->Children())
            engine::Destroy(child);
    }
}

void AchievementsPanel::CreateHeader(const char* key, const char* fallback) {
    engine::Object* list = contentList.Get();
    if (list == nullptr)
        return;
    engine::Object* header = achievementListItemTitlePrefab.Instantiate(list);
    if (engine::Text* text = header->GetComponentInChildren<engine::Text>(true))
        text->SetText(platform::Localization::Translate(key, fallback));
    PlaceAtScaleOne(header);
}

void AchievementsPanel::CreateAchievementRow(const AchievementMgr::AchievementListItem& item) {
    engine::Object* list = contentList.Get();
    // Without a content object nothing is instantiated, so no row is left without a parent.
    if (list == nullptr)
        return;
    engine::Object* row = achievementListItemPrefab.Instantiate(list);
    auto* view = row->GetComponent<AchievementListItemMgr>();
    if (view == nullptr) {
        // A row that cannot show an achievement has no place in the list.
        Tavrin::LogW("AchievementsPanel", "The row template has no AchievementListItemMgr");
        engine::Destroy(row);
        return;
    }
    // The callback holds a handle instead of this, so a press that arrives after the panel is gone
    // does nothing.
    const engine::Handle<AchievementsPanel> panel(this);
    view->SetOnAchievementSelected([panel](int id) {
        if (AchievementsPanel* p = panel.Get())
            p->OnAchievementSelected(id);
    });
    view->SetData(item);
    PlaceAtScaleOne(row);
}

void AchievementsPanel::OnAchievementSelected(int id) {
    engine::Object* dialog = achievementDetailPanel.Get();
    if (dialog == nullptr)
        return;
    auto* detail = dialog->GetComponent<AchievementDetailPanel>();
    if (detail == nullptr)
        return;
    // The id is set before activation, so the detail panel already holds it when its object
    // becomes active.
    detail->SetAchievementId(id);
    dialog->SetActive(true);
}
