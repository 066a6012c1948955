// The achievements dialog: the unlocked count and a list rebuilt each time it opens, in three sections
// (the suggested next one, the unlocked ones newest first, the other locked ones). UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"
#include "progress/AchievementMgr.h"

class AchievementsPanel : public engine::Component {
  public:
    engine::Handle<engine::Text> achievementCountText;
    engine::Handle<engine::Object> contentList;       // Parent of the rows.
    engine::Template achievementListItemPrefab;       // Row template, carrying an AchievementListItemMgr.
    engine::Template achievementListItemTitlePrefab;  // Section header template, a text.
    engine::Handle<engine::Object> achievementDetailPanel;

    void LoadUI();
    void ClearContentList();
    void CreateAchievementRow(const AchievementMgr::AchievementListItem& item);
    void OnAchievementSelected(int id);

  protected:
    void OnEnable() override { LoadUI(); }

  private:
    void CreateHeader(const char* key, const char* fallback);
};
