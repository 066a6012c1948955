// The radar chart's meshes: axes and rings in the base mesh, the value polygon fanned from the centre,
// its outline as a band of quads, and the axis labels placed so that each grows away from the chart.
#include "progress/RadarChart.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "core/Tavrin.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "platform/Log.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Keeps two sets of values: SetTargetValues stores the goal, and Update moves the drawn set toward
// it, calling TryGenerate after each frame that changed something. TryGenerate does nothing until
// Initialize has found the base mesh, so values that arrive earlier wait in the vectors. Each
// rebuild replaces whole meshes and reuses the label objects. BuildFill has to run before
// BuildBorder, because it leaves the polygon's corners in radarPoints, which the border reads.
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// A quarter turn counter-clockwise with y up: (0, 1) becomes (-1, 0). The length is kept, so a
// unit direction gives a unit offset.
Vector2 Perpendicular(Vector2 v) {
    return {-v.y, v.x};
}

Vector3 At(Vector2 v) {
    return Vector3(v);
}

// Works on one coordinate at a time. A label right of the centre gets pivot 0, its left edge, and
// so extends further right. The 0.2 band centres labels that are nearly in line with the chart and
// absorbs the rounding of cos(90 degrees), which is not exactly 0.
float LabelPivot(float direction) {
    if (std::fabs(direction) <= 0.2f)
        return 0.5f;
    return direction > 0.0f ? 0.0f : 1.0f;
}

// Text hugs the label edge nearest the chart. Axis 1 of 5 points to about (0.95, 0.31), so its
// pivot is (0, 0), which selects column 0, row 2: LowerLeft.
engine::TextAnchor AlignmentFor(Vector2 pivot) {
    using A = engine::TextAnchor;
    const int column = pivot.x < 0.25f ? 0 : (pivot.x > 0.75f ? 2 : 1);
    const int row = pivot.y > 0.75f ? 0 : (pivot.y < 0.25f ? 2 : 1);  // Upper, middle, lower.
    static constexpr A kTable[3][3] = {{A::UpperLeft, A::UpperCenter, A::UpperRight},
                                       {A::MiddleLeft, A::MiddleCenter, A::MiddleRight},
                                       {A::LowerLeft, A::LowerCenter, A::LowerRight}};
    return kTable[row][column];
}

std::vector<Vector2> ZeroUvs(std::size_t count) {
    return std::vector<Vector2>(count, Vector2{0.0f, 0.0f});
}

}  // namespace

Vector2 RadarChart::AxisDirection(int axis, int count) {
    // Axis 1 of 5 lies at 90 - 72 = 18 degrees. The lower bound of 1 keeps a count of 0 from
    // dividing by zero.
    const float degrees = 90.0f - static_cast<float>(axis) * 360.0f / static_cast<float>(std::max(count, 1));
    return {std::cos(degrees * kDegrees), std::sin(degrees * kDegrees)};
}

void RadarChart::Awake() {
    try {
        // An exception here leaves isInitialized false, as it is set last, and TryGenerate then
        // draws nothing.
        Initialize();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "RadarChart.Awake");
    }
}

void RadarChart::Initialize() {
    engine::UiMesh* base = GetComponent<engine::UiMesh>();
    if (base == nullptr)
        base = GetObject()->AddComponent<engine::UiMesh>();
    baseRenderer = base;
    base->SetMaterial(baseMaterial);
    base->SetColor(baseColor);
    base->Clear();
    if (engine::UiMesh* fill = fillRenderer.Get()) {
        fill->SetMaterial(fillMaterial);
        fill->SetColor(fillColor);
        fill->Clear();
    }
    if (engine::UiMesh* border = borderRenderer.Get()) {
        border->SetMaterial(borderMaterial);
        border->SetColor(borderColor);
        border->Clear();
    }
    // Values set before the chart woke (its dialog drew first as both became active) are kept.
    const std::size_t count = static_cast<std::size_t>(std::max(axisCount, 0));
    // resize keeps the elements already there and adds zeros only for the missing ones.
    targetValues.resize(count, 0.0f);
    currentValues.resize(count, 0.0f);
    isInitialized = true;
}

void RadarChart::SetTargetValues(std::span<const float> values) {
    if (axisCount < 0 || values.size() != static_cast<std::size_t>(axisCount)) {
        platform::Log::Write(platform::LogLevel::Error, "RadarChart: invalid value count");
        return;
    }
    targetValues.resize(values.size());
    // The drawn values are not reset, so the polygon glides from its present shape; newly added
    // axes start at 0.
    currentValues.resize(values.size(), 0.0f);
    for (std::size_t i = 0; i < values.size(); ++i)
        targetValues[i] = std::clamp(values[i], 0.0f, 1.0f);
    hasData = true;
    // Needed even though Update animates: when the targets equal the drawn values, for instance
    // all zeros at first, Update sees no change and would never draw the chart.
    if (isInitialized)
        TryGenerate();
}

