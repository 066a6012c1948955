// Building the medals list: totals, the events by name, and the three groups.
#include "challenges/EventPanel.h"

#include <algorithm>
#include <exception>
#include <tuple>

#include "challenges/EventDetailPanel.h"
#include "challenges/EventListItemMgr.h"
#include "challenges/UserEventHistory.h"
#include "core/Tavrin.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "platform/Utf8.h"
#include "progress/ProfilePanel.h"
#include "widgets/NumberCounter.h"

namespace {

// An object without a RectTransform is left as it is. The scale is set after the object has been
// placed under its parent, so the final local scale is 1 on each axis.
void PlaceAtScaleOne(engine::Object* object) {
    if (auto* rect = object->GetComponent<engine::RectTransform>())
        rect->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// A letter as a reader orders it: case and the accents of the Latin letters the game's languages use set
// aside (they only break ties).
char32_t FoldLetter(char32_t c) {
    // Plain capitals move by offset, so Q becomes q. Accented capitals lie outside this range and
    // are mapped by the switch, straight to the unaccented small letter.
    if (c >= U'A' && c <= U'Z')
        return c - U'A' + U'a';
    switch (c) {
        case U'á':
        case U'à':
        case U'â':
        case U'ä':
        case U'Á':
        case U'À':
        case U'Â':
        case U'Ä':
            return U'a';
        case U'é':
        case U'è':
        case U'ê':
        case U'ë':
        case U'É':
        case U'È':
        case U'Ê':
        case U'Ë':
            return U'e';
        case U'í':
        case U'ì':
        case U'î':
        case U'ï':
        case U'Í':
        case U'Ì':
        case U'Î':
        case U'Ï':
            return U'i';
        case U'ó':
        case U'ò':
        case U'ô':
        case U'ö':
        case U'Ó':
        case U'Ò':
        case U'Ô':
        case U'Ö':
            return U'o';
        case U'ú':
        case U'ù':
        case U'û':
        case U'ü':
        case U'Ú':
        case U'Ù':
        case U'Û':
        case U'Ü':
            return U'u';
        case U'ç':
        case U'Ç':
            return U'c';
        // Digits, spaces and letters of other scripts keep their code point, so they are ordered
        // by its value.
        default:
            return c;
    }
}

// Works on decoded code points, not UTF-8 bytes, because FoldLetter matches whole letters. Each
// letter gives one key element, except ñ, which gives two.
std::u32string SortKey(const std::string& name) {
    std::u32string key;
    for (char32_t c : platform::Utf8::Decode(name)) {
        // Spanish orders ñ after every other n.
        if (c == U'ñ' || c == U'Ñ') {
            // The largest code point follows the n, so ñ sorts after n plus any letter but still
            // before o. "Año" becomes a, n, 0x10FFFF, o: it comes after "Anzio", as 0x10FFFF is
            // greater than z, and before "Aorta", as n is less than o.
            key.push_back(U'n');
            key.push_back(0x10FFFF);
            continue;
        }
        key.push_back(FoldLetter(c));
    }
    return key;
}

}  // namespace

void EventPanel::OnEnable() {
    if (engine::Object* detail = eventDetailPanel.Get())
        detail->SetActive(false);
}

void EventPanel::Start() {
    // Must come before LoadUI: AddEntry hands this handle's target to each row as the row is
    // built.
    if (engine::Object* detail = eventDetailPanel.Get())
        eventDetailPanelMgr = detail->GetComponent<EventDetailPanel>();
    LoadUI();
}

// The profile screen shows the same totals: one count for both.
std::array<int, 3> EventPanel::GetMergedMedalCounters() {
    return ProfilePanel::GetMergedEventMedalCounters();
}

std::vector<EventPanel::AuxEventData> EventPanel::GetAuxEventDataList() {
    const UserEventHistory::HistoryMap history = UserEventHistory::GetUserEventHistoryMap();
    std::vector<AuxEventData> events;
    for (int id = EventMgr::FIRST_EVENT_ID; id <= EventMgr::LAST_EVENT_ID; ++id) {
        // The names are the calendar's static texts: no server time is needed to list the events.
        const auto found = history.find(id);
        // An id counts as completed only if its history entry exists and is not empty.
        events.push_back({static_cast<EventMgr::EventId>(id), EventMgr::GetName(id),
                          found != history.end() && !found->second.empty()});
    }
    // Folded keys decide first, and the plain text only separates names whose keys match: "epoca"
    // and "Época" share a key, then e (0x65) comes before É (0xC9). Identical names keep the id
    // order of the loop above, which needs the stable sort.
    std::stable_sort(events.begin(), events.end(), [](const AuxEventData& a, const AuxEventData& b) {
        const std::u32string ka = SortKey(a.name);
        const std::u32string kb = SortKey(b.name);
        if (ka != kb)
            return ka < kb;
        return platform::Utf8::Decode(a.name) < platform::Utf8::Decode(b.name);
    });
    return events;
}

void EventPanel::AddTitle(const char* key, const char* english) {
    engine::Object* list = contentList.Get();
    if (list == nullptr)
        return;
    engine::Object* title = eventListItemTitlePrefab.Instantiate(list);
    if (auto* text = title->GetComponentInChildren<engine::Text>(true))
        text->SetText(platform::Localization::Translate(key, english));
    PlaceAtScaleOne(title);
}

// The row receives the detail panel's component, or null if Start found none.
void EventPanel::AddEntry(EventMgr::EventId id) {
    engine::Object* list = contentList.Get();
    if (list == nullptr)
        return;
    engine::Object* row = eventListItemPrefab.Instantiate(list);
    PlaceAtScaleOne(row);
    if (auto* entry = row->GetComponent<EventListItemMgr>())
        entry->SetData(id, eventDetailPanelMgr.Get());
}

// Rows are appended and none are removed, so a second call on the same panel would list everything
// twice.
void EventPanel::LoadUI() {
    try {
        const std::array<int, 3> medals = GetMergedMedalCounters();
        // The totals arrive as gold, silver, bronze; a counter not set in the scene is skipped.
        if (NumberCounter* c = goldCounter.Get())
            c->SetValue(medals[0]);
        if (NumberCounter* c = silverCounter.Get())
            c->SetValue(medals[1]);
        if (NumberCounter* c = bronzeCounter.Get())
            c->SetValue(medals[2]);

        const std::vector<AuxEventData> events = GetAuxEventDataList();
        // Without a server time there is no current event yet: every event goes to its group.
        EventMgr::EventId current = EventMgr::EventId::NONE;
        // If this gives nullptr, current stays NONE, which matches no list entry because the ids
        // start at 1.
        if (EventMgr* event = EventMgr::Instance()) {
            current = event->GetId();
            if (current != EventMgr::EventId::NONE) {
                if (event->GetStatus() == EventMgr::EventStatusType::ACTIVE)
                    AddTitle("Dialog/EventMedals/current", "Current");
                else
                    AddTitle("Dialog/EventMedals/next", "Next");
                AddEntry(current);
            }
        }
        // A group's title is added just before its first row, so an empty group shows no title.
        // Both passes walk the sorted list, which keeps each group in name order.
        bool titled = false;
        for (const AuxEventData& event : events) {
            // The current event already stands at the top, so it is left out here even when
            // completed.
            if (event.id == current || !event.completed)
                continue;
            if (!titled)
                AddTitle("Dialog/EventMedals/completed", "Completed");
            titled = true;
            AddEntry(event.id);
        }
        // Reset so that the pending group gets its own title.
        titled = false;
        for (const AuxEventData& event : events) {
            if (event.id == current || event.completed)
                continue;
            if (!titled)
                AddTitle("Dialog/EventMedals/pending", "Pending");
            titled = true;
            AddEntry(event.id);
        }
    } catch (const std::exception& e) {
        Tavrin::HandleException(e);
    }
    // Set after a caught exception too: it tells that the build has run, not that every row was
    // added.
    loaded = true;
}
