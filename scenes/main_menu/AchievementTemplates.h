// The main menu's achievement templates: the button with its marks, the achievements dialog with its row
// and section-header templates, and the detail dialog. Each builds its subtree under parent.
#pragma once

#include <functional>

#include "engine/Template.h"
#include "engine/ui/UiBuilder.h"

class Achievements_Button;
class AchievementsPanel;
class AchievementDetailPanel;

namespace scenes {

// The button; onPress is the menu's (sign-in without an account, else the dialog).
Achievements_Button* BuildAchievementsButton(engine::UiNode& parent, std::function<void()> onPress);
// One row of the list ("AchievementListItem"), and a section header ("AchievementListItemTitle").
engine::Template AchievementListItemTemplate();
engine::Template AchievementListItemTitleTemplate();
// The detail dialog on a canvas of its own ("AchievementDetailCanvas", a root of the scene for a null
// parent), drawn over the achievements dialog; starts hidden.
AchievementDetailPanel* BuildAchievementDetailPanel(engine::Object* parent = nullptr);
// The achievements dialog on a canvas of its own ("AchievementsCanvas"); starts hidden. detailPanel is the
// dialog a row opens.
AchievementsPanel* BuildAchievementsPanel(AchievementDetailPanel* detailPanel,
                                          engine::Object* parent = nullptr);

}  // namespace scenes
