// The keypad's digit keys, notes toggle, eraser and input-mode switch.
#include "board/KeypadKeys.h"

#include <fmt/format.h>

#include "board/BoardOptionsMgr.h"
#include "board/Game_Events.h"
#include "board/ThemeMgr.h"
#include "core/GameData.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "platform/Localization.h"

namespace {

// Turns key presses into board events or a stored active number, and repaints the keys when mode,
// notes or theme change. In cell-first mode a press goes out through Game_Events; in number-first
// mode it only sets InputModeMgr's active number, where 0 stands for the eraser. The change event
// that follows makes the digit keys and the eraser recolour themselves, so no key has to know its
// neighbours. Notes mode travels the same way through On_Note_Active, with GameData holding the
// value that keys read on enabling. Handlers are added in OnEnable and must be removed in
// OnDisable, since they capture the key.
void Play(SFX_Manager::AudioClip clip) {
    if (SFX_Manager* sfx = SFX_Manager::Instance())
        sfx->PlayAudio(clip);
}

}  // namespace

// --- Number_Button ---

engine::Text* Number_Button::NumberText() const {
    // The usage counter is told apart by pointer, and the first other text counts as the digit
    // label. With no counter set the first text found is taken, so the order of the texts matters
    // on such a key.
    for (engine::Text* text : GetObject()->GetComponentsInChildren<engine::Text>(true)) {
        if (text != numberUsageText.Get())
            return text;
    }
    // Null when the key has no text besides the counter; OnEnable then writes no digit.
    return nullptr;
}

void Number_Button::OnEnable() {
    // The event's own mode and number are ignored. RefreshVisualState reads both from
    // InputModeMgr, so the manager has to hold the new values before it raises the event.
    Game_Events::On_Input_Mode_Change.Add([this](InputModeMgr::Mode, int) { RefreshVisualState(); }, this);
    Game_Events::On_Note_Active.Add(
        [this](bool active) {
            notesActive = active;
            RefreshVisualState();
        },
        this);
    // The label is written from value, so the digit shown and the digit sent on a press cannot
    // differ.
    if (engine::Text* text = NumberText())
        text->SetText(std::to_string(value));
    // Option and notes mode are read afresh because changes made while the key was disabled did
    // not reach it.
    showNumberUsage = BoardOptionsMgr::GetNumberUsage();
    notesActive = GameData::Instance().IsNotesActive();
    SetNumberUsage(showNumberUsage);
    RefreshVisualState();
}

// Takes the global theme only if none was loaded before, so a theme already handed over by
// KeypadMgr is kept.
void Number_Button::Start() {
    if (!localTheme && ThemeMgr::HasActiveTheme())
        LoadTheme(ThemeMgr::activeTheme);
}

void Number_Button::OnDisable() {
    Game_Events::On_Input_Mode_Change.RemoveOwner(this);
    Game_Events::On_Note_Active.RemoveOwner(this);
}

void Number_Button::LoadTheme(const Theme& theme) {
    localTheme = theme;
    RefreshVisualState();
}

// The count is kept even while the counter is hidden, because it also decides whether the key is
// dimmed and whether Press accepts the digit.
void Number_Button::UpdateNumberUsage(int n) {
    currentUsage = n;
    RefreshVisualState();
    if (showNumberUsage) {
        if (engine::Text* usage = numberUsageText.Get())
            usage->SetText(fmt::format("({0})", n));
    }
}

// Switching on rewrites the text, since UpdateNumberUsage leaves it untouched while the counter is
// off and it may show an old count.
void Number_Button::SetNumberUsage(bool on) {
    showNumberUsage = on;
    if (engine::Text* usage = numberUsageText.Get()) {
        usage->GetObject()->SetActive(on);
        if (on)
            usage->SetText(fmt::format("({0})", currentUsage));
    }
}

void Number_Button::RefreshVisualState() {
    // Without a theme there is nothing to paint with; LoadTheme calls this again once one arrives.
    if (!localTheme)
        return;
    const Theme& t = *localTheme;
    const InputModeMgr& input = InputModeMgr::GetInstance();
    engine::Color background = t.keypadBackgroundColor;
    engine::Color text = t.keypadTextColor;
    // Selection wins over notes. With 5 active in number-first mode and notes on, key 5 takes the
    // selected colours and the other digits take the notes colours.
    if (!input.IsInCellSelectionMode() && input.GetActiveNumber() == value) {
        background = t.keypadBackgroundColorSelected;
        text = t.keypadTextColorSelected;
    } else if (notesActive) {
        background = t.keypadBackgroundColorNotes;
        text = t.keypadTextColorNotes;
    }
    // From the ninth use on the digit is shown as used up. Opaque theme colours end at alpha 0.5
    // for the background and 0.25 for the text. The subtraction starts from the theme's colours on
    // every call, so repeated refreshes do not fade the key further.
    if (currentUsage > 8) {
        background = background.WithAlpha(background.a - 0.5f);
        text = text.WithAlpha(text.a - 0.75f);
    }
    // Kept in fields so the getters can report the colours even when the key has no image of its
    // own.
    currentBackgroundColor = background;
    currentTextColor = text;
    if (auto* own = GetObject()->GetComponent<engine::Image>())
        own->SetColor(background);
    // Every digit entered recolours all nine keys: the labels are visited in place, no lists made.
    GetObject()->VisitSubtree(
        [&](engine::Object& o) {
            o.ForEachComponent<engine::Text>([&](engine::Text& label) { label.SetColor(text); });
        },
        true);
}

