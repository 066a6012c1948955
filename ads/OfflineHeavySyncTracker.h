// Counts levels won while offline, for the offline-heavy analytics event. For now only the call every win
// makes; the tracker object, its counters and the event come with the offline-play tracker.
#pragma once

class OfflineHeavySyncTracker {
  public:
    // Counts a level won offline; nothing without a live tracker (none exists yet) or while online.
    static void RegisterOfflineLevelWon();
    // Called by the providers when a network full-screen ad opens; nothing without a live tracker.
    static void RegisterAdShown();
};
