// The history's list items: a row of three month cells (trophy, name, stars) and a year header. A cell's
// place in the row is the month mod 3, laid out so that a row reads from its newest month on the left.
#include <array>
#include <string>

#include "challenges/TrophyRowMgr.h"
#include "engine/Object.h"
#include "engine/ui/Resources.h"
#include "scenes/main_menu/DailyChallengePanelTemplates.h"

namespace scenes {

namespace {
namespace L = dc_history_layout;
constexpr const char* kStarSprite = "Sprites/General/star";
// Column of each cell: cell 0 (December, ...) left, cell 2 (November, ...) middle, cell 1 right.
constexpr std::array<int, TrophyRowMgr::CELLS> kColumn = {0, 2, 1};
}  // namespace

engine::Template TrophyRowTemplate() {
    return engine::Template("TrophyRow", [](engine::Object& root) {
        engine::UiNode row(root);
        row.Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size(L::kRowWidth, L::kRowHeight);
        auto* view = row.Add<TrophyRowMgr>();
        view->starSprite = engine::Resources::LoadSprite(kStarSprite);
        for (int cell = 0; cell < TrophyRowMgr::CELLS; ++cell) {
            const auto k = static_cast<std::size_t>(cell);
            const float x = static_cast<float>(kColumn[k]) * (L::kCellWidth + L::kCellGap);
            engine::UiNode month = row.Child("Month" + std::to_string(cell));
            month.Anchor({0, 0.5f}).Pivot({0, 0.5f}).At(x, 0).Size(L::kCellWidth, L::kRowHeight - 20);
            month.Image(theme::kPanelSprite, L::kCell).Sliced();
            engine::UiNode trophy = month.Child("Trophy");
            trophy.Anchor({0.5f, 1}).Pivot({0.5f, 1}).At(0, -16).Size(L::kTrophySize, L::kTrophySize);
            trophy.Image(engine::Color::White()).PreserveAspect().Button();
            engine::UiNode name = month.Child("Name");
            name.Anchor({0.5f, 0}).Pivot({0.5f, 0}).At(0, 62).Size(L::kCellWidth, 56);
            name.Text("", L::kFontBody, L::kInk).NoRaycast();
            engine::UiNode starIcon = month.Child("StarIcon");
            starIcon.Anchor({0.5f, 0}).Pivot({1, 0}).At(-6, 14).Size(L::kStarSize, L::kStarSize);
            starIcon.Image(kStarSprite).NoRaycast();
            engine::UiNode stars = month.Child("Stars");
            stars.Anchor({0.5f, 0}).Pivot({0, 0}).At(6, 14).Size(L::kCellWidth / 2, L::kStarSize);
            stars.Text("", L::kFontSmall, L::kInkSoft, engine::TextAnchor::MiddleLeft).NoRaycast();
            view->months[k] = month.Get();
            view->trophyImage[k] = trophy.Get<engine::Image>();
            view->trophyButton[k] = trophy.Get<engine::Button>();
            view->nameText[k] = name.Get<engine::Text>();
            view->starsText[k] = stars.Get<engine::Text>();
            view->starsImage[k] = starIcon.Get<engine::Image>();
            month.Active(false);
        }
    });
}

engine::Template TrophyYearTemplate() {
    return engine::Template("TrophyYear", [](engine::Object& root) {
        engine::UiNode header(root);
        header.Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size(L::kRowWidth, L::kHeaderHeight);
        header.Child("Year").Stretch().Text("", L::kFontTitle, L::kInk).NoRaycast();
    });
}

}  // namespace scenes
