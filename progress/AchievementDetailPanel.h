// The detail dialog of one achievement: title, rarity, description, a status line and, for a locked
// incremental one, its progress counted up on a bar. Keeps its last id between openings. UI state only.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/AchievementMgr.h"
#include "widgets/NumberCounter.h"
#include "widgets/ProgressBar.h"

class AchievementDetailPanel : public engine::Component {
  public:
    engine::Handle<engine::Text> TitleText;
    engine::Handle<engine::Text> RarityText;
    engine::Handle<engine::Image> IconUnfinished;
    engine::Handle<engine::Image> IconIncremental;
    engine::Handle<ProgressBar> IconIncrementalPB;  // 0 to 100.
    engine::Handle<NumberCounter> incrementalPercentageNC;
    engine::Handle<engine::Image> IconFinished;
    engine::Handle<engine::Text> DescriptionText;
    engine::Handle<engine::Text> StatusText;
    int achievementId = -1;

    void SetAchievementId(int id);  // Redraws at once while the dialog is shown.
    void LoadUI();
    void ApplyRarity(AchievementMgr::AchievementRarity rarity);
    void ApplyStatus(const AchievementMgr::AchievementListItem& item);
    void OnIncrementalCounterUpdated(float value);  // The bar follows the count.

    // The status line of an item: the unlock day, a line of its own for some ids, else by progress.
    static std::string StatusLine(const AchievementMgr::AchievementListItem& item);

  protected:
    void OnEnable() override { LoadUI(); }
};
