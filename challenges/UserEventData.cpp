// The current event record's reset.
#include "challenges/UserEventData.h"

#include "core/TavrinPrefs.h"

void UserEventData::Reset() {
    TavrinPrefs::DeleteKey(SP_EVENT_DATA);
    instance.reset();
}
