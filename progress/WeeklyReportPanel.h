// The weekly report dialog: a week's dates, its total score counted up, the radar chart of its five
// scores, the current week's tip and the buttons of the three past weeks. UI state only; the slot to show
// at the next opening is static so the statistics button can choose it before the dialog opens.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "progress/RadarChart.h"
#include "progress/UserStatsMgr.h"
#include "widgets/NumberCounter.h"

class WeeklyReportPanel : public engine::Component {
  public:
    using Slot = UserStatsMgr::StatsHistoryDataIndex;
    static constexpr int MAX_REPORT_BUTTONS = 3;

    // Set in the scene.
    engine::Handle<engine::Text> datesText;
    engine::Handle<NumberCounter> scoreTextNC;
    engine::Handle<RadarChart> radarChart;
    engine::Handle<engine::CanvasGroup> radarChartCanvasGroup;
    engine::Handle<engine::Object> radarChartInfo;  // The explanation overlay.
    engine::Handle<engine::Text> weekTipText;
    std::vector<engine::Handle<engine::Button>> reportButtons;  // Past weeks, oldest first; at most three.

    // The slot the next opening draws; back to CURRENT_WEEK whenever the dialog closes.
    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.
    static void SetStatsHistoryDataIndex(Slot slot) { statsHistoryDataIndex = slot; }
    static Slot GetStatsHistoryDataIndex() { return statsHistoryDataIndex; }

    void LoadUI(Slot slot);
    void BtnReport_OnClick(int index);  // 0 to 2: that past week; anything else: the current week.
    void BtnInfo_OnClick();             // Toggles the explanation overlay; the chart fades out under it.

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    static inline Slot statsHistoryDataIndex = Slot::CURRENT_WEEK;
};
