// The weekly report dialog's drawing and its controls.
#include "progress/WeeklyReportPanel.h"

#include <array>
#include <string>

#include "core/RunState.h"
#include "core/SFX_Manager.h"
#include "platform/Format.h"
#include "platform/Localization.h"

namespace {

using Slot = UserStatsMgr::StatsHistoryDataIndex;
using L = platform::Localization;

constexpr const char* kTipBaseKey = "Dialog/WeeklyReport/tipBase";
constexpr const char* kTipBaseFallback = "<b>This week\u2019s tip \u279c</b> {0}";

std::string TipText(const std::string& tip) {
    const std::string pattern = L::Translate(kTipBaseKey, kTipBaseFallback);
    // The tip replaces {0}; the built-in pattern is the last resort.
    if (std::optional<std::string> text = platform::TryFormat(pattern, tip))
        return *text;
    return platform::Format(kTipBaseFallback, tip);  // A translation whose placeholder does not fit.
}

}  // namespace

void WeeklyReportPanel::Start() {
    // Opening the dialog is seeing the report that waited.
    UserStatsMgr::ClearNewReportAvailable();
}

void WeeklyReportPanel::OnEnable() {
    // A report button redraws through LoadUI without changing this static slot, so the choice made
    // before opening holds for one opening only.
    LoadUI(statsHistoryDataIndex);
}

void WeeklyReportPanel::OnDisable() {
    statsHistoryDataIndex = Slot::CURRENT_WEEK;
}

void WeeklyReportPanel::LoadUI(Slot slot) {
    // Each handle is checked on its own, so an unset one leaves the rest of the dialog drawn.
    if (engine::Text* dates = datesText.Get())
        dates->SetText(UserStatsMgr::GetWeekDescription(slot));
    if (NumberCounter* score = scoreTextNC.Get())
        score->SetValue(UserStatsMgr::GetTotalScore(slot));
    if (RadarChart* chart = radarChart.Get()) {
        const std::array<float, 5> values = UserStatsMgr::GetRadarTargetValues(slot);
        chart->SetTargetValues(values);
    }
    // Button k stands for slot k + 1, so the enum values 1 to 3 must stay the past weeks in button
    // order. A week with a total of 0 cannot be picked.
    for (std::size_t k = 0; k < reportButtons.size() && k < MAX_REPORT_BUTTONS; ++k) {
        if (engine::Button* button = reportButtons[k].Get())
            button->SetInteractable(UserStatsMgr::GetTotalScore(static_cast<Slot>(k + 1)) > 0);
    }
    engine::Text* tip = weekTipText.Get();
    if (tip == nullptr)
        return;
    // Hidden first, so that each early return below leaves no stale tip when the player moves from
    // the current week to a past one.
    tip->GetObject()->SetActive(false);
    if (slot != Slot::CURRENT_WEEK)
        return;
    const std::array<std::string, 2> weekTip = UserStatsMgr::GetWeeklyImprovementTip();
    if (weekTip[0].empty())
        return;
    // The first element is the translation key, the second its fallback text.
    tip->SetText(TipText(L::Translate(weekTip[0], weekTip[1])));
    tip->GetObject()->SetActive(true);
}

void WeeklyReportPanel::BtnReport_OnClick(int index) {
    SFX_Manager::PlayClick();
    // Closing the overlay must also restore the chart's alpha, which BtnInfo_OnClick set to 0.
    if (engine::Object* info = radarChartInfo.Get(); info != nullptr && info->ActiveSelf()) {
        info->SetActive(false);
        if (engine::CanvasGroup* group = radarChartCanvasGroup.Get())
            group->SetAlpha(1.0f);
    }
    LoadUI(index >= 0 && index <= 2 ? static_cast<Slot>(index + 1) : Slot::CURRENT_WEEK);
}

void WeeklyReportPanel::BtnInfo_OnClick() {
    SFX_Manager::PlayClick();
    engine::Object* info = radarChartInfo.Get();
    if (info == nullptr)
        return;
    // The overlay's own active state is the only flag, so it stays right when BtnReport_OnClick
    // closes the overlay.
    const bool show = !info->ActiveSelf();
    info->SetActive(show);
    if (engine::CanvasGroup* group = radarChartCanvasGroup.Get())
        group->SetAlpha(show ? 0.0f : 1.0f);
}

void WeeklyReportPanel::ResetForTest() {
    statsHistoryDataIndex = Slot::CURRENT_WEEK;
}

namespace {
// The constant exists for its initialiser, which registers the reset.
const bool kRunStateRegistered = RunState::Register(&WeeklyReportPanel::ResetForTest);
}  // namespace
