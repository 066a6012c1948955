// The weekly report dialog: a dimmed backdrop, the dates, the week's score, the radar chart under its
// fade group with the explanation overlay, the tip, the buttons of the three past weeks and this week,
// and a close control.
#include <string>

#include "engine/Handle.h"
#include "engine/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "platform/Localization.h"
#include "progress/WeeklyReportPanel.h"
#include "scenes/main_menu/ProfileLayout.h"
#include "scenes/main_menu/ProfileTemplates.h"
#include "widgets/NumberCounter.h"

namespace scenes {

WeeklyReportPanel* BuildWeeklyReportPanel(engine::UiNode& parent) {
    const engine::BuildScope scope;
    namespace L = profile_layout;
    using T = platform::Localization;
    engine::UiNode root = parent.Child("WeeklyReportPanel");
    root.Stretch();
    WeeklyReportPanel* panel = root.Add<WeeklyReportPanel>();
    const engine::Handle<WeeklyReportPanel> handle(panel);
    const auto call = [handle](auto action) {
        return [handle, action] {
            if (WeeklyReportPanel* p = handle.Get())
                action(*p);
        };
    };
    root.Child("Dimmer").Stretch().Image(L::kDimmer);
    root.Child("Dialog")
        .Size(L::kReportWidth, L::kReportHeight)
        .Image(theme::kPanelSprite, L::kPanel)
        .Sliced()
        .Children([&](engine::UiNode& d) {
            d.Child("Title")
                .Top(L::kMargin, 90)
                .Text(T::Translate("Dialog/WeeklyReport/title", "Weekly report"), L::kFontTitle, L::kInk)
                .NoRaycast();
            panel->datesText = d.Child("Dates")
                                   .Top(140, 60)
                                   .Text("-", L::kFontBody, L::kInkSoft)
                                   .NoRaycast()
                                   .Get<engine::Text>();
            engine::UiNode score = d.Child("Score");
            score.Top(200, 90).Text("0", L::kFontTitle, L::kAccent).NoRaycast();  // Above the top label.
            panel->scoreTextNC = score.Add<NumberCounter>();

            engine::UiNode area = d.Child("ChartArea");
            area.Anchor({0.5f, 1.0f})
                .At(0, -340 - L::kChartSide / 2)
                .Size(L::kChartSide + 300, L::kChartSide + 160);
            RadarChart* chart = BuildRadarChart(area, L::kChartSide);
            panel->radarChart = chart;
            panel->radarChartCanvasGroup = chart->GetObject()->AddComponent<engine::CanvasGroup>();
            panel->radarChartInfo =
                area.Child("Info")
                    .Stretch()
                    .Image(L::kPopup)
                    .Children([&](engine::UiNode& info) {
                        info.Child("Text")
                            .Stretch(L::kMargin)
                            .Text(T::Translate("Dialog/WeeklyReport/info",
                                               "Precision: few mistakes. Speed: quick wins. Focus: "
                                               "games won. Intensity: harder puzzles. Consistency: "
                                               "days played."),
                                  L::kFontSmall, L::kInk)
                            .NoRaycast();
                    })
                    .NoRaycast()
                    .Active(false)
                    .Get();
            d.Child("InfoButton")
                .Anchor({1, 1})
                .At(-L::kCloseSize / 2 - L::kMargin, -340)
                .Size(L::kCloseSize * 0.8f, L::kCloseSize * 0.8f)
                .Image(theme::kButtonSprite, L::kAccent)
                .Sliced()
                .Button(call([](WeeklyReportPanel& p) { p.BtnInfo_OnClick(); }))
                .Child("Label")
                .Stretch()
                .Text("i", L::kFontButton, L::kAccentText)
                .NoRaycast();

            panel->weekTipText = d.Child("Tip")
                                     .Bottom(L::kMargin * 2 + L::kWeekButtonHeight, 140)
                                     .Text("", L::kFontSmall, L::kInk)
                                     .NoRaycast()
                                     .Active(false)
                                     .Get<engine::Text>();

            engine::UiNode weeks = d.Child("Weeks");
            weeks.Bottom(L::kMargin, L::kWeekButtonHeight);
            weeks.With<engine::HorizontalLayoutGroup>([](engine::HorizontalLayoutGroup& layout) {
                layout.SetSpacing(L::kWeekButtonSpacing);
                layout.SetChildAlignment(engine::TextAnchor::MiddleCenter);
                layout.SetChildControlSize(false, false);
                layout.SetChildForceExpand(false, false);
            });
            const std::string labels[] = {T::Translate("Dialog/WeeklyReport/week1", "3 weeks ago"),
                                          T::Translate("Dialog/WeeklyReport/week2", "2 weeks ago"),
                                          T::Translate("Dialog/WeeklyReport/week3", "Last week"),
                                          T::Translate("Dialog/WeeklyReport/current", "This week")};
            const char* names[] = {"Week1", "Week2", "Week3", "CurrentWeek"};
            for (int index = 0; index < 4; ++index) {
                engine::UiNode button = weeks.Child(names[index]);
                button.Size(L::kWeekButtonWidth, L::kWeekButtonHeight)
                    .Image(theme::kButtonSprite, L::kAccent)
                    .Sliced()
                    .Button(call([index](WeeklyReportPanel& p) { p.BtnReport_OnClick(index); }));
                button.Child("Label")
                    .Stretch()
                    .Text(labels[index], L::kFontSmall, L::kAccentText)
                    .NoRaycast();
                if (index < WeeklyReportPanel::MAX_REPORT_BUTTONS)
                    panel->reportButtons.emplace_back(button.Get<engine::Button>());
            }

            d.Child("CloseButton")
                .Anchor({1, 1})
                .At(-L::kCloseSize / 2, -L::kCloseSize / 2)
                .Size(L::kCloseSize, L::kCloseSize)
                .Image(theme::kCloseSprite, theme::kInkSoft)
                .Button([root = engine::Handle<engine::Object>(root.Get())] {
                    if (engine::Object* o = root.Get())
                        o->SetActive(false);
                })
                .BackKey();
        });
    root.Active(false);
    return panel;
}

}  // namespace scenes
