// The radar chart's geometry (axes, rings, value polygon, outline, labels), its animation toward the
// values it is given, and the values it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Headless.h"
#include "engine/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiMesh.h"
#include "progress/RadarChart.h"
#include "tests/fixtures/ReportLog.h"

namespace {

using engine::TextAnchor;
using engine::UiMesh;
using engine::UiNode;
using engine::Vector2;

// Builds a radar chart in a headless app and checks the vertices and indices it writes into three
// meshes: base (axes and rings), fill (the value polygon) and border (its outline). A test calls
// Build, then Woken to fetch the base mesh, then SetTargetValues, since nothing is drawn before
// the first accepted values. Stepping the app moves the current values toward the targets. Build
// can be called again within a test; the pointers then refer to the newest chart.
struct Chart : ::testing::Test {
    engine::Headless app;
    RadarChart* chart = nullptr;
    UiMesh* base = nullptr;
    UiMesh* fill = nullptr;
    UiMesh* border = nullptr;

    // A 400 x 300 chart (radius 150); configure runs before it wakes.
    template <class F>
    void Build(F configure, bool withFill = true) {
        // Holds back waking until Build returns, so the chart finds its renderers, label prefab
        // and configured fields in place when it wakes.
        const engine::BuildScope scope;
        UiNode canvas = UiNode::Canvas(nullptr, "Canvas");
        UiNode node = canvas.Child("Chart");
        node.Size(400, 300);
        chart = node.Add<RadarChart>();
        if (withFill) {
            fill = node.Child("Fill").Stretch().Add<UiMesh>();
            border = node.Child("Border").Stretch().Add<UiMesh>();
            chart->fillRenderer = fill;
            chart->borderRenderer = border;
        }
        chart->labelsRoot = node.Child("Labels").Get();
        chart->labelPrefab = engine::Template("Label", [](engine::Object& o) { UiNode(o).Text("", 30); });
        configure(*chart);
    }
    void Build() {
        Build([](RadarChart&) {});
    }
    // Build adds no UiMesh to the chart's own object, so the base mesh can be fetched only after
    // the chart has woken. A failed assertion here leaves this helper, not the calling test.
    void Woken() {
        base = chart->GetComponent<UiMesh>();
        ASSERT_NE(base, nullptr);
    }
    engine::Object* Labels() const { return chart->labelsRoot.Get(); }
};

void ExpectNear(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

}  // namespace

TEST_F(Chart, BaseMeshHoldsFourVerticesPerAxisAndTwoPerRingSegmentClamped) {
    struct Case {
        int axes, rings, segments;
        bool grid;
        std::size_t vertices, indices;
    };
    // An axis is a quad of 4 vertices and 6 indices. A ring has an inner and an outer vertex per
    // segment and 6 indices for each. The first case gives 20 + 512 = 532 vertices and 30 + 1536 =
    // 1566 indices.
    const Case cases[] = {
        {5, 4, 64, true, 5 * 4 + 4 * 2 * 64, 5 * 6 + 4 * 6 * 64},
        {5, 4, 8, true, 5 * 4 + 4 * 2 * 12, 5 * 6 + 4 * 6 * 12},       // Fewer than 12: 12.
        {5, 4, 1000, true, 5 * 4 + 4 * 2 * 256, 5 * 6 + 4 * 6 * 256},  // More than 256: 256.
        {3, 2, 12, true, 3 * 4 + 2 * 2 * 12, 3 * 6 + 2 * 6 * 12},
        {5, 4, 64, false, 5 * 4, 5 * 6},
        {5, 0, 64, true, 5 * 4, 5 * 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.axes << " axes, " << c.rings << " rings, " << c.segments);
        Build([&](RadarChart& r) {
            r.axisCount = c.axes;
            r.gridRings = c.rings;
            r.gridSegments = c.segments;
            r.drawGrid = c.grid;
        });
        Woken();
        // One value per axis, as any other count is refused and would leave the meshes empty.
        std::vector<float> values(static_cast<std::size_t>(c.axes), 0.5f);
        chart->SetTargetValues(values);
        EXPECT_EQ(base->Vertices().size(), c.vertices);
        EXPECT_EQ(base->Indices().size(), c.indices);
        EXPECT_EQ(base->Uvs(), std::vector<Vector2>(c.vertices, Vector2{0, 0}));
        // The polygon has the centre plus one point per axis and one triangle per axis; the
        // outline has two vertices and two triangles per axis.
        EXPECT_EQ(fill->Vertices().size(), static_cast<std::size_t>(c.axes + 1));
        EXPECT_EQ(fill->Indices().size(), static_cast<std::size_t>(3 * c.axes));
        EXPECT_EQ(border->Vertices().size(), static_cast<std::size_t>(2 * c.axes));
        EXPECT_EQ(border->Indices().size(), static_cast<std::size_t>(6 * c.axes));
        // Each case builds its own canvas, so the old one is destroyed and a step run before the
        // next.
        engine::Destroy(chart->GetObject()->Root());
        app.Step(1);
    }
}

TEST_F(Chart, AxesPointUpThenClockwiseAndRingsBandAroundTheirRadius) {
    Build([](RadarChart& r) {
        r.axisWidth = 4;
        r.gridRings = 2;
        r.gridSegments = 12;
        r.gridLineWidth = 6;
    });
    Woken();
    chart->SetTargetValues(std::vector<float>{1, 1, 1, 1, 1});
    // Half the shorter side of the 400 x 300 rectangle.
    EXPECT_FLOAT_EQ(chart->GetRadius(), 150.0f);
    const auto& v = base->Vertices();
    // Axis 0: from the centre up to the radius, 4 wide.
    ExpectNear(v[0].XY(), {2, 0});
    ExpectNear(v[1].XY(), {-2, 0});
    ExpectNear(v[2].XY(), {-2, 150});
    ExpectNear(v[3].XY(), {2, 150});
    // Axis 1 is 72 degrees clockwise from up.
    const Vector2 one = RadarChart::AxisDirection(1, 5);
    EXPECT_NEAR(one.x, std::sin(72.0f * 3.14159265f / 180.0f), 1e-5f);
    EXPECT_NEAR(one.y, std::cos(72.0f * 3.14159265f / 180.0f), 1e-5f);
    // Ring 1 at radius 75 from 72 to 78, starting at the right and going counter-clockwise.
    ExpectNear(v[20].XY(), {72, 0});
    ExpectNear(v[21].XY(), {78, 0});
    // Vertices alternate inner and outer, so 22 is the inner one of the next step. Twelve segments
    // make that step 30 degrees, or 0.5236 radians.
    ExpectNear(v[22].XY(), {72 * std::cos(0.5235988f), 72 * std::sin(0.5235988f)});
    // The last segment joins the first.
    const auto& i = base->Indices();
    // The five axes take the first 30 indices, and segment 11 is the last of twelve. It has to
    // lead back to vertices 20 and 21, the ring's first pair, or the ring would stay open.
    const std::size_t lastSegment = 30 + 6 * 11;
    EXPECT_EQ(i[lastSegment + 2], 21);
    EXPECT_EQ(i[lastSegment + 4], 20);
}

TEST_F(Chart, AThinRingStaysAtLeastAHundredthWideAndNeverCrossesTheCentre) {
    Build([](RadarChart& r) {
        r.gridRings = 1;
        r.gridSegments = 12;
        r.gridLineWidth = 0;
        r.axisCount = 3;
    });
    Woken();
    chart->SetTargetValues(std::vector<float>{0, 0, 0});
    // Three axes take vertices 0 to 11, so the ring starts at 12. A width of 0 still leaves 0.01
    // on each side of the radius.
    ExpectNear(base->Vertices()[12].XY(), {149.99f, 0});
    ExpectNear(base->Vertices()[13].XY(), {150.01f, 0});

    Build([](RadarChart& r) {
        r.gridRings = 1;
        r.gridLineWidth = 400;  // Wider than the radius: the inner edge stops at the centre.
        r.axisCount = 3;
    });
    Woken();
    chart->SetTargetValues(std::vector<float>{0, 0, 0});
    // Half of 400 is 200, which would put the inner edge at 150 - 200 = -50, on the far side of
    // the centre.
    ExpectNear(base->Vertices()[12].XY(), {0, 0});
}

TEST_F(Chart, ValuesGrowFromZeroAtTheirSpeedAndGlideToTheNextTarget) {
    Build();
    Woken();
    // The third and fourth values lie outside 0 to 1 on purpose, to show the clamping.
    chart->SetTargetValues(std::vector<float>{1.0f, 0.5f, 2.0f, -1.0f, 0.25f});
    EXPECT_EQ(chart->TargetValues(), (std::vector<float>{1.0f, 0.5f, 1.0f, 0.0f, 0.25f}));  // Clamped.
    EXPECT_EQ(chart->CurrentValues(), std::vector<float>(5, 0.0f));
    app.StepSeconds(0.1);  // 2.5 a second.
    // A tenth of a second at 2.5 gives 0.25. The first value is still on its way, so the frame
    // length may shift it a little; the last has arrived at its target and must match closely.
    EXPECT_NEAR(chart->CurrentValues()[0], 0.25f, 0.01f);
    EXPECT_NEAR(chart->CurrentValues()[4], 0.25f, 1e-6f);
    ExpectNear(chart->RadarPoints()[0], {0, 150 * chart->CurrentValues()[0]});
    // Vertex 0 of the polygon is the centre, so the point of axis i is vertex i + 1.
    ExpectNear(fill->Vertices()[1].XY(), chart->RadarPoints()[0]);
    app.StepSeconds(1.0);
    EXPECT_EQ(chart->CurrentValues(), chart->TargetValues());
    ExpectNear(chart->RadarPoints()[0], {0, 150});
    ExpectNear(chart->RadarPoints()[2], RadarChart::AxisDirection(2, 5) * 150.0f);

    // The first value falls from 1 by 0.25 to 0.75. Starting over from zero at each new target
    // would leave it at 0.
    chart->SetTargetValues(std::vector<float>{0, 0.5f, 1, 0, 0.25f});
    app.StepSeconds(0.1);
    EXPECT_NEAR(chart->CurrentValues()[0], 0.75f, 0.01f) << "glides down from where it stood";
}

TEST_F(Chart, PolygonFansFromTheCentreAndTheOutlineFollowsItsNeighbours) {
    // Fast enough for a single step to reach the targets, so the meshes show the final shape.
    Build([](RadarChart& r) { r.animationSpeed = 1000; });
    Woken();
    chart->SetTargetValues(std::vector<float>{1, 1, 1, 1, 1});
    app.Step(1);
    const auto& f = fill->Indices();
    // Every triangle starts at the centre, and the last one returns from point 5 to point 1 to
    // close the polygon.
    EXPECT_EQ(f, (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 1}));
    // Point 0 (up): its neighbours 4 and 1 are level, so the outline there is vertical, 6 wide.
    ExpectNear(border->Vertices()[0].XY(), {0, 153});
    ExpectNear(border->Vertices()[1].XY(), {0, 147});
    const auto& b = border->Indices();
    // The last segment runs from point 4 (vertices 8 and 9) back to point 0 (vertices 0 and 1).
    EXPECT_EQ(std::vector<int>(b.end() - 6, b.end()), (std::vector<int>{8, 9, 1, 1, 0, 8}));

