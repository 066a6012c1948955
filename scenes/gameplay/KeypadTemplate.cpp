// The keypad template: nine digit keys and the notes, eraser, input-mode and hint keys, in one of four
// arrangements.
#include <array>
#include <string>

#include "board/Grid_Layout.h"
#include "board/Hint_Button.h"
#include "board/KeypadKeys.h"
#include "board/KeypadMgr.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Resources.h"
#include "engine/ui/UiBuilder.h"
#include "platform/Localization.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"

namespace gameplay_templates {

namespace {

namespace layout = gameplay_layout;
using engine::UiNode;
using engine::Vector2;
using L = platform::Localization;

// A key's place in the keypad's reference band (kKeypadWidth x kKeypadHeight), from its top left corner.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

// A box inside a key, in fractions of the key (origin bottom left, as anchors are).
struct Part {
    float x0, y0, x1, y1;
};

struct Arrangement {
    std::array<Box, 9> digits;
    std::array<Box, 4> tools;  // Notes, eraser, input mode, hint.
    int digitFontSize;
    Part usage;  // Where a digit key shows its count.
    int usageFontSize;
};

constexpr float kGap = 10.0f;
constexpr float kSmallGap = 6.0f;  // Between nine keys in one row, so each stays wide enough to tap.
constexpr float kInnerWidth = layout::kKeypadWidth - 2.0f * layout::kKeypadSideMargin;

// n keys of one width side by side from out[first] on, centred in the band's inner width.
template <std::size_t N>
constexpr void Row(std::array<Box, N>& out, std::size_t first, std::size_t n, float y, float h,
                   float keyWidth, float gap) {
    const float total = static_cast<float>(n) * keyWidth + static_cast<float>(n - 1) * gap;
    const float x0 = layout::kKeypadSideMargin + (kInnerWidth - total) / 2.0f;
    for (std::size_t i = 0; i < n; ++i)
        out[first + i] = {x0 + static_cast<float>(i) * (keyWidth + gap), y, keyWidth, h};
}

constexpr float Across(std::size_t n, float gap) {
    return (kInnerWidth - static_cast<float>(n - 1) * gap) / static_cast<float>(n);
}

constexpr Part kUsageBelow{0.0f, 0.02f, 1.0f, 0.2f};      // Under the digit, on a tall key.
constexpr Part kUsageCorner{0.62f, 0.04f, 0.98f, 0.34f};  // The lower right corner of a wide key.
constexpr Part kUsageSmall{0.55f, 0.70f, 0.98f, 0.98f};   // Small, over the digit's upper right.

// CLASSIC: a row of tool keys over one row of nine tall digit keys.
constexpr Arrangement Classic() {
    Arrangement a{};
    constexpr float toolH = 150.0f;
    constexpr float top = layout::kKeypadEdgeMargin;
    Row(a.tools, 0, 4, top, toolH, Across(4, 16.0f), 16.0f);
    const float digitsTop = top + toolH + 16.0f;
    Row(a.digits, 0, 9, digitsTop, layout::kKeypadHeight - layout::kKeypadEdgeMargin - digitsTop,
        Across(9, kSmallGap), kSmallGap);
    a.digitFontSize = 80;
    a.usage = kUsageBelow;
    a.usageFontSize = layout::kKeyUsageFontSize;
    return a;
}

// RETRO: a 3 x 3 digit pad (1 2 3 on top, as on a phone) beside a block of four tool keys.
constexpr Arrangement Retro() {
    Arrangement a{};
    constexpr float top = layout::kKeypadEdgeMargin;
    constexpr float h = (layout::kKeypadHeight - 2.0f * layout::kKeypadEdgeMargin - 2.0f * kGap) / 3.0f;
    constexpr float digitW = 200.0f;
    constexpr float x0 = layout::kKeypadSideMargin;
    for (std::size_t i = 0; i < 9; ++i)
        a.digits[i] = {x0 + static_cast<float>(i % 3) * (digitW + kGap),
                       top + static_cast<float>(i / 3) * (h + kGap), digitW, h};
    constexpr float toolsX = x0 + 3.0f * digitW + 2.0f * kGap + 2.0f * kGap;
    constexpr float toolW = (layout::kKeypadWidth - layout::kKeypadSideMargin - toolsX - kGap) / 2.0f;
    constexpr float toolH = (layout::kKeypadHeight - 2.0f * layout::kKeypadEdgeMargin - kGap) / 2.0f;
    for (std::size_t i = 0; i < 4; ++i)
        a.tools[i] = {toolsX + static_cast<float>(i % 2) * (toolW + kGap),
                      top + static_cast<float>(i / 2) * (toolH + kGap), toolW, toolH};
    a.digitFontSize = 80;
    a.usage = kUsageCorner;
    a.usageFontSize = layout::kKeyUsageFontSize;
    return a;
}

// LEGACY: a row of tool keys over two rows of digits, five and four.
constexpr Arrangement Legacy() {
    Arrangement a{};
    constexpr float top = layout::kKeypadEdgeMargin;
    constexpr float toolH = 120.0f;
    Row(a.tools, 0, 4, top, toolH, Across(4, 16.0f), 16.0f);
    constexpr float rowsTop = top + toolH + 14.0f;
    constexpr float rowH = (layout::kKeypadHeight - layout::kKeypadEdgeMargin - rowsTop - kGap) / 2.0f;
    constexpr float digitW = Across(5, kGap);
    Row(a.digits, 0, 5, rowsTop, rowH, digitW, kGap);
    Row(a.digits, 5, 4, rowsTop + rowH + kGap, rowH, digitW, kGap);
    a.digitFontSize = 72;
    a.usage = kUsageCorner;
    a.usageFontSize = layout::kKeyUsageFontSize;
    return a;
}

// PRO: one compact row of the nine digits, their counts small in a corner, over a row of tool keys; the
// block sits in the middle of the band.
constexpr Arrangement Pro() {
    Arrangement a{};
    constexpr float digitH = 160.0f;
    constexpr float toolH = 124.0f;
    constexpr float gap = 16.0f;
    constexpr float top = (layout::kKeypadHeight - digitH - gap - toolH) / 2.0f;
    Row(a.digits, 0, 9, top, digitH, Across(9, kSmallGap), kSmallGap);
    Row(a.tools, 0, 4, top + digitH + gap, toolH, Across(4, gap), gap);
    a.digitFontSize = 68;
    a.usage = kUsageSmall;
    a.usageFontSize = 22;
    return a;
}

// In KeypadMgr::KeypadID order.
constexpr std::array<Arrangement, 4> kArrangements = {Retro(), Legacy(), Classic(), Pro()};
static_assert(kArrangements.size() == static_cast<std::size_t>(KeypadMgr::KeypadID::PRO) + 1);

constexpr bool Tappable(const Arrangement& a) {
    for (const Box& b : a.digits) {
        if (b.w < layout::kMinKeySide || b.h < layout::kMinKeySide)
            return false;
    }
    for (const Box& b : a.tools) {
        if (b.w < layout::kMinKeySide || b.h < layout::kMinKeySide)
            return false;
    }
    return true;
}
static_assert(Tappable(Retro()) && Tappable(Legacy()) && Tappable(Classic()) && Tappable(Pro()));

// The box as anchors of the keypad, so the key follows the keypad's rectangle.
UiNode& Place(UiNode& node, const Box& b) {
    const Vector2 min{b.x / layout::kKeypadWidth, 1.0f - (b.y + b.h) / layout::kKeypadHeight};
    const Vector2 max{(b.x + b.w) / layout::kKeypadWidth, 1.0f - b.y / layout::kKeypadHeight};
    node.Rect()->SetPlacement(min, max, {0.0f, 0.0f}, {0.0f, 0.0f});
    return node;
}

UiNode& Place(UiNode& node, const Part& p) {
    node.Rect()->SetPlacement({p.x0, p.y0}, {p.x1, p.y1}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return node;
}

UiNode Key(UiNode& keypad, const std::string& name, const Box& box) {
    UiNode key = keypad.Child(name);
    Place(key, box).Image(layout::kKeySprite, layout::kKeyBackground).Sliced().Button();
    return key;
}

// A tool key: its icon above its label on a squarish key, beside it on a wide one. Returns the icon.
engine::Image* ToolKey(UiNode& key, const Box& box, const char* icon, const std::string& label) {
    const bool wide = box.w >= 1.5f * box.h;
    UiNode image = key.Child("Icon");
    Place(image, wide ? Part{0.05f, 0.22f, 0.32f, 0.78f} : Part{0.25f, 0.42f, 0.75f, 0.86f})
        .Image(icon, layout::kKeyIcon)
        .PreserveAspect()
        .NoRaycast();
    UiNode text = key.Child("Label");
    Place(text, wide ? Part{0.32f, 0.0f, 0.97f, 1.0f} : Part{0.0f, 0.08f, 1.0f, 0.40f})
        .Text(label, layout::kToolFontSize, layout::kKeyText)
        .NoRaycast();
    return image.Get<engine::Image>();
}

}  // namespace

engine::Object* BuildKeypad(engine::Object* parent, int layoutId, engine::Object* grid,
                            engine::Object* refillGemsPanel, bool demoMode) {
    const auto id = static_cast<KeypadMgr::KeypadID>(layoutId);
    const std::string name = "Keypad_" + std::string(KeypadMgr::KeypadIDName(id));
    const std::size_t index = static_cast<std::size_t>(layoutId);
    // A layout outside the four (a caller's slip) gets the classic arrangement rather than a read past the
    // table.
    const Arrangement& a =
        kArrangements[index < kArrangements.size() ? index
                                                   : static_cast<std::size_t>(KeypadMgr::KeypadID::CLASSIC)];
    UiNode keypad(parent, name);
    keypad.Top(layout::kKeypadTop, layout::kKeypadHeight);
    // Added last, once its keys exist; demo keypads do not listen to the board.
    std::vector<engine::Handle<engine::Object>> keys;

    for (int digit = 1; digit <= 9; ++digit) {
        UiNode key =
            Key(keypad, "Key" + std::to_string(digit), a.digits[static_cast<std::size_t>(digit - 1)]);
        key.Child("Digit")
            .Stretch()
            .Text(std::to_string(digit), a.digitFontSize, layout::kKeyText)
            .NoRaycast();
        UiNode usage = key.Child("Usage");
        Place(usage, a.usage).Text("", a.usageFontSize, layout::kKeyText).NoRaycast();
        auto* button = key.Add<Number_Button>();
        button->value = digit;
        button->numberUsageText = usage.Get<engine::Text>();
        if (!demoMode)
            key.Add<engine::KeyShortcut>()->SetKey(
                static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Digit1) + digit - 1));
        keys.emplace_back(key.Get());
    }

