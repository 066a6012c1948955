// The board options panel's two pickers in horizontal scroll views: the themes (the map level's, random and
// the seven, each with a swatch of its colours) and the keypad layouts (a small demo keypad of each).
#include "board/BoardOptionsMgr.h"
#include "board/KeypadMgr.h"
#include "board/KeypadSelectorMgr.h"
#include "board/ThemeMgr.h"
#include "board/ThemeSelectorMgr.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "platform/Localization.h"
#include "scenes/gameplay/GameplayLayout.h"
#include "scenes/gameplay/GameplayTemplates.h"
#include "scenes/main_menu/PanelWidgets.h"

namespace gameplay_templates {
namespace {

namespace layout = gameplay_layout;
namespace panel = scenes::panel;
using engine::UiNode;
using L = platform::Localization;

// A heading and a horizontal scroll view of `count` items `itemStep` apart; returns the content.
UiNode Picker(UiNode& box, const std::string& name, const std::string& heading, float top, float height,
              float itemStep, int count, engine::ScrollRect*& scroll) {
    // `top` counts downwards from the box's upper edge while y grows upwards, hence the minus. The
    // view starts right under the heading, so a whole picker takes kPickerHeadingHeight +
    // `height`, which the caller must add before placing anything below it.
    box.Child(name + "Heading")
        .Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        .At(0, -top)
        .Size(layout::kOptionsRowWidth, layout::kPickerHeadingHeight)
        .Text(heading, theme::kFontSmall, theme::kInkSoft, engine::TextAnchor::MiddleLeft)
        .NoRaycast();
    UiNode view = box.Child(name);
    view.Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        .At(0, -(top + layout::kPickerHeadingHeight))
        .Size(layout::kOptionsRowWidth, height);
    // Handed back through the reference parameter, because the caller's selector needs the scroll
    // view as well as the returned content.
    scroll = view.Add<engine::ScrollRect>();
    UiNode viewport = view.Child("Viewport");
    viewport.Stretch().Image(theme::kBarTrack.WithAlpha(0.5f)).Add<engine::Mask>();
    UiNode content = viewport.Child("Content");
    // The content hangs on the viewport's left edge, takes its full height and grows to the right.
    // A step is an item and the gap after it, so the extra gap is the one before the first item:
    // three items take gap + 3 * (item + gap).
    content.Anchors({0.0f, 0.0f}, {0.0f, 1.0f})
        .Pivot({0.0f, 0.5f})
        .Size(itemStep * static_cast<float>(count) + layout::kPickerGap, 0.0f);
    scroll->SetViewport(viewport.Rect());
    scroll->SetContent(content.Rect());
    scroll->SetVertical(false);
    return content;
}

// Puts an item in slot `index`, counted from 0: slot 0 starts one gap in, slot 2 two steps after
// that. `step` must be the one given to Picker and `index` must stay below its count, or the item
// ends up outside the scrollable width. The background starts as kPanel, the same colour both
// selectors use for an inactive item.
UiNode PickerItem(UiNode& content, const std::string& name, int index, float width, float step,
                  std::function<void()> onClick) {
    UiNode item = content.Child(name);
    item.Anchors({0.0f, 0.0f}, {0.0f, 1.0f})
        .Pivot({0.0f, 0.5f})
        .At(layout::kPickerGap + static_cast<float>(index) * step, 0.0f)
        .Size(width, -2 * layout::kPickerGap)
        .Image(theme::kButtonSprite, theme::kPanel)
        .Sliced()
        .Button(std::move(onClick));
    return item;
}

// The part of an item above its label.
UiNode& AboveLabel(UiNode& node) {
    // The height shrinks by both insets and the label, then the part moves up by half the label.
    // That leaves just the inset above it, and the inset plus the whole label height below.
    return node.Anchors({0.0f, 0.0f}, {1.0f, 1.0f})
        .Size(-2 * layout::kSwatchInset, -(2 * layout::kSwatchInset + layout::kPickerLabelHeight))
        .At(0.0f, layout::kPickerLabelHeight / 2.0f);
}

// A theme's look in small: its background, a few cells with a given and a player digit, and a key.
void ThemeSwatch(UiNode& item, const Theme& t) {
    UiNode swatch = item.Child("Swatch");
    AboveLabel(swatch).Image(t.backgroundColor).NoRaycast();
    // Comes after Image, which adds the component that takes the sprite.
    swatch.Get<engine::Image>()->SetSprite(t.backgroundImage);
    UiNode board = swatch.Child("Cells");
    // The line colour shows around the cells: their centres are at 30 and 90 of the 120 width and
    // each is 56 wide, so they cover 2 to 58 and 62 to 118. That leaves lines of 2 at the edges
    // and 4 in the middle.
    board.Anchor({0.5f, 1.0f})
        .Pivot({0.5f, 1.0f})
        .At(0, -12.0f)
        .Size(120.0f, 60.0f)
        .Image(t.gridSectorLineColor)
        .NoRaycast();
    board.Child("Given")
        .Anchor({0.25f, 0.5f})
        .Size(56.0f, 56.0f)
        .Image(t.gridBackgroundColorReadOnly)
        .NoRaycast()
        .Child("Digit")
        .Stretch()
        .Text("5", theme::kFontSmall, t.gridTextColorReadOnly)
        .NoRaycast();
    board.Child("User")
        .Anchor({0.75f, 0.5f})
        .Size(56.0f, 56.0f)
        .Image(t.gridBackgroundColor)
        .NoRaycast()
        .Child("Digit")
        .Stretch()
        .Text("7", theme::kFontSmall, t.gridTextColor)
        .NoRaycast();
    swatch.Child("Key")
        .Anchor({0.5f, 0.0f})
        .Pivot({0.5f, 0.0f})
        .At(0, 12.0f)
        .Size(120.0f, 36.0f)
        .Image(t.keypadBackgroundColor)
        .NoRaycast()
        .Child("Label")
        .Stretch()
        .Text("1 2 3", 24, t.keypadTextColor)
        .NoRaycast();
}

// Fills the strip that AboveLabel leaves free. The later Anchors call replaces the single anchor
// point with the item's whole bottom edge, so a width of 0 means as wide as the item.
void PickerLabel(UiNode& item, const std::string& text) {
    item.Child("Label")
        .Anchor({0.5f, 0.0f})
        .Pivot({0.5f, 0.0f})
        .At(0, 2.0f)
        .Size(0.0f, layout::kPickerLabelHeight)
        .Anchors({0.0f, 0.0f}, {1.0f, 0.0f})
        .Text(text, 26, theme::kInk)
        .NoRaycast();
}

// Indexed by theme id, so the order must match ThemeMgr's themes. The names serve both as object
// names and as the fallback labels. With fewer entries than kThemeCount the rest would be null,
// which a std::string cannot be built from.
constexpr const char* kThemeNames[ThemeMgr::kThemeCount] = {"Default", "Valley",  "Desert", "Snow",
                                                            "Water",   "Volcano", "Dark"};
// Runs parallel to kThemeNames: the same index must mean the same theme in both.
constexpr const char* kThemeKeys[ThemeMgr::kThemeCount] = {
    "Gameboard/Themes/default", "Gameboard/Themes/valley", "Gameboard/Themes/desert",
    "Gameboard/Themes/snow",    "Gameboard/Themes/water",  "Gameboard/Themes/volcano",
    "Gameboard/Themes/dark"};

}  // namespace

// `themes` must not be null, since the swatches read their colours from it while the picker is
// built. The scrollable width comes from ThemeSelectorMgr::kItemCount, which therefore has to
// count the map and random items as well as the kThemeCount themes.
ThemeSelectorMgr* BuildThemePicker(UiNode& box, float top, ThemeMgr* themes) {
    engine::ScrollRect* scroll = nullptr;
    const float step = layout::kThemeItemWidth + layout::kPickerGap;
    UiNode content = Picker(box, "ThemePicker", L::Translate("Gameboard/Options/theme", "Theme"), top,
                            layout::kThemePickerHeight, step, ThemeSelectorMgr::kItemCount, scroll);
    auto* selector = content.Add<ThemeSelectorMgr>();
    selector->colorActive = theme::kAccent;
    selector->colorInactive = theme::kPanel;
    selector->scrollRect = scroll;
    const engine::Handle<ThemeSelectorMgr> selectorHandle(selector);
    // Makes the press action for one choice: a theme id from 0, -1 for random or kMapThemeChoice
    // for the level's own. Everything is captured by value because the actions outlive this
    // function.
    auto choose = [selectorHandle](int choice) {
        return [selectorHandle, choice] {
            // The manager is looked up at the press, and the theme changes before the selector
            // reloads, so that the selector marks the new choice and not the previous one.
            if (ThemeMgr* m = ThemeMgr::Instance)
                m->ChangeTheme(choice);
            if (ThemeSelectorMgr* s = selectorHandle.Get())
                s->LoadActiveTheme(false);
        };
    };
    // The theme of the map level played last (the panel is made with the board, after the map stored it).
    const Theme& mapTheme =
        themes->themes[static_cast<std::size_t>(themes->ReadThemeID(ThemeMgr::ThemeMode::MAP))];
    UiNode map =
        PickerItem(content, "MapTheme", 0, layout::kThemeItemWidth, step, choose(ThemeMgr::kMapThemeChoice));
    ThemeSwatch(map, mapTheme);
    PickerLabel(map, L::Translate("Gameboard/Themes/map", "Level map"));
    // Random has no colours of its own to preview, so a question mark stands in for the swatch.
    UiNode random = PickerItem(content, "RandomTheme", 1, layout::kThemeItemWidth, step, choose(-1));
    UiNode randomSwatch = random.Child("Swatch");
    AboveLabel(randomSwatch)
        .Image(theme::kInkSoft)
        .NoRaycast()
        .Child("Mark")
        .Stretch()
        .Text("?", theme::kFontTitle, theme::kAccentText)
        .NoRaycast();
    PickerLabel(random, L::Translate("Gameboard/Themes/random", "Random"));
    for (int id = 0; id < ThemeMgr::kThemeCount; ++id) {
        // The first two slots are taken by map and random, so id 0 goes to slot 2 and id 6 to slot
        // 8.
        UiNode item = PickerItem(content, std::string("Theme_") + kThemeNames[id], id + 2,
                                 layout::kThemeItemWidth, step, choose(id));
        ThemeSwatch(item, themes->themes[static_cast<std::size_t>(id)]);
        PickerLabel(item, L::Translate(kThemeKeys[id], kThemeNames[id]));
    }
    return selector;
}

// `options` must not be null: the demo keypads are added to its list during the build, although
// the press action copes with it being gone later.
KeypadSelectorMgr* BuildKeypadPicker(UiNode& box, float top, BoardOptionsMgr* options) {
    engine::ScrollRect* scroll = nullptr;
    const float step = layout::kKeypadItemWidth + layout::kPickerGap;
    // Counts the ids from 0 to PRO, so PRO has to remain the last layout; one added after it would
    // not be offered.
    constexpr int kLayouts = static_cast<int>(KeypadMgr::KeypadID::PRO) + 1;
    UiNode content = Picker(box, "KeypadPicker", L::Translate("Gameboard/Options/keypad", "Keypad"), top,
                            layout::kKeypadPickerHeight, step, kLayouts, scroll);
    auto* selector = content.Add<KeypadSelectorMgr>();
    selector->colorActive = theme::kAccent;
    selector->colorInactive = theme::kPanel;
    selector->scrollRect = scroll;
    const engine::Handle<KeypadSelectorMgr> selectorHandle(selector);
    const engine::Handle<BoardOptionsMgr> optionsHandle(options);
    for (int id = 0; id < kLayouts; ++id) {
        const std::string name(KeypadMgr::KeypadIDName(static_cast<KeypadMgr::KeypadID>(id)));
        UiNode item = PickerItem(content, "Keypad_" + name, id, layout::kKeypadItemWidth, step,
                                 [selectorHandle, optionsHandle, id] {
                                     // The choice is stored first, so that the options manager and
                                     // the selector both load the new layout.
                                     KeypadMgr::SetActiveKeypad(id);
                                     if (BoardOptionsMgr* o = optionsHandle.Get())
                                         o->LoadActiveKeypad();
                                     if (KeypadSelectorMgr* s = selectorHandle.Get())
                                         s->LoadActiveKeypad(false);
                                 });
        UiNode preview = item.Child("Preview");
        AboveLabel(preview).Image(layout::kKeyBackground).NoRaycast();
        selector->keypadBackgroundImages.emplace_back(preview.Get<engine::Image>());
        engine::Object* demo = BuildKeypad(preview.Get(), id, nullptr, nullptr, true);
        // Laid out at the full reference width and keypad height and only then scaled down, so the
        // keys keep the proportions of the real keypad.
        UiNode(*demo)
            .Anchors({0.5f, 0.5f}, {0.5f, 0.5f})
            .Pivot({0.5f, 0.5f})
            .At(0.0f, 0.0f)
            .Size(layout::kReferenceWidth, layout::kKeypadHeight)
            .Scale(layout::kDemoKeypadScale);
        // A preview only: presses go to the item around it.
        for (engine::Graphic* g : demo->GetComponentsInChildren<engine::Graphic>(true))
            g->SetRaycastTarget(false);
        // Added in id order, like the background images above, so the entries follow the layout
        // ids.
        options->panelKeypads.emplace_back(demo);
        PickerLabel(item, L::Translate("Gameboard/Keypad/layout_" + name, name));
    }
    return selector;
}

}  // namespace gameplay_templates