void Number_Button::OnPointerClick(const engine::PointerEventData& /*data*/) {
    Press();
}

// In cell-first mode the digit goes straight to the board; in number-first mode it only becomes
// the active number, and InputModeMgr's event repaints the keys.
void Number_Button::Press() {
    InputModeMgr& input = InputModeMgr::GetInstance();
    // The log text is built only in test mode, which spares normal presses the formatting.
    if (Tavrin::TEST_MODE) {
        Tavrin::LogD(
            PerformanceLogTag,
            fmt::format("t:{0:.3f} frame:{1} stage:keypad_click value:{2} usage:{3} cell_selection:{4}",
                        engine::Time::RealtimeSinceStartup(), engine::Time::FrameCount(), value, currentUsage,
                        input.IsInCellSelectionMode()));
    }
    Play(SFX_Manager::AudioClip::CLICK);
    // A digit with nine uses is neither entered nor made active, in both modes. The click has
    // already played, so the press is still heard.
    if (currentUsage > 8)
        return;
    if (input.IsInCellSelectionMode())
        Game_Events::Update_Cell_Number_Method(value);
    else
        input.SetActiveNumber(value);
}

// --- Note_Button ---

void Note_Button::OnEnable() {
    Game_Events::On_Note_Active.Add([this](bool v) { On_Note_Active(v); }, this);
    // A theme received through LoadTheme takes precedence over the global one.
    if (!activeTheme && ThemeMgr::HasActiveTheme())
        activeTheme = ThemeMgr::activeTheme;
    active = GameData::Instance().IsNotesActive();
    ApplyVisualState();
    // Passes the stored notes state on to the other listeners. This key's own handler also runs,
    // finds the value equal to active and returns.
    Game_Events::On_Note_Active_Method(active);
}

void Note_Button::OnDisable() {
    Game_Events::On_Note_Active.RemoveOwner(this);
}

void Note_Button::LoadTheme(const Theme& theme) {
    activeTheme = theme;
    ApplyVisualState();
}

void Note_Button::OnPointerClick(const engine::PointerEventData& /*data*/) {
    Press();
}

// The order matters: active flips first so that the event's echo to this key is ignored, and
// GameData is written before the event so that a listener reading it there sees the new state.
void Note_Button::Press() {
    Play(SFX_Manager::AudioClip::CLICK);
    active = !active;
    ApplyVisualState();
    GameData::Instance().SetNotesActive(active);
    Game_Events::On_Note_Active_Method(active);
}

// Follows a change announced elsewhere. It only updates the display and neither writes GameData
// nor raises the event again, which would loop.
void Note_Button::On_Note_Active(bool value) {
    if (value == active)
        return;
    active = value;
    ApplyVisualState();
}

// Image, label and icon are checked one by one, so a key lacking one still updates the rest.
// Without a theme the background and label keep their colours, but sprite and wording still
// change.
void Note_Button::ApplyVisualState() {
    const engine::Color white = engine::Color::White();
    auto* own = GetObject()->GetComponent<engine::Image>();
    engine::Text* label = notes_text.Get();
    engine::Image* icon = note_image.Get();
    if (active) {
        if (own != nullptr && activeTheme)
            own->SetColor(activeTheme->keypadBackgroundColorNotes);
        if (label != nullptr && activeTheme)
            label->SetColor(activeTheme->keypadTextColorNotes);
        if (icon != nullptr) {
            icon->SetSprite(on_image);
            // The icon's colour for notes on comes from the scene, not from the theme.
            icon->SetColor(note_color);
        }
    } else {
        if (own != nullptr && activeTheme)
            own->SetColor(activeTheme->keypadBackgroundColor);
        if (label != nullptr && activeTheme)
            label->SetColor(activeTheme->keypadTextColor);
        if (icon != nullptr) {
            icon->SetSprite(off_image);
            icon->SetColor(activeTheme ? activeTheme->keypadIconColor : white);
        }
    }
    if (label != nullptr)
        label->SetText(active ? platform::Localization::Translate("Gameboard/Keypad/notesOn", "Notes on")
                              : platform::Localization::Translate("Gameboard/Keypad/notesOff", "Notes off"));
}

