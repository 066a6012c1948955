// One row of the achievements dialog: icon, progress or unlock date, title, description and rarity; a
// click hands its id to the dialog. UI state only.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/Text.h"
#include "progress/AchievementMgr.h"
#include "widgets/ProgressBar.h"

class AchievementListItemMgr : public engine::Component, public engine::PointerClickHandler {
  public:
    engine::Handle<engine::Image> background;         // Highlight of an achievement unlocked today.
    engine::Handle<engine::Image> rowSelectionImage;  // Pressed highlight; the row's own image when not set.
    engine::Handle<engine::Image> iconUnfinished;
    engine::Handle<engine::Image> iconIncremental;
    engine::Handle<engine::Image> iconFinishedImage;
    engine::Handle<ProgressBar> incrementalProgressBar;  // 0 to 100.
    engine::Handle<engine::Text> incrementalText;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> descriptionText;
    engine::Handle<engine::Image> rarityIconImage;
    engine::Handle<engine::Text> rarityDescription;
    engine::Handle<engine::Text> date;
    int achievementId = -1;
    std::function<void(int)> onAchievementSelected;

    void SetData(const AchievementMgr::AchievementListItem& item);
    void SetOnAchievementSelected(std::function<void(int)> callback) {
        onAchievementSelected = std::move(callback);
    }
    void SetRowSelectionVisible(bool visible);

    // Pointer handlers: a press shows the highlight, a release or leaving hides it, a click selects.
    void OnPointerDown() { SetRowSelectionVisible(true); }
    void OnPointerUp() { SetRowSelectionVisible(false); }
    void OnPointerExit() { SetRowSelectionVisible(false); }
    void OnPointerClick(const engine::PointerEventData& data) override;

  protected:
    void OnDisable() override { SetRowSelectionVisible(false); }
};
