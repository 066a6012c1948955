// The player's daily-challenge progress and trophies. For now only the player reset's part: deleting the
// stored progress and trophy keys; the progress, trophies and their merge come with the daily challenges.
#pragma once

class UserDCMgr {
  public:
    UserDCMgr() = delete;

    static constexpr const char* SP_DC_PROGRESS_TO_SYNC = "spus_0331";
    static constexpr const char* SP_DC_TROPHIES_TO_SYNC = "spus_0333";
    static constexpr const char* SP_DC_TROPHIES = "spus_0332";
    static constexpr const char* SP_DC_TROPHY_COUNT = "spus_0332b";
    static constexpr const char* SP_DC_TROPHY_GOLD = "spus_0332c";
    static constexpr const char* SP_DC_TROPHY_SILVER = "spus_0332d";
    static constexpr const char* SP_DC_TROPHY_BRONZE = "spus_0332e";

    // Deletes the progress and trophy keys (no save); leaves the month file and "spus_0330" alone.
    static void Reset();
};
