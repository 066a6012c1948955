// The event medals panel: every event of the yearly calendar with the medals the player won in each, the
// current (or next) event first, then the completed and the pending ones by name, under the player's
// totals of gold, silver and bronze medals. Built once, on its first frame; a later opening only hides
// the detail view. UI state only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "challenges/EventMgr.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/Template.h"

class EventDetailPanel;
class NumberCounter;

class EventPanel : public engine::Component {
  public:
    // One event of the list.
    struct AuxEventData {
        EventMgr::EventId id = EventMgr::EventId::NONE;
        std::string name;
        bool completed = false;
    };

    // Set in the scene.
    engine::Handle<engine::Object> contentList;  // The parent of the list rows.
    engine::Template eventListItemPrefab;        // Carries an EventListItemMgr.
    engine::Template eventListItemTitlePrefab;   // A title row: one text.
    engine::Handle<NumberCounter> goldCounter;
    engine::Handle<NumberCounter> silverCounter;
    engine::Handle<NumberCounter> bronzeCounter;
    engine::Handle<engine::Object> eventDetailPanel;
    // Found when the panel starts.
    engine::Handle<EventDetailPanel> eventDetailPanelMgr;

    void LoadUI();
    // The 28 events with their localised names, by name (equal names in id order).
    static std::vector<AuxEventData> GetAuxEventDataList();
    // Gold, silver and bronze medals over the merged history.
    static std::array<int, 3> GetMergedMedalCounters();

    bool IsLoaded() const { return loaded; }

  protected:
    void OnEnable() override;
    void Start() override;

  private:
    void AddTitle(const char* key, const char* english);
    void AddEntry(EventMgr::EventId id);

    bool loaded = false;
};
