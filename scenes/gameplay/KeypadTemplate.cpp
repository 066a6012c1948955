// The keypad template: nine digit keys and the notes, eraser, input-mode and hint keys.
#include <string>

#include "board/Grid_Layout.h"
#include "board/Hint_Button.h"
#include "board/KeypadKeys.h"
#include "board/KeypadMgr.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"

namespace gameplay_templates {

namespace {

namespace layout = gameplay_layout;
using engine::UiNode;

UiNode ToolKey(UiNode& keypad, const char* name, int slot, const char* label) {
    UiNode key = keypad.Child(name);
    key.Anchor({0.5f, 0.0f})
        .At((static_cast<float>(slot) - 1.5f) * layout::kToolKeyStep, layout::kToolKeyHeight / 2.0f + 10.0f)
        .Size(layout::kToolKeyWidth, layout::kToolKeyHeight)
        .Image(layout::kKeyBackground)
        .Button();
    key.Child("Label").Stretch().Text(label, layout::kToolFontSize, layout::kKeyText).NoRaycast();
    return key;
}

}  // namespace

engine::Object* BuildKeypad(engine::Object* parent, int layoutId, engine::Object* grid,
                            engine::Object* refillGemsPanel, bool demoMode) {
    const std::string name =
        "Keypad_" + std::string(KeypadMgr::KeypadIDName(static_cast<KeypadMgr::KeypadID>(layoutId)));
    UiNode keypad(parent, name);
    keypad.Top(layout::kKeypadTop, layout::kKeypadHeight);
    // Added last, once its keys exist; demo keypads do not listen to the board.
    std::vector<engine::Handle<engine::Object>> keys;

    for (int digit = 1; digit <= 9; ++digit) {
        UiNode key = keypad.Child("Key" + std::to_string(digit));
        key.Anchor({0.5f, 1.0f})
            .At((static_cast<float>(digit) - 5.0f) * layout::kDigitKeyStep,
                -layout::kDigitKeyHeight / 2.0f - 10.0f)
            .Size(layout::kDigitKeyWidth, layout::kDigitKeyHeight)
            .Image(layout::kKeyBackground)
            .Button();
        key.Child("Digit")
            .Stretch()
            .Text(std::to_string(digit), layout::kKeyDigitFontSize, layout::kKeyText)
            .NoRaycast();
        UiNode usage = key.Child("Usage");
        usage.Bottom(4.0f, 36.0f).Text("", layout::kKeyUsageFontSize, layout::kKeyText).NoRaycast();
        auto* button = key.Add<Number_Button>();
        button->value = digit;
        button->numberUsageText = usage.Get<engine::Text>();
        if (!demoMode)
            key.Add<engine::KeyShortcut>()->SetKey(
                static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit1) + digit - 1));
        keys.emplace_back(key.Get());
    }

    UiNode notes = ToolKey(keypad, "Notes", 0, "Notes off");
    auto* noteButton = notes.Add<Note_Button>();
    noteButton->notes_text = notes.Get()->GetComponentInChildren<engine::Text>(true);
    noteButton->note_color = layout::kKeyTextNotes;
    keys.emplace_back(notes.Get());

    UiNode eraser = ToolKey(keypad, "Eraser", 1, "Erase");
    eraser.Add<Rubber_Button>();
    if (!demoMode)
        eraser.Add<engine::KeyShortcut>()->SetKey(engine::KeyCode::Delete);
    keys.emplace_back(eraser.Get());

    UiNode mode = ToolKey(keypad, "InputMode", 2, "Cell Sel.");
    auto* modeButton = mode.Add<InputMode_Button>();
    modeButton->textModeName = mode.Get()->GetComponentInChildren<engine::Text>(true);
    keys.emplace_back(mode.Get());

    UiNode hint = ToolKey(keypad, "Hint", 3, "Hint");
    UiNode state = hint.Child("State");
    state.Anchor({1.0f, 1.0f})
        .At(-50.0f, -30.0f)
        .Size(100.0f, 50.0f)
        .Text("", layout::kKeyUsageFontSize, layout::kKeyFreeAccent)
        .NoRaycast();
    UiNode gem = hint.Child("Gem");
    gem.Anchor({0.0f, 1.0f}).At(36.0f, -30.0f).Size(40.0f, 40.0f).Image(layout::kKeyIcon).NoRaycast();
    UiNode progress = hint.Child("FreeProgress");
    progress.Bottom(8.0f, 10.0f)
        .Image(layout::kKeyFreeAccent)
        .Filled(engine::Image::FillMethod::Horizontal, 0.0f)
        .NoRaycast();
    auto* hintButton = hint.Add<Hint_Button>();
    hintButton->hintLabelText = hint.Get()->GetComponentInChildren<engine::Text>(true);
    hintButton->stateText = state.Get<engine::Text>();
    hintButton->currencyIcon = gem.Get();
    hintButton->currencyIconGraphic = gem.Get<engine::Image>();
    hintButton->freeProgressIconImage = progress.Get<engine::Image>();
    hintButton->refillGemsPanel = refillGemsPanel;
    keys.emplace_back(hint.Get());

    keypad.With<KeypadMgr>([&](KeypadMgr& mgr) {
        mgr.demoMode = demoMode;
        mgr.gridLayout = grid != nullptr ? grid->GetComponent<Grid_Layout>() : nullptr;
        mgr.keypadKeys = keys;
    });
    return keypad.Get();
}

}  // namespace gameplay_templates
