// An achievement row.
#include "progress/AchievementListItemMgr.h"

#include <string>

#include "core/Tavrin.h"
#include "engine/Object.h"
#include "platform/CivilTime.h"
#include "platform/Culture.h"

namespace {

void Show(const engine::Handle<engine::Image>& image, bool shown) {
    if (engine::Image* i = image.Get())
        i->GetObject()->SetActive(shown);
}

}  // namespace

// Both branches set the date, the three icons and the background, so a row can be filled again
// with another item without leftovers.
void AchievementListItemMgr::SetData(const AchievementMgr::AchievementListItem& item) {
    achievementId = item.id;
    // Off until the item proves to be unlocked today, at the end of the completed branch.
    Show(background, false);
    if (!item.completed) {
        if (engine::Text* t = date.Get())
            t->GetObject()->SetActive(false);
        Show(iconIncremental, item.incremental);
        Show(iconUnfinished, !item.incremental);
        Show(iconFinishedImage, false);
        if (item.incremental) {
            if (ProgressBar* bar = incrementalProgressBar.Get())
                bar->current = item.completedPercentage;
            if (engine::Text* t = incrementalText.Get())
                t->SetText(std::to_string(item.completedPercentage) + "%");
        }
    } else {
        if (engine::Text* t = date.Get()) {
            // An unlock whose stored status is no day shows no date.
            t->SetText(item.completedDate
                           ? platform::Culture::Current().FormatDate(item.completedDate->ToUnixMs(), "d")
                           : std::string());
            t->GetObject()->SetActive(true);
        }
        Show(iconUnfinished, false);
        Show(iconIncremental, false);
        Show(iconFinishedImage, true);
        if (engine::Image* i = iconFinishedImage.Get())
            i->SetSprite(item.icon);
        // The same clock AchievementUnlocked stamps unlocks with, so "today" here and the stored
        // day agree. A time of 0 or less means no day to compare, and the row stays without its
        // highlight.
        const std::int64_t serverNow = Tavrin::GetServerTimeByTZ();
        if (serverNow > 0 && item.completedDate &&
            platform::CivilTime::FromUnixMs(serverNow).DateNumber() == item.completedDate->DateNumber()) {
            Show(background, true);
        }
    }
    if (engine::Text* t = titleText.Get())
        t->SetText(item.title);
    if (engine::Text* t = descriptionText.Get())
        t->SetText(item.description);
    // An unknown rarity has no label: both its text and its icon are hidden instead of showing an
    // empty badge.
    const std::optional<std::string> label = AchievementMgr::GetRarityLabel(item.rarity);
    if (engine::Text* t = rarityDescription.Get()) {
        t->GetObject()->SetActive(label.has_value());
        t->SetText(label.value_or(""));
        // The text stays white; the rarity's colour goes to the icon below.
        t->SetColor(engine::Color::White());
    }
    if (engine::Image* i = rarityIconImage.Get()) {
        i->GetObject()->SetActive(label.has_value());
        i->SetColor(AchievementMgr::GetRarityColor(item.rarity));
    }
}

void AchievementListItemMgr::SetRowSelectionVisible(bool visible) {
    engine::Image* highlight = rowSelectionImage.Get();
    // With no highlight image assigned, the image on the row's own object stands in, and is faded
    // below instead of being switched off.
    if (highlight == nullptr)
        highlight = GetComponent<engine::Image>();
    if (highlight == nullptr)
        return;
    if (highlight->GetObject() == GetObject())
        highlight->SetAlpha(visible ? 1.0f : 0.0f);  // The row's own image: hiding it would hide the row.
    else
        highlight->GetObject()->SetActive(visible);
}

// Hands over the id from the last SetData, or -1 before the first. Without a callback the click
// does nothing.
void AchievementListItemMgr::OnPointerClick(const engine::PointerEventData&) {
    if (onAchievementSelected)
        onAchievementSelected(achievementId);
}
