// Filling an entry from the merged event history, and its two taps.
#include "challenges/EventListItemMgr.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "challenges/EventDetailPanel.h"
#include "challenges/EventMedalItemMgr.h"
#include "challenges/EventMedalYearButton.h"
#include "challenges/UserEventHistory.h"
#include "core/SFX_Manager.h"
#include "core/Tavrin.h"
#include "engine/ui/RectTransform.h"
#include "online/WebImageCrossFade.h"
#include "online/WebImageHelper.h"

namespace {

void PlaceAtScaleOne(engine::Object* object) {
    if (auto* rect = object->GetComponent<engine::RectTransform>())
        rect->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// An unset or expired handle is ignored, so a template may leave these objects out.
void SetShown(const engine::Handle<engine::Object>& object, bool shown) {
    if (engine::Object* o = object.Get())
        o->SetActive(shown);
}

}  // namespace

// Clears the previous event's years first, because an entry can be filled again. The order after
// that matters: the cross-fade is found before the first postcard is requested, and the medals
// exist before the selection is drawn.
void EventListItemMgr::SetData(EventMgr::EventId eventId, EventDetailPanel* detailPanel) {
    eventDetailPanel = detailPanel;
    currentEventId = eventId;
    starsByYear.clear();
    medalItemByYear.clear();
    currentDisplayYear = 0;
    currentDisplayStars = 0;
    const int id = static_cast<int>(eventId);
    if (engine::Text* name = nameText.Get())
        name->SetText(EventMgr::GetName(id));

    const UserEventHistory::HistoryMap history = UserEventHistory::GetUserEventHistoryMap();
    const auto found = history.find(id);
    if (found == history.end() || found->second.empty())
        return;  // Never completed: the template's look stays.

    SetShown(notCompletedText, false);
    SetShown(lockedIcon, false);
    SetShown(unlockedIcon, true);
    engine::Object* postcard = unlockedIcon.Get();
    if (postcard != nullptr) {
        auto* fade = postcard->GetComponent<WebImageCrossFade>();
        // Reuses a cross-fade already on the postcard, so filling the entry again does not add a
        // second one.
        unlockedIconCrossFade = fade != nullptr ? fade : postcard->AddComponent<WebImageCrossFade>();
    }

    // Latest year first; entries of one year keep their stored order.
    std::vector<UserEventHistory::UserEventHistoryData> entries = found->second;
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.Year > b.Year; });
    // After the sort the front entry is the latest: 2023, 2025, 2024 become 2025, 2024, 2023, and
    // 2025 is shown.
    currentDisplayYear = entries.front().Year;
    SetPostcardByYear(currentDisplayYear);

    for (const UserEventHistory::UserEventHistoryData& entry : entries) {
        engine::Object* parent = content.Get();
        // Without a parent no medals can be made, but the postcard below still gets its handler.
        if (parent == nullptr)
            break;
        engine::Object* itemObject = medalItemPrefab.Instantiate(parent);
        PlaceAtScaleOne(itemObject);
        // Should a year occur twice, the later entry's stars replace the earlier ones here.
        starsByYear[entry.Year] = entry.Stars;
        auto* item = itemObject->GetComponent<EventMedalItemMgr>();
        medalItemByYear[entry.Year] = item;
        if (item != nullptr)
            item->SetData(id, entry.Year, entry.Stars);
        // EventMedalYearButton looks for a button on its own object, so it has to sit beside the
        // button, which may be a child of the item.
        engine::Object* buttonObject = itemObject;
        if (auto* button = itemObject->GetComponentInChildren<engine::Button>(true))
            buttonObject = button->GetObject();
        auto* yearButton = buttonObject->GetComponent<EventMedalYearButton>();
        if (yearButton == nullptr)
            yearButton = buttonObject->AddComponent<EventMedalYearButton>();
        // Must follow AddComponent: the component has no parent, year or stars until this call
        // passes them in.
        yearButton->Configure(this, entry.Year, entry.Stars);
    }

    if (postcard != nullptr) {
        if (unlockedIconButton.Get() == nullptr) {
            auto* button = postcard->GetComponent<engine::Button>();
            unlockedIconButton = button != nullptr ? button : postcard->AddComponent<engine::Button>();
        }
        // An entry filled again keeps one handler.
        unlockedIconButton->OnClick().RemoveOwner(this);
        // The handle lets the handler do nothing once the entry is gone. Passing this as the owner
        // is what allows RemoveOwner to find the handler on a later fill.
        unlockedIconButton->OnClick().Add(
            [self = engine::Handle<EventListItemMgr>(this)] {
                if (EventListItemMgr* me = self.Get())
                    me->OnPostcardClicked();
            },
            this);
    }

    const auto stars = starsByYear.find(currentDisplayYear);
    // Read from the map once the loop has filled it, so the opening selection uses the same source
    // as a tap on the postcard.
    currentDisplayStars = stars != starsByYear.end() ? stars->second : 0;
    RefreshSelection();
}

// Called by the tapped medal's EventMedalYearButton. The year is stored first because
// RefreshSelection compares each medal with it.
void EventListItemMgr::OnMedalYearClicked(int year, int stars) {
    currentDisplayYear = year;
    currentDisplayStars = stars;
    SFX_Manager::PlayClick();
    SetPostcardByYear(year);
    RefreshSelection();
}

void EventListItemMgr::OnPostcardClicked() {
    SFX_Manager::PlayClick();
    // Looks the stars up again for the year on display; a year without an entry opens the detail
    // view with 0 stars.
    const auto stars = starsByYear.find(currentDisplayYear);
    currentDisplayStars = stars != starsByYear.end() ? stars->second : 0;
    if (EventDetailPanel* detail = eventDetailPanel.Get())
        detail->Show(static_cast<int>(currentEventId), currentDisplayYear, currentDisplayStars);
}

// Prefers the cross-fade and falls back to the template's plain web image when there is none. A
// failure is reported and not passed on, so the rest of the entry is still filled.
void EventListItemMgr::SetPostcardByYear(int year) {
    try {
        const EventMgr::PostcardFiles files =
            EventMgr::GetPostcardFiles(static_cast<int>(currentEventId), year);
        if (WebImageCrossFade* fade = unlockedIconCrossFade.Get())
            fade->SetFileNameWithFallback(files.Primary, files.Fallback);
        else if (WebImageHelper* helper = unlockedIconWebHelper.Get())
            helper->SetFileNameWithFallback(files.Primary, files.Fallback);
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
    }
}

// Visits each medal rather than just the two that changed, so the old selection is cleared without
// having to be remembered.
void EventListItemMgr::RefreshSelection() {
    for (auto& [year, item] : medalItemByYear) {
        if (EventMedalItemMgr* medal = item.Get())
            medal->SetSelectedState(year == currentDisplayYear);
    }
}
