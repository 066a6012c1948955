// The month map's status bar: the way back to the menu, the month's title, its trophy and the bar of its
// stars out of three a day.
#include "board/DifficultySelectorMgr.h"
#include "challenges/FortunePanel.h"
#include "core/MyScenes.h"
#include "core/SFX_Manager.h"
#include "core/SceneMgr.h"
#include "map/MapLevelsDCScene.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/map_dc/MapDCTemplates.h"

namespace scenes {

namespace L = map_dc_layout;

// Builds the bar and stores the month's text, trophy image, star bar and star count in the scene.
// The texts start empty and the trophy has no sprite yet.
void BuildMapDCStatusBar(engine::UiNode& canvas, MapLevelsDCScene& scene) {
    canvas.Child("StatusBar", [&](engine::UiNode& bar) {
        // The anchors span the canvas's top edge, so a width of 0 means the full width, and the
        // top pivot makes the 300 units hang downwards.
        bar.Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, L::kStatusBarHeight).Image(L::kBar);
        bar.Child("BackButton")
            .Anchor({0, 0.5f})
            .At(L::kBackSize / 2 + 40, 0)
            .Size(L::kBackSize, L::kBackSize)
            .Image("Sprites/General/back", L::kBarInk)
            .Button([] {
                SFX_Manager::PlayClick();
                if (SceneMgr* loader = SceneMgr::Instance())
                    loader->LoadScene(MyScenes::MAIN_MENU);
            })
            .BackKey();
        engine::UiNode title = bar.Child("MonthName");
        // The title takes the bar's height from 0.35 up. That leaves the lowest 105 of 300 units
        // to the star bar, which spans 43 to 77.
        title.Anchors({0.2f, 0.35f}, {0.8f, 1}).Size(0, 0).Text("", L::kFontTitle, L::kBarInk).NoRaycast();
        scene.monthName = title.Get<engine::Text>();
        engine::UiNode trophy = bar.Child("Trophy");
        trophy.Anchor({1, 0.5f}).At(-L::kTrophySize / 2 - 40, 0).Size(L::kTrophySize, L::kTrophySize);
        trophy.Image(engine::Color::White()).PreserveAspect().NoRaycast();
        scene.trophyImage = trophy.Get<engine::Image>();
        engine::UiNode stars = bar.Child("Stars");
        stars.Anchor({0.5f, 0})
            .At(-40, 60)
            .Size(L::kBarWidth, L::kBarHeight)
            .Image(theme::kBarTrack)
            .NoRaycast();
        scene.starViewer = AddFilledProgressBar(stars, L::kStarFill);
        stars.Child("StarIcon")
            .Anchor({0, 0.5f})
            .At(-40, 0)
            .Size(60, 60)
            .Image("Sprites/General/star")
            .NoRaycast();
        engine::UiNode count = stars.Child("Count");
        // The left pivot starts the count 20 units past the track's right end, and left alignment
        // keeps that gap whatever the number's length.
        count.Anchor({1, 0.5f}).Pivot({0, 0.5f}).At(20, 0).Size(200, 60);
        count.Text("", L::kFontSmall, L::kBarInk, engine::TextAnchor::MiddleLeft).NoRaycast();
        scene.starText = count.Get<engine::Text>();
    });
}

}  // namespace scenes