void RadarChart::OnEnable() {
    if (hasData)
        TryGenerate();
}

void RadarChart::OnDisable() {
    // Only the meshes are emptied. The values stay, so OnEnable can draw the same shape again.
    for (const auto* mesh : {&baseRenderer, &fillRenderer, &borderRenderer}) {
        if (engine::UiMesh* m = mesh->Get())
            m->Clear();
    }
}

void RadarChart::Update() {
    if (!hasData)
        return;
    // At 2.5 units per second a frame of 0.02 s moves a value by 0.05, so going from 0 to 1 takes
    // 0.4 s.
    const float step = animationSpeed * engine::Time::DeltaTime();
    bool changed = false;
    for (std::size_t i = 0; i < currentValues.size() && i < targetValues.size(); ++i) {
        const float from = currentValues[i];
        const float to = targetValues[i];
        // min and max stop the step exactly on the target. The next frame then finds next equal to
        // from, and the rebuilding ends.
        const float next = from < to ? std::min(from + step, to) : std::max(from - step, to);
        if (next != from) {
            currentValues[i] = next;
            changed = true;
        }
    }
    if (changed)
        TryGenerate();
}

float RadarChart::GetRadius() const {
    const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    if (rect == nullptr)
        return 0.0f;
    const engine::Rect r = rect->GetRect();
    return std::min(r.width, r.height) * 0.5f;
}

void RadarChart::TryGenerate() {
    // A call on an inactive chart is dropped without loss, since OnEnable draws the stored values.
    if (!isInitialized || GetObject() == nullptr || !GetObject()->ActiveInHierarchy())
        return;
    const engine::RectTransform* rect = GetComponent<engine::RectTransform>();
    const engine::Rect r = rect != nullptr ? rect->GetRect() : engine::Rect{};
    // Measured from the rectangle's corner, so the chart sits in its middle wherever the origin
    // lies.
    const Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float radius = GetRadius();
    BuildBase(centre, radius);
    BuildLabels(radius);
    BuildFill(centre, radius);
    BuildBorder();
}

void RadarChart::BuildBase(Vector2 centre, float radius) {
    engine::UiMesh* base = baseRenderer.Get();
    if (base == nullptr)
        return;
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    const auto quad = [&](Vector2 a, Vector2 b, Vector2 c, Vector2 d) {  // Corners in order around.
        const int first = static_cast<int>(vertices.size());
        for (Vector2 v : {a, b, c, d})
            vertices.push_back(At(v));
        // Two triangles, a-b-c and c-d-a, share the diagonal; first offsets them past the vertices
        // already added.
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    };

    const int axes = std::max(axisCount, 0);
    const float halfAxis = axisWidth * 0.5f;
    for (int i = 0; i < axes; ++i) {
        const Vector2 direction = AxisDirection(i, axes);
        const Vector2 across = Perpendicular(direction) * halfAxis;
        const Vector2 tip = centre + direction * radius;
        quad(centre - across, centre + across, tip + across, tip - across);
    }

    if (drawGrid && gridRings > 0) {
        const int segments = std::clamp(gridSegments, MIN_GRID_SEGMENTS, MAX_GRID_SEGMENTS);
        // The minimum keeps a ring from collapsing to nothing when the line width is 0.
        const float halfLine = std::max(gridLineWidth * 0.5f, 0.01f);
        const float stepDegrees = 360.0f / static_cast<float>(segments);
        for (int ring = 1; ring <= gridRings; ++ring) {
            // With radius 100 and 4 rings the radii are 25, 50, 75 and 100. Half of the outermost
            // line therefore falls outside the radius.
            const float ringRadius = radius * static_cast<float>(ring) / static_cast<float>(gridRings);
            // A line wider than a small ring would give a negative inner radius and turn the band
            // inside out.
            const float inner = std::max(ringRadius - halfLine, 0.0f);
            const float outer = ringRadius + halfLine;
            const int first = static_cast<int>(vertices.size());
            for (int s = 0; s < segments; ++s) {
                const float angle = static_cast<float>(s) * stepDegrees * kDegrees;
                const Vector2 direction{std::cos(angle), std::sin(angle)};
                vertices.push_back(At(centre + direction * inner));
                vertices.push_back(At(centre + direction * outer));
            }
            for (int s = 0; s < segments; ++s) {
                const int in = first + 2 * s;
                // Vertices come in inner and outer pairs, two per segment. The modulo joins the
                // last pair to the first: with 64 segments, s = 63 leads back to pair 0.
                const int next = first + 2 * ((s + 1) % segments);
                indices.insert(indices.end(), {in, in + 1, next + 1, next + 1, next, in});
            }
        }
    }
    // Sized before the next line moves the vertices away.
    std::vector<Vector2> uvs = ZeroUvs(vertices.size());
    base->SetMesh(std::move(vertices), std::move(indices), std::move(uvs));
}

