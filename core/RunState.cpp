// The registry of run-long state resets.
#include "core/RunState.h"

#include <vector>

#include "engine/Event.h"

namespace {

std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;  // Built during static initialisation, in any file's order.
    return resets;
}

}  // namespace

bool RunState::Register(void (*reset)()) {
    Resets().push_back(reset);
    return true;
}

void RunState::ResetAll() {
    engine::ClearEveryEventForTest();  // Listeners belong to the run that added them.
    for (void (*reset)() : Resets())
        reset();
}
