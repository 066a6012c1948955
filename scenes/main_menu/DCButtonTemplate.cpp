// The daily-challenge tile of the main menu.
#include "engine/Handle.h"
#include "platform/Localization.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/MenuLayout.h"
#include "shell/MainScene.h"

namespace scenes {

// Builds the daily-challenge tile and the history button below it, and stores pointers to the
// parts that change in MainScene's btnDC fields. Nothing here reads challenge progress: the icons,
// bars and marks are created in a neutral state for the menu to update through those pointers.
// Presses travel the other way, through a handle to the menu that is looked up at press time. The
// corner marks come from BuildTileMarks, which the event tile uses too.
void BuildDCButton(engine::UiNode& parent, MainScene& menu) {
    const engine::Handle<MainScene> handle(&menu);
    engine::UiNode tile = parent.Child("DCButton");
    tile.Anchor(menu_layout::kDCCard).Size(menu_layout::kCardWidth, menu_layout::kCardHeight);
    menu.btnDCBackground = tile.Image(theme::kPanelSprite, theme::kPanel).Sliced().Get<engine::Image>();
    // The callback copies the handle instead of keeping the menu reference, because it outlives
    // this function; a press does nothing once the handle gives null.
    tile.Button([handle] {
        if (MainScene* m = handle.Get())
            m->ButtonDC_OnClick();
    });
    // This lambda borrows the locals by reference, so it has to run before the function returns.
    // Only the button callbacks, which capture by value, may be kept.
    tile.Children([&](engine::UiNode& t) {
        t.Child("Title")
            .Top(20, 90)
            .Text(platform::Localization::Translate("Menu/dailyChallenge", "Daily challenge"),
                  theme::kFontSmall, theme::kAccentText)
            .NoRaycast();
        // The three icons have the same size and set no position, so they lie on the same spot and
        // the menu has to choose which one shows. The empty and unlocked icons start with the same
        // sprite and tint; only the completed one uses the accent colour.
        menu.btnDCIconEmpty = t.Child("IconEmpty")
                                  .Size(theme::kTileSize * 0.8f, theme::kTileSize * 0.8f)
                                  .Image("Sprites/General/calendar", theme::kBarTrack)
                                  .PreserveAspect()
                                  .NoRaycast()
                                  .Get<engine::Image>();
        menu.btnDCIconUnlocked = t.Child("IconUnlocked")
                                     .Size(theme::kTileSize * 0.8f, theme::kTileSize * 0.8f)
                                     .Image("Sprites/General/calendar", theme::kBarTrack)
                                     .PreserveAspect()
                                     .NoRaycast()
                                     .Get<engine::Image>();
        menu.btnDCIconCompleted = t.Child("IconCompleted")
                                      .Size(theme::kTileSize * 0.8f, theme::kTileSize * 0.8f)
                                      .Image("Sprites/General/calendar", theme::kAccent)
                                      .PreserveAspect()
                                      .NoRaycast()
                                      .Get<engine::Image>();
        engine::UiNode bars = t.Child("Bars");
        bars.Bottom(30, 80);
        // Both bars get the same parent and size, one for unlocked and one for completed progress.
        // Keep each result with its own field, as the two calls differ only in name.
        menu.btnDCIconUnlockedSlider =
            BuildProgressBar(bars, "UnlockedFill", theme::kTileSize, theme::kBarHeight / 2);
        menu.btnDCIconSlider =
            BuildProgressBar(bars, "CompletedFill", theme::kTileSize, theme::kBarHeight / 2);
        const TileMarks marks = BuildTileMarks(t);
        menu.btnDCIconAlert = marks.alert;
        menu.btnDCIconNoProfile = marks.noProfile;
    });
    // Under the tile, as the event's history sits under its own: the months to look back on.
    parent.Child("DCHistoryButton", [&](engine::UiNode& history) {
        // This is a child of parent and not of the tile, so it has its own background and its own
        // press action.
        history.Anchor(menu_layout::kDCHistory)
            .Size(menu_layout::kCardWidth, menu_layout::kHistoryHeight)
            .Image(theme::kPanelSprite, theme::kPanel)
            .Sliced()
            .Button([handle] {
                if (MainScene* m = handle.Get())
                    m->ButtonDCHistory_OnClick();
            });
        history.Child("Label")
            .Stretch()
            .Text(platform::Localization::Translate("Menu/dcHistory", "Past months"), theme::kFontSmall,
                  theme::kInk)
            .NoRaycast();
    });
}

// Adds two hidden badges to a tile and returns their images, leaving it to the menu to show them.
// The anchors put Alert on the top right corner {1, 1} and NoProfile on the top left {0, 1}.
TileMarks BuildTileMarks(engine::UiNode& tile) {
    // Centred on the corner, clear of the title.
    auto mark = [&](const char* name, engine::Vector2 corner, const char* sprite, engine::Color colour) {
        return tile.Child(name)
            .Anchor(corner)
            .Size(menu_layout::kBadge, menu_layout::kBadge)
            .Image(sprite, colour)
            .NoRaycast()
            .Active(false)
            .Get<engine::Image>();
    };
    // The braces fill TileMarks by position, so the alert image must stay first; swapping the two
    // would exchange the badges without a compile error.
    return {mark("Alert", {1, 1}, "Sprites/buttons/round", theme::kError),
            mark("NoProfile", {0, 1}, "Sprites/avatar/avatar00", engine::Color::White())};
}

}  // namespace scenes