void RadarChart::BuildLabels(float radius) {
    engine::Object* root = labelsRoot.Get();
    if (root == nullptr || labelPrefab.IsEmpty())
        return;
    const int axes = std::max(axisCount, 0);
    std::vector<engine::Object*> labels;
    // Every live child of the root is taken as a label and may be retitled or destroyed, so
    // nothing else can be kept under it.
    for (engine::Object* child : root->Children()) {
        if (!child->IsDestroyed())
            labels.push_back(child);
    }
    // Only missing labels are created, which matters because this runs on each animated frame.
    while (static_cast<int>(labels.size()) < axes)
        labels.push_back(labelPrefab.Instantiate(root));
    while (static_cast<int>(labels.size()) > axes) {  // Last first, at once.
        engine::Destroy(labels.back());
        labels.pop_back();
    }
    for (int i = 0; i < axes; ++i) {
        engine::Object* label = labels[static_cast<std::size_t>(i)];
        const std::size_t entry = static_cast<std::size_t>(i);
        // The title is the translation if its key has one, else the fallback, else empty.
        std::string title = entry < axisTitlesFallback.size() ? axisTitlesFallback[entry] : "";
        if (entry < axisTitlesLeanKeys.size() && !axisTitlesLeanKeys[entry].empty()) {
            if (std::optional<std::string> translated =
                    platform::Localization::TryTranslate(axisTitlesLeanKeys[entry]))
                title = *translated;
        }
        const Vector2 direction = AxisDirection(i, axes);
        const Vector2 pivot{LabelPivot(direction.x), LabelPivot(direction.y)};
        if (auto* rect = label->GetComponent<engine::RectTransform>()) {
            rect->SetPivot(pivot);
            // With radius 100 and offset 18, axis 0 puts its label at (0, 118) from the label's
            // anchor.
            rect->SetAnchoredPosition(direction * (radius + labelOffset));
        }
        if (auto* text = label->GetComponentInChildren<engine::Text>(true)) {
            text->SetText(std::move(title));
            text->SetAlignment(AlignmentFor(pivot));
        }
    }
}

void RadarChart::BuildFill(Vector2 centre, float radius) {
    const int axes = std::max(axisCount, 0);
    // Filled before the check for a fill mesh, because the border needs the corners even when no
    // polygon is drawn.
    radarPoints.clear();
    for (int i = 0; i < axes; ++i) {
        const float value = static_cast<std::size_t>(i) < currentValues.size() ? currentValues[i] : 0.0f;
        radarPoints.push_back(centre + AxisDirection(i, axes) * (radius * value));
    }
    engine::UiMesh* fill = fillRenderer.Get();
    if (fill == nullptr)
        return;
    std::vector<Vector3> vertices{At(centre)};
    std::vector<int> indices;
    for (int i = 0; i < axes; ++i) {
        vertices.push_back(At(radarPoints[static_cast<std::size_t>(i)]));
        // Vertex 0 is the centre and corner i is vertex 1 + i. With 5 axes the last triangle is 0,
        // 5, 1, which closes the fan.
        indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % axes});
    }
    std::vector<Vector2> uvs = ZeroUvs(vertices.size());
    fill->SetMesh(std::move(vertices), std::move(indices), std::move(uvs));
}

void RadarChart::BuildBorder() {
    engine::UiMesh* border = borderRenderer.Get();
    if (border == nullptr)
        return;
    const int count = static_cast<int>(radarPoints.size());
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    const float half = borderWidth * 0.5f;
    for (int i = 0; i < count; ++i) {
        // Adding count first avoids a negative index: for i = 0 of 5 it gives 4, while -1 % 5 is
        // -1 in C++.
        const Vector2 previous = radarPoints[static_cast<std::size_t>((i - 1 + count) % count)];
        const Vector2 next = radarPoints[static_cast<std::size_t>((i + 1) % count)];
        const Vector2 delta = next - previous;
        const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        // The line between both neighbours serves as the corner's direction, so adjoining quads
        // share one edge there. Neighbours that coincide, as when all values are 0, give a zero
        // tangent and a band without width instead of a division by zero.
        const Vector2 tangent = length > 1e-5f ? delta * (1.0f / length) : Vector2{0.0f, 0.0f};
        const Vector2 offset = Perpendicular(tangent) * half;
        const Vector2 point = radarPoints[static_cast<std::size_t>(i)];
        vertices.push_back(At(point + offset));
        vertices.push_back(At(point - offset));
    }
    for (int i = 0; i < count; ++i) {
        const int a = 2 * i;
        const int b = 2 * ((i + 1) % count);
        indices.insert(indices.end(), {a, a + 1, b + 1, b + 1, b, a});
    }
    std::vector<Vector2> uvs = ZeroUvs(vertices.size());
    border->SetMesh(std::move(vertices), std::move(indices), std::move(uvs));
}
