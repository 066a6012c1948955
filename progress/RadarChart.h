// A radar chart: grid rings, one axis per value, the filled value polygon with its outline and a label
// outside each axis, drawn into triangle meshes; the values glide toward each new target. UI state only.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/ui/Color.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/Vector2.h"

class RadarChart : public engine::Component {
  public:
    static constexpr int MIN_GRID_SEGMENTS = 12;
    static constexpr int MAX_GRID_SEGMENTS = 256;

    // Set in the scene. The base mesh is the one on the chart's own object (added when it has none).
    engine::Handle<engine::UiMesh> baseRenderer;
    std::string baseMaterial;
    int axisCount = 5;
    float animationSpeed = 2.5f;  // Value units per second.
    engine::Color baseColor = engine::Color::White();
    bool drawGrid = true;
    int gridRings = 4;
    int gridSegments = 64;  // Per ring; drawn clamped to 12..256.
    float gridLineWidth = 2.5f;
    float axisWidth = 2.0f;
    engine::Handle<engine::UiMesh> fillRenderer;  // Optional: no polygon without it.
    std::string fillMaterial;
    engine::Color fillColor{1.0f, 1.0f, 0.0f, 0.35f};
    engine::Handle<engine::UiMesh> borderRenderer;  // Optional: no outline without it.
    std::string borderMaterial;
    float borderWidth = 6.0f;
    engine::Color borderColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Handle<engine::Object> labelsRoot;  // Optional: no labels without it or the template.
    engine::Template labelPrefab;               // A text.
    float labelOffset = 18.0f;                  // Beyond the radius.
    std::vector<std::string> axisTitlesFallback{"Precision", "Speed", "Focus", "Intensity", "Consistency"};
    std::vector<std::string>
        axisTitlesLeanKeys;  // Localisation keys by axis; empty entries use the fallback.

    // The values, one per axis, each clamped to 0..1; any other count is logged and changes nothing.
    void SetTargetValues(std::span<const float> values);
    // Rebuilds every mesh and the labels from the current values, while the chart is active in the scene.
    void TryGenerate();
    float GetRadius() const;  // Half the smaller side of the chart's rectangle.

    const std::vector<float>& TargetValues() const { return targetValues; }
    const std::vector<float>& CurrentValues() const { return currentValues; }
    const std::vector<engine::Vector2>& RadarPoints() const { return radarPoints; }
    bool IsInitialized() const { return isInitialized; }
    bool HasData() const { return hasData; }
    // The direction of axis i of n: axis 0 points up, the others follow clockwise.
    static engine::Vector2 AxisDirection(int axis, int count);

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    void Initialize();
    void BuildBase(engine::Vector2 centre, float radius);
    void BuildLabels(float radius);
    void BuildFill(engine::Vector2 centre, float radius);
    void BuildBorder();

    std::vector<float> targetValues;
    std::vector<float> currentValues;
    std::vector<engine::Vector2> radarPoints;
    bool isInitialized = false;
    bool hasData = false;
};