    // Every point at the centre: no direction, both outline vertices on the point.
    chart->SetTargetValues(std::vector<float>{0, 0, 0, 0, 0});
    app.Step(1);
    ExpectNear(border->Vertices()[0].XY(), {0, 0});
    ExpectNear(border->Vertices()[1].XY(), {0, 0});
}

TEST_F(Chart, LabelsSitOutsideTheRadiusAndGrowAwayFromTheChart) {
    Build();
    Woken();
    for (int i = 0; i < 7; ++i)  // Left over from a chart of more axes.
        chart->labelPrefab.Instantiate(Labels());
    chart->SetTargetValues(std::vector<float>(5, 0.5f));
    ASSERT_EQ(Labels()->ChildCount(), 5u) << "the extra labels go at once";
    struct Case {
        Vector2 pivot;
        TextAnchor alignment;
        const char* title;
    };
    // The pivot is the label corner nearest the chart, so longer text grows outward. Axis 1 points
    // right and up, which gives the lower left corner; axis 2 points right and down, which gives
    // the upper left. Axis 0 has no sideways part and is centred.
    const Case cases[] = {
        {{0.5f, 0.0f}, TextAnchor::LowerCenter, "Precision"},
        {{0.0f, 0.0f}, TextAnchor::LowerLeft, "Speed"},
        {{0.0f, 1.0f}, TextAnchor::UpperLeft, "Focus"},
        {{1.0f, 1.0f}, TextAnchor::UpperRight, "Intensity"},
        {{1.0f, 0.0f}, TextAnchor::LowerRight, "Consistency"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        engine::Object* label = Labels()->Child(static_cast<std::size_t>(i));
        auto* rect = label->GetComponent<engine::RectTransform>();
        auto* text = label->GetComponent<engine::Text>();
        EXPECT_EQ(rect->Pivot(), cases[i].pivot);
        EXPECT_EQ(text->Alignment(), cases[i].alignment);
        EXPECT_EQ(text->GetText(), cases[i].title);
        // 18 units beyond the radius, at 168 from the centre along the axis.
        ExpectNear(rect->AnchoredPosition(), RadarChart::AxisDirection(i, 5) * (150.0f + 18.0f));
    }

    // Four axes: up and down are centred across, left and right centred along.
    Build([](RadarChart& r) {
        r.axisCount = 4;
        // One key that has no text and one empty key: both axes fall back to their built-in
        // titles.
        r.axisTitlesLeanKeys = {"Chart/NoSuchKey", ""};
    });
    Woken();
    chart->SetTargetValues(std::vector<float>(4, 0.5f));
    ASSERT_EQ(Labels()->ChildCount(), 4u);
    // At 90 degrees the computed cosine is close to zero but not exactly zero, so a test for plain
    // equality would miss the centred case of the left and right axes.
    const Vector2 pivots[] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            Labels()->Child(static_cast<std::size_t>(i))->GetComponent<engine::RectTransform>()->Pivot(),
            pivots[i]);
    EXPECT_EQ(Labels()->Child(0)->GetComponent<engine::Text>()->GetText(), "Precision") << "unknown key";
    EXPECT_EQ(Labels()->Child(1)->GetComponent<engine::Text>()->GetText(), "Speed");
}

