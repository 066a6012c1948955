// The event leaderboard's row: position, avatar, highlighted name (the plain one kept hidden), medal and
// score on a plain background that the player's own row tints.
#include "challenges/RowLeaderboardMgr.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "progress/AvatarLoader.h"
#include "scenes/common/AvatarTemplates.h"
#include "scenes/event/EventTemplates.h"

namespace scenes {

namespace {

namespace L = event_layout;

// Fills a row object with its widgets and wires them to the RowLeaderboardMgr it adds there, which
// later writes the player's data through these references. BuildRowLeaderboard uses it for a row
// placed directly in a parent, RowLeaderboardTemplate for the root of a template. The callers set
// the row's own size, and the columns here count on it being kRowWidth by kRowHeight.
void BuildRow(engine::UiNode& row) {
    auto* view = row.Add<RowLeaderboardMgr>();
    const engine::Handle<RowLeaderboardMgr> handle(view);
    view->rowBackground = row.Image(theme::kPanelSprite, L::kRow).Sliced().Get<engine::Image>();
    // Only stored here: the row is drawn in kRow until the tint is applied.
    view->playerBackgroundColor = L::kPlayerRow;
    row.Button([handle] {
        if (RowLeaderboardMgr* r = handle.Get())
            r->OnRowClicked();
    });
    view->positionText = row.Child("Position")
                             .Anchor({0, 0.5f})
                             .Pivot({0, 0.5f})
                             .At(20, 0)
                             .Size(110, L::kRowHeight)
                             .Text("", L::kFontBody, L::kRowInk)
                             .NoRaycast()
                             .Get<engine::Text>();
    engine::UiNode avatarSlot = row.Child("AvatarSlot");
    // The position column ends at 20 + 110 = 130, so a centre half an avatar further right puts
    // the avatar's left edge exactly there.
    avatarSlot.Anchor({0, 0.5f}).At(130 + L::kRowAvatar / 2, 0).Size(L::kRowAvatar, L::kRowAvatar);
    view->avatarLoader = BuildAvatarView(avatarSlot, "Avatar", L::kRowAvatar, false);
    // The avatar ends at 130 + kRowAvatar, which leaves a gap of 20 before the name.
    const float nameLeft = 150 + L::kRowAvatar;
    // The name ends where the medal begins: 260 at the right is kept for the score, and the
    // medal's width comes before that. A change to either column has to be made here too.
    const float nameWidth = L::kRowWidth - nameLeft - L::kRowMedal - 260;
    view->nameText = row.Child("Name")
                         .Anchor({0, 0.5f})
                         .Pivot({0, 0.5f})
                         .At(nameLeft, 0)
                         .Size(nameWidth, L::kRowHeight)
                         .Text("", L::kFontBody, L::kRowInk, engine::TextAnchor::MiddleLeft)
                         .NoRaycast()
                         .Get<engine::Text>();
    // Shares the plain name's rectangle, and both are left active, so filling in both would draw
    // one over the other.
    view->nameProText = row.Child("NamePro")
                            .Anchor({0, 0.5f})
                            .Pivot({0, 0.5f})
                            .At(nameLeft, 0)
                            .Size(nameWidth, L::kRowHeight)
                            .Text("", L::kFontBody, L::kHighlightedName, engine::TextAnchor::MiddleLeft)
                            .NoRaycast()
                            .Get<engine::Text>();
    // No sprite is set yet; white leaves a later medal's own colours unchanged.
    view->medalImage = row.Child("Medal")
                           .Anchor({1, 0.5f})
                           .At(-260 - L::kRowMedal / 2, 0)
                           .Size(L::kRowMedal, L::kRowMedal)
                           .Image(engine::Color::White())
                           .PreserveAspect()
                           .NoRaycast()
                           .Get<engine::Image>();
    // Reaches from 24 to 254 in from the right edge, so it stays 6 clear of the medal, which ends
    // at 260.
    view->scoreText = row.Child("Score")
                          .Anchor({1, 0.5f})
                          .Pivot({1, 0.5f})
                          .At(-24, 0)
                          .Size(230, L::kRowHeight)
                          .Text("", L::kFontBody, L::kRowInk, engine::TextAnchor::MiddleRight)
                          .NoRaycast()
                          .Get<engine::Text>();
}

}  // namespace

// Sets no anchor or position, so placing the row is left to the caller.
RowLeaderboardMgr* BuildRowLeaderboard(engine::UiNode& parent) {
    engine::UiNode row = parent.Child("RowPlayer");
    row.Size(L::kRowWidth, L::kRowHeight);
    BuildRow(row);
    return row.Get<RowLeaderboardMgr>();
}

// Anchor and pivot are both at the top centre, so a row's offset is measured from its parent's top
// edge to its own.
engine::Template RowLeaderboardTemplate() {
    return engine::Template("RowLeaderboard", [](engine::Object& root) {
        engine::UiNode row(root);
        row.Anchor({0.5f, 1}).Pivot({0.5f, 1}).Size(L::kRowWidth, L::kRowHeight);
        BuildRow(row);
    });
}

}  // namespace scenes
