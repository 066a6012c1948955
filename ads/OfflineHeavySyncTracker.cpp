// The offline-play tracker's win call.
#include "ads/OfflineHeavySyncTracker.h"

void OfflineHeavySyncTracker::RegisterOfflineLevelWon() {
    // No tracker is live in this build, and without one a win counts nothing.
}

void OfflineHeavySyncTracker::RegisterAdShown() {
    // No tracker is live in this build, and without one an ad shown changes nothing.
}
