// The time left until the next server-zone day as a text that ticks down each frame and is rewritten once
// a second; it re-reads the time whenever the server clock is set. Holds UI state only.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"

class NextDayCountdown : public engine::Component {
  public:
    // Re-reads the time left and writes it at once.
    void StartCountdown();

    std::int64_t CurrentMillis() const { return currentMillis; }

    engine::Handle<engine::Text> countdownText;  // Set in the scene; else the first text among the children.

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void WriteText();
    engine::Text* TargetText();

    float elapsedTime = 0.0f;        // Seconds since the text was last written.
    std::int64_t currentMillis = 0;  // Left until the next server-zone day.
};
