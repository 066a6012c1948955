// The high-score pop-up and its look-up of the five sections.
#include "progress/HighScoreDetailPanel.h"

#include <algorithm>

#include "engine/Object.h"

// Fills the five score counters and switches the pop-up's object on and off. Show has FindCounters
// resolve the handles, sets the values and only then activates the object; a section without a
// counter is skipped. The search is marked done before it runs, so a failed one is not repeated.
void HighScoreDetailPanel::FindCounters() {
    if (searched)
        return;
    searched = true;
    engine::Handle<NumberCounter>* fields[] = {&easyNC, &normalNC, &hardNC, &veryHardNC, &masterNC};
    const std::vector<engine::Object*> subtree = GetObject()->SubtreeInOrder(true);  // Depth-first.
    for (std::size_t i = 0; i < SECTION_NAMES.size(); ++i) {
        if (*fields[i])
            continue;
        for (engine::Object* o : subtree) {
            if (o == GetObject() || o->Name() != SECTION_NAMES[i])
                continue;
            // A matching name without a counter beneath it does not end the search; a later object
            // of that name may still have one.
            if (NumberCounter* counter = o->GetComponentInChildren<NumberCounter>(true)) {
                *fields[i] = counter;
                break;
            }
        }
    }
}

void HighScoreDetailPanel::Show(int easy, int normal, int hard, int veryHard, int master) {
    FindCounters();
    const std::pair<const engine::Handle<NumberCounter>*, int> scores[] = {
        {&easyNC, easy}, {&normalNC, normal}, {&hardNC, hard}, {&veryHardNC, veryHard}, {&masterNC, master}};
    for (const auto& [counter, value] : scores) {
        if (NumberCounter* c = counter->Get()) {
            c->InitValue(0);
            c->SetValue(std::max(value, 0));
        }
    }
    GetObject()->SetActive(true);
}

void HighScoreDetailPanel::Hide() {
    GetObject()->SetActive(false);
}
