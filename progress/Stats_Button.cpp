// The statistics button's choice between the new weekly report and the profile.
#include "progress/Stats_Button.h"

#include "core/SFX_Manager.h"
#include "progress/ProfilePanel.h"
#include "progress/UserStatsMgr.h"
#include "progress/WeeklyReportPanel.h"

// Both methods ask UserStatsMgr whether a new report waits: the answer sets the mark's visibility,
// and on a click it picks the panel to open. An empty scene handle is skipped.
void Stats_Button::LoadUI() {
    if (engine::Object* mark = newsImage.Get())
        mark->SetActive(UserStatsMgr::IsNewReportAvailable());
}

void Stats_Button::BtnStats_OnClick() {
    SFX_Manager::PlayClick();
    if (!UserStatsMgr::IsNewReportAvailable()) {
        if (ProfilePanel* profile = profilePanel.Get())
            profile->GetObject()->SetActive(true);
        return;
    }
    if (engine::Object* mark = newsImage.Get())
        mark->SetActive(false);
    // The week is chosen before the panel is activated, so it is already set when the report
    // appears.
    WeeklyReportPanel::SetStatsHistoryDataIndex(UserStatsMgr::StatsHistoryDataIndex::LAST_WEEK);
    if (WeeklyReportPanel* report = weeklyReportPanel.Get())
        report->GetObject()->SetActive(true);
}
