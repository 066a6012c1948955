// The keypad: stored layout, theming, digit counts and the call to action.
#include "board/KeypadMgr.h"

#include <array>

#include "board/BoardOptionsMgr.h"
#include "board/Grid_Layout.h"
#include "board/Hint_Button.h"
#include "board/KeypadKeys.h"
#include "board/ThemeMgr.h"
#include "core/TavrinPrefs.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Stores the chosen layout and keeps a keypad's keys in step with the board's digit counts and the
// theme. Enabling subscribes to the events and then pulls the current option, counts and theme, so
// nothing raised earlier is missed; later changes are handed to the keys as they arrive. Keys are
// found by position in keypadKeys, with digits at 0 to 8 and the call to action at 12. This name
// table is indexed by KeypadID and also bounds the stored layout, so it must follow the enum's
// order.
constexpr std::array<std::string_view, 4> kNames = {"RETRO", "LEGACY", "CLASSIC", "PRO"};
// Stops the build when table and enum differ in length: PRO is 3, so four names are needed. It
// does not check their order.
static_assert(kNames.size() == static_cast<std::size_t>(KeypadMgr::KeypadID::PRO) + 1);

// A component on the key itself wins over one below it. A null key gives null, so callers can pass
// an empty handle's result straight in.
template <class T>
T* OnKeyOrChildren(engine::Object* key) {
    if (key == nullptr)
        return nullptr;
    if (T* own = key->GetComponent<T>())
        return own;
    return key->GetComponentInChildren<T>(true);
}

}  // namespace

KeypadMgr::KeypadID KeypadMgr::GetActiveKeypad() {
    const int stored = TavrinPrefs::GetInt(SP_LAYOUT, static_cast<int>(KeypadID::CLASSIC));
    // Checked before the cast, so a stored 4 or -1 becomes CLASSIC and not an enum value without a
    // name.
    if (stored < 0 || stored >= static_cast<int>(kNames.size()))
        return KeypadID::CLASSIC;
    return static_cast<KeypadID>(stored);
}

void KeypadMgr::SetActiveKeypad(int layout) {
    TavrinPrefs::SetInt(SP_LAYOUT, layout, true);
}

