// The board options panel and the settings button that opens it: five switches over the theme and keypad
// layout pickers. Opening pauses the game, closing resumes.
#include "board/BoardOptionsMgr.h"
#include "board/Game_Settings_Button.h"
#include "board/ThemeMgr.h"
#include "core/GameData.h"
#include "platform/Localization.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"
#include "widgets/ToggleHandler.h"

namespace gameplay_templates {
namespace {

namespace layout = gameplay_layout;
namespace panel = scenes::panel;
using engine::UiNode;
using L = platform::Localization;

// Builds the panel from a table: each Switch becomes a row whose press both slides a ToggleHandler
// and calls a BoardOptionsMgr method. Below the rows come the two pickers, each placed by a
// running distance from the top, then the close button. The settings button is made last, because
// its action needs a handle to the finished panel. All the actions reach their targets through
// handles, so a press after a target is gone skips that target.
struct Switch {
    const char* name;
    const char* labelKey;
    const char* label;
    const char* prefKey;
    bool defaultValue;
    // Called on the options manager at the press. It must change the same option that prefKey
    // names, or the switch and the board drift apart.
    void (BoardOptionsMgr::*toggle)();
};

// The order here is the order of the rows. The default value goes only to the ToggleHandler, so
// changing it here does not change what BoardOptionsMgr assumes.
constexpr Switch kSwitches[] = {
    {"HighlightSelection", "Gameboard/Options/highlightSelection", "Highlight row, column and box",
     BoardOptionsMgr::SP_HIGHLIGHT_SELECTION, true, &BoardOptionsMgr::ChangeHighlightSelection},
    {"HighlightNumbers", "Gameboard/Options/highlightNumbers", "Highlight equal digits",
     BoardOptionsMgr::SP_HIGHLIGHT_NUMBERS, true, &BoardOptionsMgr::ChangeHighlightNumber},
    {"OpaqueGrid", "Gameboard/Options/opaqueGrid", "Opaque grid", BoardOptionsMgr::SP_OPAQUE_GRID, true,
     &BoardOptionsMgr::ChangeOpaqueGrid},
    {"NumberUsage", "Gameboard/Options/numberUsage", "Digit counts on the keypad",
     BoardOptionsMgr::SP_NUMBER_USAGE, false, &BoardOptionsMgr::ChangeNumberUsage},
    {"Timer", "Gameboard/Options/timer", "Show the clock", BoardOptionsMgr::SP_TIMER, false,
     &BoardOptionsMgr::ChangeTimer},
};

// A labelled switch in row `row`: a press slides the switch and flips the option.
void SwitchRow(UiNode& box, int row, const Switch& s, BoardOptionsMgr* options) {
    UiNode line = box.Child(s.name);
    // Half a row is added because the line is placed by its centre, while RowTop gives its upper
    // edge.
    line.Anchor({0.5f, 1.0f})
        .At(0, -(panel::RowTop(row) + panel::kRowHeight / 2))
        .Size(layout::kOptionsRowWidth, panel::kRowHeight);
    line.Child("Label")
        .Stretch()
        .Text(L::Translate(s.labelKey, s.label), theme::kFontSmall, theme::kInk,
              engine::TextAnchor::MiddleLeft)
        .NoRaycast();
    // The switch and its lever ignore presses, so the whole line, label included, acts as one
    // button.
    UiNode knob = line.Child("Switch");
    knob.Anchor({1.0f, 0.5f})
        .Pivot({1.0f, 0.5f})
        .Size(layout::kSwitchWidth, layout::kSwitchHeight)
        .Image(theme::kButtonSprite, theme::kBarTrack)
        .Sliced()
        .NoRaycast();
    // Being 12 smaller than the switch is high leaves 6 above and below, the same as the
    // leverOffset set further down.
    knob.Child("Lever")
        .Size(layout::kSwitchHeight - 12.0f, layout::kSwitchHeight - 12.0f)
        .Image(theme::kButtonSprite, theme::kPanel)
        .Sliced()
        .NoRaycast();
    auto* toggle = knob.Add<ToggleHandler>();
    toggle->prefKeyName = s.prefKey;
    toggle->defaultValue = s.defaultValue;
    toggle->backgroundColorOn = theme::kAccent;
    toggle->backgroundColorOff = theme::kBarTrack;
    toggle->leverOffset = 6.0f;
    toggle->speed = 4.0f;
    const engine::Handle<ToggleHandler> toggleHandle(toggle);
    const engine::Handle<BoardOptionsMgr> optionsHandle(options);
    const auto action = s.toggle;
    line.Button([toggleHandle, optionsHandle, action] {
        // Only a switch still in motion blocks the press; if the handler is gone, the option is
        // flipped all the same.
        ToggleHandler* t = toggleHandle.Get();
        if (t != nullptr && t->IsSwitching())
            return;  // One flip at a time, so the switch always shows the stored option.
        if (t != nullptr)
            t->DoSwitching();
        if (BoardOptionsMgr* o = optionsHandle.Get())
            (o->*action)();
    });
}

}  // namespace

// Puts the panel in `dialogs` and its opening button in `safeArea`, and returns the panel's root,
// still hidden. `options` and `themes` must not be null, as the pickers use them during the build.
engine::Object* BuildBoardOptionsPanel(UiNode& safeArea, UiNode& dialogs, BoardOptionsMgr* options,
                                       ThemeMgr* themes) {
    UiNode root = panel::Modal(dialogs, "BoardOptionsPanel", layout::kOptionsPanelHeight,
                               L::Translate("Gameboard/Options/title", "Board options"));
    // Relies on Modal naming its inner box "Panel"; the rows and pickers go there, not on the
    // root.
    UiNode box(*root.Get()->FindChild("Panel"));
    int row = 0;
    for (const Switch& s : kSwitches)
        SwitchRow(box, row++, s, options);
    // After the loop `row` is the number of switches, so the pickers start below the last one:
    // five switches fill rows 0 to 4 and RowTop(5) comes next. Another switch moves the pickers
    // down, but kOptionsPanelHeight is fixed and must be raised by hand.
    float top = panel::RowTop(row) + layout::kPickerGap;
    BuildThemePicker(box, top, themes);
    // Adds up exactly what Picker used, heading and view, plus a gap.
    top += layout::kPickerHeadingHeight + layout::kThemePickerHeight + layout::kPickerGap;
    BuildKeypadPicker(box, top, options);

    const engine::Handle<engine::Object> rootHandle(root.Get());
    UiNode close = box.Child("CloseButton");
    close.Anchor({0.5f, 0.0f})
        .Pivot({0.5f, 0.0f})
        .At(0, theme::kMargin)
        .Size(theme::kWideButtonWidth, panel::kRowHeight)
        .Image(theme::kButtonSprite, theme::kAccent)
        .Sliced()
        .Button([rootHandle] {
            if (engine::Object* o = rootHandle.Get())
                o->SetActive(false);
            // Outside the check above, so the game resumes even if the panel no longer exists.
            GameData::Instance().SetGameStatus(GameData::GameStatus::PLAYING);
        })
        .BackKey();
    close.Child("Label")
        .Stretch()
        .Text(L::Translate("Dialog/close", "Close"), theme::kFontBody, theme::kAccentText)
        .NoRaycast();
    root.Active(false);

    // The settings button on the top bar, left of the pause button.
    UiNode button = safeArea.Child("SettingsButton");
    auto* settings = button.Add<Game_Settings_Button>();
    const engine::Handle<Game_Settings_Button> settingsHandle(settings);
    // The distance from the screen edge to the centre of the outermost button. This one sits a
    // button and a margin further in, which leaves one margin between the two.
    const float inset = layout::kScreenMargin + layout::kTopButtonSide / 2;
    button.Anchor({1.0f, 1.0f})
        .At(-(inset + layout::kTopButtonSide + layout::kScreenMargin),
            -(layout::kTopBarHeight / 2 + layout::kScreenMargin))
        .Size(layout::kTopButtonSide, layout::kTopButtonSide)
        .Image(theme::kButtonSprite, layout::kTopButton)
        .Sliced()
        .Button([settingsHandle, rootHandle] {
            if (Game_Settings_Button* b = settingsHandle.Get())
                b->OnClick();
            if (engine::Object* o = rootHandle.Get())
                o->SetActive(true);
        });
    BuildTopBarIcon(button, layout::kSettingsIcon);
    return root.Get();
}

}  // namespace gameplay_templates
