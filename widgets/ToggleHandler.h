// An on/off switch that blends its colour and slides its lever to the other side. It shows the stored
// state of its preference; whoever owns the preference writes the new state. Holds UI state only.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class ToggleHandler : public engine::Component {
  public:
    std::string prefKeyName;  // Required.
    bool defaultValue = false;
    engine::Color backgroundColorOn = engine::Color::White();
    engine::Color backgroundColorOff = engine::Color::White();
    float leverOffset = 0.0f;
    float speed = 1.0f;

    void DoSwitching();  // Bound to the switch's control.

    bool IsOn() const { return isOn; }
    bool IsSwitching() const { return isSwitching; }
    float OnPosX() const { return onPosX; }
    float OffPosX() const { return offPosX; }
    float Progress() const { return t; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void ShowState();

    engine::Handle<engine::Image> toggleImage;
    engine::Handle<engine::RectTransform> leverRect;
    float handleSize = 0.0f;
    float onPosX = 0.0f;
    float offPosX = 0.0f;
    bool isOn = false;
    bool isSwitching = false;
    float t = 0.0f;  // This switch's own progress, so two switches never share one.
};
