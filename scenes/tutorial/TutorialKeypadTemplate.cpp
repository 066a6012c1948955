// The tutorial's keypad: a row of nine digit buttons and the eraser, which the tutorial keeps disabled.
#include <string>

#include "platform/Localization.h"
#include "scenes/tutorial/TutorialTemplates.h"
#include "shell/TutorialKeypadButton.h"

namespace scenes {

// Lays a digit row and an eraser under the same parent, both centred horizontally and measured
// down from its top edge, and returns pointers to them. Each digit button carries its number in a
// TutorialKeypadButton, while the eraser has none and is reached through eraseButton. The eraser's
// enabled state is not touched here.
TutorialKeypadParts BuildTutorialKeypad(engine::UiNode& parent) {
    namespace layout = tutorial_layout;
    TutorialKeypadParts parts;
    engine::UiNode keypad = parent.Child("Keypad");
    // Nine digits have eight gaps between them: with a width of 100 and a spacing of 10 the row is
    // 980 wide, and digit 9 starts at 880 and ends flush with the row's right edge.
    const float rowWidth = 9.0f * layout::kDigitWidth + 8.0f * layout::kDigitSpacing;
    keypad.Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        .At(0, -layout::kKeypadTop)
        .Size(rowWidth, layout::kDigitHeight);
    for (int digit = 1; digit <= 9; ++digit) {
        engine::UiNode button = keypad.Child("Digit" + std::to_string(digit));
        button.Anchor({0.0f, 1.0f})
            .Pivot({0.0f, 1.0f})
            .At(static_cast<float>(digit - 1) * (layout::kDigitWidth + layout::kDigitSpacing), 0)
            .Size(layout::kDigitWidth, layout::kDigitHeight)
            .Image(layout::kDigitColour)
            .Button();
        button.Add<TutorialKeypadButton>()->Value = digit;
        button.Child("Label")
            .Stretch()
            .Text(std::to_string(digit), layout::kDigitFontSize, layout::kDigitText)
            .NoRaycast();
    }
    parts.keypadRoot = keypad.Get();

    // A child of parent, not of the keypad, so hiding keypadRoot does not hide the eraser.
    engine::UiNode eraser = parent.Child("EraseButton");
    eraser.Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        .At(0, -layout::kEraserTop)
        .Size(layout::kEraserWidth, layout::kEraserHeight)
        .Image(layout::kDigitColour)
        .Button();
    eraser.Child("Label")
        .Stretch()
        .Text(platform::Localization::Translate("Tutorial/erase", "Erase"), theme::kFontBody,
              layout::kDigitText)
        .NoRaycast();
    parts.eraseButton = eraser.Get<engine::Button>();
    return parts;
}

}  // namespace scenes
