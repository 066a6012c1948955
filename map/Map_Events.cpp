// The map scenes' events.
#include "map/Map_Events.h"

// Thin forwarders that raise the two static map events with their arguments passed through
// unchanged.
void Map_Events::On_LevelSelected_Method(int levelID) {
    On_LevelSelected.Raise(levelID);
}

void Map_Events::On_OverwriteLevel_Method(int levelUnifnishedID, int levelID, int difficulty) {
    On_OverwriteLevel.Raise(levelUnifnishedID, levelID, difficulty);
}
