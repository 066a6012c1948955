// The spinning wheel: turns a wheel image so that it comes to rest on a slice its owner chose, with at
// least four full turns and a cubic ease-out. Knows nothing of rewards; owners hear the start and the end
// through the static events, shared by every wheel. Holds UI state only (nothing is saved).
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/RectTransform.h"

class ImageSpin : public engine::Component {
  public:
    using SpinStarted = std::function<void()>;
    using SpinEnded = std::function<void()>;

    // Every subscribed owner hears every wheel: owners add while their panel is enabled, remove when not.
    static inline engine::Event<> OnSpinStarted{"ImageSpin.OnSpinStarted"};
    static inline engine::Event<> OnSpinEnded{"ImageSpin.OnSpinEnded"};

    // Spins to the slice; ignored while a spin runs. Rests at selectedRewardIndex x angleBySlice degrees
    // (modulo 360), without initialOffsetZ.
    void StartSpin(int selectedRewardIndex);
    // Turns the wheel at once to initialOffsetZ + angleBySlice x selectedSlice degrees.
    void SetInitialOffset_Slice(int selectedSlice);
    // Turns the wheel at once to a random whole angle from 1 to 359 degrees.
    void SetInitialOffset_Random();

    bool IsSpinning() const { return isSpinning; }
    bool IsConfigurationLoaded() const { return configurationLoaded; }
    float CurrentAngle() const;  // Degrees, 0 to 360; 0 without an image.

    // Set in the scene.
    engine::Handle<engine::RectTransform> image;  // Rotates about its own axis perpendicular to the screen.
    float initialOffsetZ = 0.0f;                  // Resting angle of slice 0 for SetInitialOffset_Slice.
    float rotationAmount = 1440.0f;               // The turn of the next spin; recomputed by StartSpin.
    float duration = 5.0f;                        // Seconds.
    int totalSlices = 5;
    float angleBySlice = 72.0f;

  protected:
    void Awake() override;

  private:
    // Takes the slice count from the fortune wheel's data on the same object, when there is one. A count
    // below 1 is reported and leaves the configuration not loaded and the slices as they were.
    void LoadConfiguration();
    void EnsureConfiguration();
    void SetAngle(float degrees);
    engine::Routine Spin(float startAngle, float turn);

    bool configurationLoaded = false;
    bool isSpinning = false;
};