// --- Rubber_Button ---

void Rubber_Button::OnEnable() {
    Game_Events::On_Input_Mode_Change.Add([this](InputModeMgr::Mode, int) { RefreshVisualState(); }, this);
    Game_Events::On_Note_Active.Add(
        [this](bool active) {
            notesActive = active;
            RefreshVisualState();
        },
        this);
    // Notes mode may have changed while the eraser was disabled, so it is read again before
    // painting.
    notesActive = GameData::Instance().IsNotesActive();
    RefreshVisualState();
}

void Rubber_Button::OnDisable() {
    Game_Events::On_Input_Mode_Change.RemoveOwner(this);
    Game_Events::On_Note_Active.RemoveOwner(this);
}

void Rubber_Button::LoadTheme(const Theme& theme) {
    activeTheme = theme;
    RefreshVisualState();
}

void Rubber_Button::OnPointerClick(const engine::PointerEventData& /*data*/) {
    Press();
}

// In cell-first mode this erases at once; in number-first mode it makes 0 the active number.
// Unlike a digit key, it has no usage limit.
void Rubber_Button::Press() {
    InputModeMgr& input = InputModeMgr::GetInstance();
    if (input.IsInCellSelectionMode()) {
        Play(SFX_Manager::AudioClip::ERASER);
        Game_Events::On_Clear_Number_Method();
    } else {
        Play(SFX_Manager::AudioClip::CLICK);
        input.SetActiveNumber(0);
    }
}

// Read back from the image, so it reports what is painted now; a key without an image gives the
// clear colour.
engine::Color Rubber_Button::CurrentBackgroundColor() const {
    auto* own = GetObject()->GetComponent<engine::Image>();
    return own != nullptr ? own->GetColor() : engine::Color::Clear();
}

void Rubber_Button::RefreshVisualState() {
    // Falls back to the global theme until LoadTheme is called, which lets OnEnable paint the key
    // early. The fallback is not stored, so a later call sees the global theme of that moment.
    const Theme* theme =
        activeTheme ? &*activeTheme : (ThemeMgr::HasActiveTheme() ? &ThemeMgr::activeTheme : nullptr);
    if (theme == nullptr)
        return;
    const InputModeMgr& input = InputModeMgr::GetInstance();
    engine::Color own = theme->keypadBackgroundColor;
    engine::Color others = theme->keypadIconColor;
    engine::Color text = theme->keypadTextColor;
    if (!input.IsInCellSelectionMode() && input.GetActiveNumber() == 0) {
        own = theme->keypadBackgroundColorSelected;
        others = theme->keypadTextColorSelected;
        text = theme->keypadTextColorSelected;
    } else if (notesActive) {
        // Notes mode changes background and text only; the icon keeps the theme's icon colour.
        own = theme->keypadBackgroundColorNotes;
        text = theme->keypadTextColorNotes;
    }
    auto* ownImage = GetObject()->GetComponent<engine::Image>();
    if (ownImage != nullptr)
        ownImage->SetColor(own);
    for (engine::Image* image : GetObject()->GetComponentsInChildren<engine::Image>(true)) {
        // The key's own image has its background colour already, and the icon colour must not
        // replace it.
        if (image != ownImage)
            image->SetColor(others);
    }
    for (engine::Text* label : GetObject()->GetComponentsInChildren<engine::Text>(true))
        label->SetColor(text);
}

// --- InputMode_Button ---

void InputMode_Button::OnPointerClick(const engine::PointerEventData& /*data*/) {
    Play(SFX_Manager::AudioClip::CLICK);
    ChangeInputMethod();
}

void InputMode_Button::ChangeInputMethod() {
    // The mode has to change first, because LoadActiveInputMode reads it back from the manager.
    InputModeMgr::GetInstance().ChangeInputMethod();
    LoadActiveInputMode();
}

// Runs at Start and after a press on this button. The button does not listen to Input_Mode_Change,
// so code that switches the mode by another route has to call this to update icon and name.
void InputMode_Button::LoadActiveInputMode() {
    const bool cellFirst = InputModeMgr::GetInstance().IsInCellSelectionMode();
    if (engine::Image* icon = imageModeIcon.Get())
        icon->SetSprite(cellFirst ? image_cell_selection : image_number_selection);
    if (engine::Text* name = textModeName.Get()) {
        name->SetText(cellFirst ? "Cell Sel." : "Number Sel.");
        name->SetText(
            cellFirst ? platform::Localization::Translate("Gameboard/Keypad/cellSelection", "Cell Sel.")
                      : platform::Localization::Translate("Gameboard/Keypad/numberSelection", "Number Sel."));
    }
}
