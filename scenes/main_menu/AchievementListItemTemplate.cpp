// One row of the achievements list: highlights, the three icons, progress bar and text, title, description,
// rarity mark and label, and the date.
#include "engine/Object.h"
#include "engine/ui/UiBuilder.h"
#include "progress/AchievementListItemMgr.h"
#include "scenes/common/AchievementLayout.h"
#include "scenes/common/CommonTemplates.h"
#include "scenes/common/Theme.h"
#include "scenes/main_menu/AchievementTemplates.h"
#include "widgets/ProgressBar.h"

namespace scenes {

namespace L = achievement_layout;

// Returns a template whose function turns the object it is given into a row, with an
// AchievementListItemMgr on the row itself holding references to the parts. The texts start empty
// and both highlights inactive; content and state are set later through those references. The
// function captures nothing, so each row is built from the layout constants alone.
// BuildAchievementsPanel passes this template to its panel as the row prefab.
engine::Template AchievementListItemTemplate() {
    return engine::Template("AchievementListItem", [](engine::Object& root) {
        engine::UiNode row(root);
        // Hung from the top centre with the same width as the section headers, so that rows and
        // headers line up in one list.
        row.Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size(L::kRowWidth, L::kRowHeight).Image(L::kRow).Sliced();
        AchievementListItemMgr* view = row.Add<AchievementListItemMgr>();
        row.Children([&](engine::UiNode& r) {
            // This highlight and the selection below cover the whole row; both ignore raycasts, so
            // they don't take presses meant for the row when shown.
            view->background = r.Child("TodayHighlight")
                                   .Stretch()
                                   .Image(L::kToday)
                                   .NoRaycast()
                                   .Active(false)
                                   .Get<engine::Image>();
            view->rowSelectionImage = r.Child("Selection")
                                          .Stretch()
                                          .Image(L::kRowPressed)
                                          .NoRaycast()
                                          .Active(false)
                                          .Get<engine::Image>();
            // Centre of the icon column, one margin in from the left. With a margin of 20 and an
            // icon of 100 it is 70, and the icon spans 20 to 120.
            const float iconX = L::kMargin + L::kIconSize / 2;
            // The text column starts one margin after the icon: 140 in the same example.
            const float textX = 2 * L::kMargin + L::kIconSize;
            // Ends one margin before the row's right edge; a row 900 wide would leave 900 - 140 -
            // 20 = 740 for the texts.
            const float textWidth = L::kRowWidth - textX - L::kMargin;
            // The three icons are built on the same spot, vertically centred in the row, so
            // showing more than one would stack them.
            auto icon = [&](const char* name, engine::Color color) {
                return r.Child(name)
                    .Anchor({0, 0.5f})
                    .At(iconX, 0)
                    .Size(L::kIconSize, L::kIconSize)
                    .Image(color)
                    .PreserveAspect()
                    .NoRaycast()
                    .Get<engine::Image>();
            };
            view->iconUnfinished = icon("IconUnfinished", L::kLocked);
            view->iconIncremental = icon("IconIncremental", L::kBarTrack);
            // The progress shows only with the incremental icon: beside it, under the texts.
            engine::UiNode incremental(*view->iconIncremental->GetObject());
            incremental.Child("Progress", [&](engine::UiNode& progress) {
                // Anchored at the icon's bottom right corner and growing right from its own bottom
                // left. One margin from the icon's edge is exactly textX (120 + 20 = 140 in the
                // example above), so the bar lines up with the title and description. A change to
                // the icon column moves both alike.
                progress.Anchor({1, 0})
                    .Pivot({0, 0})
                    .At(L::kMargin, -5)
                    .Size(L::kBarWidth, L::kBarHeight)
                    .Image(L::kBarTrack)
                    .NoRaycast();
                view->incrementalProgressBar = scenes::AddFilledProgressBar(progress, L::kBarFill);
            });
            // Starts 16 after the bar's end, measured from the same icon corner: with a margin of
            // 20 and a bar of 300, the bar ends at 320 and this text begins at 336. It must follow
            // any change to the bar's offset or width.
            view->incrementalText = incremental.Child("Percentage")
                                        .Anchor({1, 0})
                                        .Pivot({0, 0})
                                        .At(L::kMargin + L::kBarWidth + 16, -15)
                                        .Size(120, 50)
                                        .Text("", L::kFontSmall, L::kInk, engine::TextAnchor::MiddleLeft)
                                        .NoRaycast()
                                        .Get<engine::Text>();
            view->iconFinishedImage = icon("IconFinished", L::kPanel);
            // The top left pivot makes the offset the text's own upper left corner, so the box
            // runs from 16 to 72 below the row's top.
            view->titleText = r.Child("Title")
                                  .Anchor({0, 1})
                                  .Pivot({0, 1})
                                  .At(textX, -16)
                                  .Size(textWidth, 56)
                                  .Text("", L::kFontBody, L::kInk, engine::TextAnchor::MiddleLeft)
                                  .NoRaycast()
                                  .Get<engine::Text>();
            // Starts at 76, leaving 4 below the title's box, and ends at 126. Changing the title's
            // height means moving this too.
            view->descriptionText = r.Child("Description")
                                        .Anchor({0, 1})
                                        .Pivot({0, 1})
                                        .At(textX, -76)
                                        .Size(textWidth, 50)
                                        .Text("", L::kFontSmall, L::kInkSoft, engine::TextAnchor::MiddleLeft)
                                        .NoRaycast()
                                        .Get<engine::Text>();
            // Pivot and alignment are both at the right, so dates of different lengths end at the
            // same margin.
            view->date = r.Child("Date")
                             .Anchor({1, 0})
                             .Pivot({1, 0})
                             .At(-L::kMargin, 14)
                             .Size(260, 50)
                             .Text("", L::kFontSmall, L::kInkSoft, engine::TextAnchor::MiddleRight)
                             .NoRaycast()
                             .Get<engine::Text>();
            // Holds the same margin from the right edge as the date, but hangs from the top
            // corner, level with the title.
            r.Child("Rarity", [&](engine::UiNode& rarity) {
                rarity.Anchor({1, 1}).Pivot({1, 1}).At(-L::kMargin, -16).Size(200, 50);
                // Icon and label both stretch over the 200 by 50 group, so this image is the
                // label's background and can be tinted without touching the text.
                view->rarityIconImage = rarity.Child("Icon")
                                            .Stretch()
                                            .Image(theme::kButtonSprite)
                                            .Sliced()
                                            .NoRaycast()
                                            .Get<engine::Image>();
                view->rarityDescription =
                    rarity.Child("Label")
                        .Stretch()
                        .Text("", L::kFontSmall, L::kInk)  // Dark: every rarity's colour is light.
                        .NoRaycast()
                        .Get<engine::Text>();
            });
        });
    });
}

}  // namespace scenes