    UiNode notes = Key(keypad, "Notes", a.tools[0]);
    engine::Image* noteIcon = ToolKey(notes, a.tools[0], layout::kNotesOffIcon,
                                      L::Translate("Gameboard/Keypad/notesOff", "Notes off"));
    auto* noteButton = notes.Add<Note_Button>();
    noteButton->notes_text = notes.Get()->GetComponentInChildren<engine::Text>(true);
    noteButton->note_image = noteIcon;
    noteButton->on_image = engine::Resources::LoadSprite(layout::kNotesOnIcon);
    noteButton->off_image = engine::Resources::LoadSprite(layout::kNotesOffIcon);
    noteButton->note_color = layout::kKeyTextNotes;
    keys.emplace_back(notes.Get());

    UiNode eraser = Key(keypad, "Eraser", a.tools[1]);
    ToolKey(eraser, a.tools[1], layout::kEraserIcon, L::Translate("Gameboard/Keypad/eraser", "Erase"));
    eraser.Add<Rubber_Button>();
    if (!demoMode)
        eraser.Add<engine::KeyShortcut>()->SetKey(engine::KeyCode::Delete);
    keys.emplace_back(eraser.Get());

    UiNode mode = Key(keypad, "InputMode", a.tools[2]);
    engine::Image* modeIcon = ToolKey(mode, a.tools[2], layout::kCellFirstIcon,
                                      L::Translate("Gameboard/Keypad/cellSelection", "Cell Sel."));
    auto* modeButton = mode.Add<InputMode_Button>();
    modeButton->textModeName = mode.Get()->GetComponentInChildren<engine::Text>(true);
    modeButton->imageModeIcon = modeIcon;
    modeButton->image_cell_selection = engine::Resources::LoadSprite(layout::kCellFirstIcon);
    modeButton->image_number_selection = engine::Resources::LoadSprite(layout::kNumberFirstIcon);
    keys.emplace_back(mode.Get());

    UiNode hint = Key(keypad, "Hint", a.tools[3]);
    engine::Image* hintIcon =
        ToolKey(hint, a.tools[3], layout::kHintIcon, L::Translate("Gameboard/Keypad/hint", "Hint"));
    UiNode state = hint.Child("State");
    Place(state, Part{0.55f, 0.70f, 0.97f, 0.97f})
        .Text("", layout::kKeyUsageFontSize, layout::kKeyFreeAccent)
        .NoRaycast();
    UiNode gem = hint.Child("Gem");
    Place(gem, Part{0.03f, 0.72f, 0.2f, 0.96f})
        .Image(layout::kGemsIcon, layout::kKeyIcon)
        .PreserveAspect()
        .NoRaycast();
    UiNode progress = hint.Child("FreeProgress");
    Place(progress, Part{0.1f, 0.03f, 0.9f, 0.08f})
        .Image(layout::kKeyFreeAccent)
        .Filled(engine::Image::FillMethod::Horizontal, 0.0f)
        .NoRaycast();
    auto* hintButton = hint.Add<Hint_Button>();
    hintButton->hintLabelText = hint.Get()->FindChild("Label")->GetComponent<engine::Text>();
    hintButton->mainIconGraphic = hintIcon;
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
