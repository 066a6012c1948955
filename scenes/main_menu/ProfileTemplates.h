// The main menu's statistics templates: the statistics button, the weekly report with its radar chart,
// and the profile dialog with its four pop-ups. Each builds its subtree under parent, starts hidden where
// it is a dialog, and returns its controller.
#pragma once

#include "engine/ui/UiBuilder.h"

class BadgeDetailPanel;
class HighScoreDetailPanel;
class ProfilePanel;
class RadarChart;
class Stats_Button;
class TrophyMedalDetailPanel;
class WeeklyReportPanel;
class WonDetailPanel;

namespace scenes {

// The button with its new-report mark; its two dialogs are set by the scene.
Stats_Button* BuildStatsButton(engine::UiNode& parent);
// The report dialog: dates, score, chart, explanation overlay, tip and the week buttons.
WeeklyReportPanel* BuildWeeklyReportPanel(engine::UiNode& parent);
// The five-axis chart with its fill, outline and label root, in a square of the given side.
RadarChart* BuildRadarChart(engine::UiNode& parent, float side);
// The profile dialog over the whole of parent, its pop-ups over it.
ProfilePanel* BuildProfilePanel(engine::UiNode& parent);
TrophyMedalDetailPanel* BuildTrophyMedalDetailPanel(engine::UiNode& parent);
WonDetailPanel* BuildWonDetailPanel(engine::UiNode& parent);
HighScoreDetailPanel* BuildHighScoreDetailPanel(engine::UiNode& parent);
BadgeDetailPanel* BuildBadgeDetailPanel(engine::UiNode& parent);

}  // namespace scenes
