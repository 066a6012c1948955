// The seasonal-event tile of the main menu, with its history button.
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "platform/Localization.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/MainMenuTemplates.h"
#include "scenes/main_menu/MenuLayout.h"
#include "shell/MainScene.h"

namespace scenes {

// Builds the seasonal-event tile and its separate history button, and leaves pointers to their
// changeable parts in MainScene's btnEvent fields. No event state is read here, so the menu has to
// set the icons, the progress bar and the remaining time through those pointers. Presses go back
// to the menu through a handle that is checked when the button is used. The history button and the
// profile marks start hidden.
void BuildEventButton(engine::UiNode& parent, MainScene& menu) {
    const engine::Handle<MainScene> handle(&menu);
    engine::UiNode tile = parent.Child("EventButton");
    tile.Anchor(menu_layout::kEventCard).Size(menu_layout::kCardWidth, menu_layout::kCardHeight);
    menu.btnEventBackground = tile.Image(theme::kPanelSprite, theme::kPanel).Sliced().Get<engine::Image>();
    tile.Button([handle] {
        if (MainScene* m = handle.Get())
            m->ButtonEvent_OnClick();
    });
    tile.Children([&](engine::UiNode& t) {
        t.Child("Title")
            .Top(20, 90)
            .Text(platform::Localization::Translate("Menu/event", "Event"), theme::kFontSmall,
                  theme::kAccentText)
            .NoRaycast();
        const float icon = theme::kTileSize * 0.8f;
        // The three icons have one size and no position of their own, so they overlap and the menu
        // decides which is visible. They are given only a colour and no sprite; silhouette and
        // empty even share the same colour and differ only by the field that holds them.
        menu.btnEventIconSilhouette = t.Child("IconSilhouette")
                                          .Size(icon, icon)
                                          .Image(theme::kBarTrack)
                                          .NoRaycast()
                                          .Get<engine::Image>();
        menu.btnEventIconEmpty =
            t.Child("IconEmpty").Size(icon, icon).Image(theme::kBarTrack).NoRaycast().Get<engine::Image>();
        menu.btnEventIconCompleted =
            t.Child("IconCompleted").Size(icon, icon).Image(theme::kAccent).NoRaycast().Get<engine::Image>();
        engine::UiNode bars = t.Child("Bars");
        // The bar's strip runs from 90 to 130 above the tile's bottom, and the time text below
        // from 20 to 90. They meet at 90, so making either one taller towards the other would make
        // them overlap.
        bars.Bottom(90, 40);
        menu.btnEventIconSlider =
            BuildProgressBar(bars, "CompletedFill", theme::kTileSize, theme::kBarHeight / 2);
        // Starts empty, so no time is shown until the menu writes one.
        menu.btnEventTimeLeft = t.Child("TimeLeft")
                                    .Bottom(20, 70)
                                    .Text("", theme::kFontSmall, theme::kAccentText.WithAlpha(0.85f))
                                    .NoRaycast()
                                    .Get<engine::Text>();
        // Uses the same helper as the daily-challenge tile, which keeps the badges of both tiles
        // alike in corner, size and hidden start.
        const TileMarks marks = BuildTileMarks(t);
        menu.btnEventIconAlert = marks.alert;
        menu.btnEventIconNoProfile = marks.noProfile;
    });
    parent.Child("EventHistoryButton", [&](engine::UiNode& history) {
        // Unlike the daily-challenge history button, this one starts inactive, so it appears only
        // when something activates it.
        history.Anchor(menu_layout::kEventHistory)
            .Size(menu_layout::kCardWidth, menu_layout::kHistoryHeight)
            .Image(theme::kPanelSprite, theme::kPanel)
            .Sliced()
            .Active(false);
        // The Button pointer is the menu's way to this hidden object, so it must be stored even
        // though nothing is visible yet.
        menu.btnEventHistory = history
                                   .Button([handle] {
                                       if (MainScene* m = handle.Get())
                                           m->ButtonEventHistory_OnClick();
                                   })
                                   .Get<engine::Button>();
        history.Child("Label")
            .Stretch()
            .Text(platform::Localization::Translate("Menu/eventHistory", "History"), theme::kFontSmall,
                  theme::kInk)
            .NoRaycast();
        // Hidden by its own flag as well as by the button's, so showing the history button does
        // not reveal this badge; the menu has to activate it separately.
        menu.btnEventHistoryIconNoProfile = history.Child("NoProfile")
                                                .Anchor({0, 0.5f})
                                                .At(50, 0)
                                                .Size(theme::kIconSize / 2, theme::kIconSize / 2)
                                                .Image("Sprites/avatar/avatar00")
                                                .NoRaycast()
                                                .Active(false)
                                                .Get<engine::Image>();
    });
}

}  // namespace scenes