std::string_view KeypadMgr::KeypadIDName(KeypadID id) {
    // A negative id turns into a huge unsigned index, so the single comparison below covers both
    // ends.
    const auto index = static_cast<std::size_t>(id);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

Number_Button* KeypadMgr::GetNumberButton(engine::Object* key) {
    return OnKeyOrChildren<Number_Button>(key);
}
Note_Button* KeypadMgr::GetNoteButton(engine::Object* key) {
    return OnKeyOrChildren<Note_Button>(key);
}
Rubber_Button* KeypadMgr::GetRubberButton(engine::Object* key) {
    return OnKeyOrChildren<Rubber_Button>(key);
}
Hint_Button* KeypadMgr::GetHintButton(engine::Object* key) {
    return OnKeyOrChildren<Hint_Button>(key);
}

void KeypadMgr::OnEnable() {
    // A demo keypad ignores the board's counts and changes but still follows the theme.
    if (!demoMode) {
        Game_Events::On_NumberUsage_Change.Add(
            [this](const Game_Events::NumberUsage& usage) { On_NumberUsage_Change(usage); }, this);
        Game_Events::On_Cell_Changed.Add([this](int i) { On_Cell_Changed(i); }, this);
    }
    Game_Events::On_Theme_Change.Add([this](const Theme& theme) { On_Theme_Change(theme); }, this);
    SetNumberUsage(BoardOptionsMgr::GetNumberUsage());
    if (ThemeMgr::HasActiveTheme())
        On_Theme_Change(ThemeMgr::activeTheme);
}

void KeypadMgr::Start() {
    if (ThemeMgr::HasActiveTheme()) {
        // OnEnable may have applied this same theme already; clearing it gets past the equality
        // check in On_Theme_Change, so the keys are painted again.
        activeTheme.reset();
        On_Theme_Change(ThemeMgr::activeTheme);
    }
}

void KeypadMgr::OnDisable() {
    Game_Events::On_NumberUsage_Change.RemoveOwner(this);
    Game_Events::On_Cell_Changed.RemoveOwner(this);
    Game_Events::On_Theme_Change.RemoveOwner(this);
}

void KeypadMgr::Update() {
    if (demoMode)
        return;
    last_key_pressed_delay_time += engine::Time::DeltaTime();
    if (last_key_pressed_delay_time <= CALL_TO_ACTION_DELAY_TIME)
        return;
    // Restarting the clock makes the call repeat after each further minute without a cell change.
    last_key_pressed_delay_time = 0.0f;
    // Counted even when the keypad has no 13th key or that key has no animator.
    ++callsToActionPlayed;
    if (keypadKeys.size() >= 13) {
        if (engine::Object* key = keypadKeys[12].Get()) {
            if (auto* animator = key->GetComponent<engine::Animator>())
                animator->Play(CALL_TO_ACTION_ANIMATION);
        }
    }
}

void KeypadMgr::SetNumberUsage(bool on) {
    // Counts are fetched before the counters are shown, so they appear with the board's current
    // numbers.
    if (on)
        RefreshNumberUsageFromGrid();
    for (std::size_t i = 0; i < keypadKeys.size() && i < 9; ++i) {
        if (Number_Button* digit = GetNumberButton(keypadKeys[i].Get()))
            digit->SetNumberUsage(on);
    }
}

void KeypadMgr::ApplyNumberUsage(const Game_Events::NumberUsage& numberUsage) {
    for (std::size_t d = 1; d <= 9 && d - 1 < keypadKeys.size(); ++d) {
        // The counts are indexed by digit and the keys from zero: numberUsage[1] goes to
        // keypadKeys[0], numberUsage[9] to keypadKeys[8].
        if (Number_Button* digit = GetNumberButton(keypadKeys[d - 1].Get()))
            digit->UpdateNumberUsage(numberUsage[d]);
    }
}

void KeypadMgr::RefreshNumberUsageFromGrid() {
    // While the grid has no cells the keys keep the counts they have.
    if (Grid_Layout* grid = gridLayout.Get(); grid != nullptr && grid->CellCount() > 0)
        ApplyNumberUsage(grid->GetNumberUsageSnapshot());
}

void KeypadMgr::On_Theme_Change(const Theme& theme) {
    // An unchanged theme is skipped, so a key added later stays unpainted until the theme changes
    // or activeTheme is reset.
    if (activeTheme && *activeTheme == theme)
        return;
    activeTheme = theme;
    for (const auto& handle : keypadKeys) {
        engine::Object* key = handle.Get();
        if (key == nullptr)
            continue;
        if (Number_Button* digit = GetNumberButton(key)) {
            digit->LoadTheme(theme);
        } else if (Note_Button* notes = GetNoteButton(key)) {
            notes->LoadTheme(theme);
        } else if (Rubber_Button* eraser = GetRubberButton(key)) {
            eraser->LoadTheme(theme);
        } else if (Hint_Button* hint = GetHintButton(key)) {
            hint->LoadTheme(theme);
        } else {
            // Keys of none of the four kinds, such as the input-mode switch, have no LoadTheme and
            // are coloured here: own image as background, images below it as icons, and one text.
            engine::Image* own = key->GetComponent<engine::Image>();
            if (own != nullptr)
                own->SetColor(theme.keypadBackgroundColor);
            for (engine::Image* image : key->GetComponentsInChildren<engine::Image>(true)) {
                if (image != own)
                    image->SetColor(theme.keypadIconColor);
            }
            if (auto* text = key->GetComponentInChildren<engine::Text>(true))
                text->SetColor(theme.keypadTextColor);
        }
    }
}
