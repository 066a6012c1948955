// The weekly report's radar chart: the base mesh on the chart, the value polygon and its outline above
// it, and the root the chart fills with one label per axis.
#include "engine/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "progress/RadarChart.h"
#include "scenes/main_menu/ProfileLayout.h"
#include "scenes/main_menu/ProfileTemplates.h"

namespace scenes {

namespace {

engine::Template AxisLabelTemplate() {
    return engine::Template("AxisLabel", [](engine::Object& root) {
        engine::UiNode(root)
            .Size(260, 60)
            .Text("", profile_layout::kFontSmall, profile_layout::kInk)
            .NoRaycast();
    });
}

}  // namespace

RadarChart* BuildRadarChart(engine::UiNode& parent, float side) {
    const engine::BuildScope scope;  // The chart wakes once its parts are set.
    engine::UiNode root = parent.Child("Chart");
    root.Size(side, side);
    root.Add<engine::UiMesh>();
    RadarChart* chart = root.Add<RadarChart>();
    chart->baseColor = profile_layout::kChartGrid;
    chart->baseMaterial = "UI/RadarBase";
    chart->fillMaterial = "UI/RadarFill";
    chart->borderMaterial = "UI/RadarBorder";
    chart->axisTitlesLeanKeys = {"Dialog/WeeklyReport/axisPrecision", "Dialog/WeeklyReport/axisSpeed",
                                 "Dialog/WeeklyReport/axisFocus", "Dialog/WeeklyReport/axisIntensity",
                                 "Dialog/WeeklyReport/axisConsistency"};
    chart->fillRenderer = root.Child("Fill").Stretch().Add<engine::UiMesh>();
    chart->borderRenderer = root.Child("Border").Stretch().Add<engine::UiMesh>();
    chart->labelsRoot = root.Child("Labels").Get();
    chart->labelPrefab = AxisLabelTemplate();
    return chart;
}

}  // namespace scenes
