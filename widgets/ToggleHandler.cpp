// The sliding switch.
#include "widgets/ToggleHandler.h"

#include <algorithm>
#include <stdexcept>

#include "core/TavrinPrefs.h"
#include "engine/Time.h"

// Runs a switch between two mirrored lever positions. Awake needs a preference key and throws
// without one; it then works out the positions and reads the stored state, which Start shows
// without animation. DoSwitching only raises a flag, and Update does the blending and flips isOn
// at the end. The preference is read here but not written.
void ToggleHandler::Awake() {
    if (prefKeyName.empty())
        throw std::invalid_argument("Player Pref Name Undefined!");
    toggleImage = GetComponent<engine::Image>();
    if (engine::Object* first = GetObject()->Child(0))
        leverRect = first->GetComponent<engine::RectTransform>();
    auto* own = GetComponent<engine::RectTransform>();
    handleSize = leverRect ? leverRect->Width() : 0.0f;
    const float width = own != nullptr ? own->Width() : 0.0f;
    // Half the width less half the lever and the offset: width 100, lever 40 and offset 5 give 25,
    // so off is at -25.
    onPosX = width / 2.0f - handleSize / 2.0f - leverOffset;
    offPosX = -onPosX;
    isOn = TavrinPrefs::GetBool(prefKeyName, defaultValue);
}

void ToggleHandler::Start() {
    ShowState();
}

void ToggleHandler::ShowState() {
    if (engine::Image* image = toggleImage.Get())
        image->SetColor(isOn ? backgroundColorOn : backgroundColorOff);
    if (engine::RectTransform* lever = leverRect.Get()) {
        engine::Vector2 p = lever->AnchoredPosition();
        lever->SetAnchoredPosition({isOn ? onPosX : offPosX, p.y});
    }
}

void ToggleHandler::DoSwitching() {
    isSwitching = true;
}

void ToggleHandler::Update() {
    if (!isSwitching)
        return;
    // isOn keeps the old state during the whole move, so both ends stay fixed until it flips.
    const engine::Color fromColor = isOn ? backgroundColorOn : backgroundColorOff;
    const engine::Color toColor = isOn ? backgroundColorOff : backgroundColorOn;
    const float fromX = isOn ? onPosX : offPosX;
    const float toX = isOn ? offPosX : onPosX;

    t += speed * engine::Time::DeltaTime();
    if (engine::Image* image = toggleImage.Get())
        image->SetColor(engine::Color::LerpUnclamped(fromColor, toColor, std::clamp(t, 0.0f, 1.0f)));
    t += speed * engine::Time::DeltaTime();
    if (engine::RectTransform* lever = leverRect.Get()) {
        // Progress can pass 1 on the last step; the clamp stops the lever exactly at toX.
        const float k = std::clamp(t, 0.0f, 1.0f);
        lever->SetAnchoredPosition({fromX + (toX - fromX) * k, lever->AnchoredPosition().y});
    }
    if (t > 1.0f) {
        t = 0.0f;
        isSwitching = false;
        isOn = !isOn;
    }
}
