// The won-games breakdown pop-up.
#include "progress/WonDetailPanel.h"

#include <algorithm>

#include "engine/Object.h"

void WonDetailPanel::Show(int classic, int map, int dc, int event) {
    // Pointers to the handles let one loop serve all four counters.
    const std::pair<const engine::Handle<NumberCounter>*, int> counts[] = {
        {&wonClassicNC, classic}, {&wonMapNC, map}, {&wonDCNC, dc}, {&wonEventNC, event}};
    for (const auto& [counter, value] : counts) {
        if (NumberCounter* c = counter->Get()) {
            // Starting again from 0 keeps a repeated Show from counting on from the previous
            // numbers.
            c->InitValue(0);
            c->SetValue(std::max(value, 0));
        }
    }
    GetObject()->SetActive(true);
}

void WonDetailPanel::Hide() {
    GetObject()->SetActive(false);
}
