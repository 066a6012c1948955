// The main menu's event medals panel: the panel with its medal totals and scrolling list, the list entry,
// the title row, the medal item of one year and the detail view, with the sizes and colours of their
// reference layout.
#pragma once

#include "engine/Template.h"
#include "engine/ui/Color.h"
#include "engine/ui/UiBuilder.h"
#include "scenes/common/Theme.h"

class EventDetailPanel;
class EventPanel;

namespace scenes {

namespace event_medals_layout {
inline constexpr engine::Color kDimmer = theme::kDimmer;
inline constexpr engine::Color kPanel = theme::kPanel;
inline constexpr engine::Color kInk = theme::kInk;
inline constexpr engine::Color kInkSoft = theme::kInkSoft;
inline constexpr engine::Color kEntry{0.95f, 0.96f, 0.98f};
inline constexpr engine::Color kLockedCard{0.85f, 0.86f, 0.90f};
inline constexpr engine::Color kYearPill{0.22f, 0.26f, 0.36f};  // Under the light year texts.
inline constexpr engine::Color kGold{0.96f, 0.76f, 0.16f};
inline constexpr engine::Color kSilver{0.70f, 0.73f, 0.78f};
inline constexpr engine::Color kBronze{0.80f, 0.50f, 0.20f};
inline constexpr float kPanelWidth = 1000.0f;
inline constexpr float kPanelHeight = 1700.0f;
inline constexpr float kListTop = 300.0f;  // Below the title and the totals.
inline constexpr float kTotalsTop = 170.0f;
inline constexpr float kTotalsHeight = 90.0f;
inline constexpr float kRowWidth = 860.0f;  // Inside the list's viewport.
inline constexpr float kEntryHeight = 300.0f;
inline constexpr float kTitleHeight = 90.0f;
inline constexpr float kPostcardWidth = 330.0f;
inline constexpr float kPostcardHeight = 250.0f;
inline constexpr float kMedalItemWidth = 120.0f;
inline constexpr float kMedalItemHeight = 160.0f;
inline constexpr float kMedalSize = 100.0f;
inline constexpr float kYearHeight = 46.0f;
inline constexpr float kCloseSize = 110.0f;
inline constexpr float kDetailWidth = 920.0f;
inline constexpr float kDetailHeight = 1180.0f;
inline constexpr float kDetailPostcardWidth = 800.0f;
inline constexpr float kDetailPostcardHeight = 600.0f;
inline constexpr float kDetailMedalSize = 220.0f;
inline constexpr int kFontTitle = theme::kFontHeading;
inline constexpr int kFontName = theme::kFontBody;
inline constexpr int kFontBody = theme::kFontBody;
inline constexpr int kFontSmall = theme::kFontSmall;
}  // namespace event_medals_layout

// One event of the list ("EventListItem"): name, not-completed text, locked and postcard icons and the row
// the medal items go into.
engine::Template EventListItemTemplate();
// A title row of the list ("EventListItemTitle"): one text.
engine::Template EventListItemTitleTemplate();
// One year's medal ("EventMedalItem"): the medal, the year on its pill, a button over both.
engine::Template EventMedalItemTemplate();
// The detail view under parent ("EventDetailPanel"); starts hidden.
EventDetailPanel* BuildEventDetailPanel(engine::UiNode& parent);
// The medals panel under parent ("EventHistoryPanel"), with its detail view; starts hidden.
EventPanel* BuildEventPanel(engine::UiNode& parent);

}  // namespace scenes
