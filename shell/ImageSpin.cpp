// The spinning wheel's configuration, spin sequence and instant placements.
#include "shell/ImageSpin.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "challenges/FortuneSpinWheelData.h"
#include "core/Tavrin.h"
#include "engine/Time.h"
#include "platform/Random.h"

// Turns a wheel image to a slice its owner chose. LoadConfiguration runs here, and again on demand
// until it succeeds, to fix the slice count and the degrees per slice. StartSpin works out the
// turn from the current angle and hands it to Spin, a routine that moves the image frame by frame
// between the start and end events. The two SetInitialOffset methods place the wheel without
// events.
void ImageSpin::Awake() {
    LoadConfiguration();
}

void ImageSpin::LoadConfiguration() {
    try {
        int slices = totalSlices;
        if (const auto* data = GetComponent<FortuneSpinWheelData>())
            slices = data->GetRewardCount();
        // Tested on a local copy, so a bad count never reaches the division and the fields keep
        // their old values.
        if (slices < 1)
            throw std::invalid_argument("ImageSpin: the wheel needs at least one slice, got " +
                                        std::to_string(slices));
        totalSlices = slices;
        angleBySlice = 360.0f / static_cast<float>(totalSlices);
        configurationLoaded = true;
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
    }
}

void ImageSpin::EnsureConfiguration() {
    if (!configurationLoaded)
        LoadConfiguration();
}

float ImageSpin::CurrentAngle() const {
    const engine::RectTransform* rect = image.Get();
    return rect != nullptr ? rect->LocalRotationZ() : 0.0f;
}

void ImageSpin::SetAngle(float degrees) {
    if (engine::RectTransform* rect = image.Get())
        rect->SetLocalRotationZ(degrees);
}

void ImageSpin::StartSpin(int selectedRewardIndex) {
    if (isSpinning)
        return;
    EnsureConfiguration();  // On a failed load the wheel spins with the slices it had.
    const float z0 = CurrentAngle();
    // 360 - z0 undoes the current angle and 1440 adds four turns. With 72-degree slices, index 2
    // and z0 = 90, the turn is 144 + 270 + 1440 = 1854; the wheel ends at 1944, which is 144
    // modulo 360.
    rotationAmount = angleBySlice * static_cast<float>(selectedRewardIndex) + (360.0f - z0 + 1440.0f);
    StartRoutine(Spin(z0, rotationAmount));
}

engine::Routine ImageSpin::Spin(float startAngle, float turn) {
    isSpinning = true;
    OnSpinStarted.Raise();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::DeltaTime();
        const float left = 1.0f - elapsed / duration;
        // Halfway through, left is 0.5 and p is 1 - 0.125 = 0.875. The clamp holds p at 1 when the
        // last frame runs past the duration.
        const float p = std::clamp(1.0f - left * left * left, 0.0f, 1.0f);
        SetAngle(startAngle + turn * p);
        co_await engine::NextFrame();
    }
    // Sets the exact end angle, also when a duration of 0 skips the loop.
    SetAngle(startAngle + turn);
    // Cleared before the event, so a listener may start the next spin at once.
    isSpinning = false;
    OnSpinEnded.Raise();
}

void ImageSpin::SetInitialOffset_Slice(int selectedSlice) {
    EnsureConfiguration();
    SetAngle(initialOffsetZ + angleBySlice * static_cast<float>(selectedSlice));
}

void ImageSpin::SetInitialOffset_Random() {
    SetAngle(static_cast<float>(platform::Random::Range(1, 360)));
}