TEST_F(Chart, AWrongValueCountIsLoggedAndChangesNothing) {
    pexla_test::ReportLog log;
    Build();
    Woken();
    // Four values for five axes. The call is refused as a whole: no value is taken over, and the
    // targets stay at five zeros.
    chart->SetTargetValues(std::vector<float>{0.3f, 0.3f, 0.3f, 0.3f});
    EXPECT_TRUE(log.Contains("RadarChart: invalid value count"));
    EXPECT_FALSE(chart->HasData());
    EXPECT_EQ(chart->TargetValues(), std::vector<float>(5, 0.0f));
    EXPECT_TRUE(base->IsEmpty()) << "nothing drawn before the first good values";

    chart->SetTargetValues(std::vector<float>(5, 0.4f));
    // Forgets the first report, so the check below needs a new one. This time good values came
    // before, and they must survive the refusal.
    log.errors.clear();
    chart->SetTargetValues(std::vector<float>(6, 0.9f));
    EXPECT_TRUE(log.Contains("RadarChart: invalid value count"));
    EXPECT_EQ(chart->TargetValues(), std::vector<float>(5, 0.4f));
}

TEST_F(Chart, WithoutFillOrOutlineOnlyTheBaseIsDrawnAndDisablingClearsIt) {
    // Leaves fillRenderer and borderRenderer unset. The chart must do without them and still work
    // out the points of the polygon.
    Build([](RadarChart&) {}, false);
    Woken();
    chart->SetTargetValues(std::vector<float>(5, 0.5f));
    EXPECT_FALSE(base->IsEmpty());
    EXPECT_EQ(chart->RadarPoints().size(), 5u);

    Build();
    Woken();
    chart->SetTargetValues(std::vector<float>(5, 0.5f));
    chart->GetObject()->SetActive(false);
    EXPECT_TRUE(base->IsEmpty());
    EXPECT_TRUE(fill->IsEmpty());
    EXPECT_TRUE(border->IsEmpty());
    // New values arriving while the chart is inactive must not bring the cleared meshes back.
    chart->SetTargetValues(std::vector<float>(5, 0.7f));
    EXPECT_TRUE(base->IsEmpty()) << "an inactive chart draws nothing";
    // Enabling alone has to redraw, without another call to SetTargetValues.
    chart->GetObject()->SetActive(true);
    EXPECT_FALSE(base->IsEmpty()) << "enabled with data, it draws again";
    EXPECT_FALSE(fill->IsEmpty());
}
