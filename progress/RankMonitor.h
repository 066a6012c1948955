// Announces a higher rank once: when enabled (the level map's scene), it opens the rank-up dialog for a
// rank above the highest one already shown. Ranks reached through a merge of the user record count as
// shown without a dialog. The mark is progress data in the preference store; the component holds none.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

class RankMonitor : public engine::Component {
  public:
    static constexpr const char* TAG = "RankMonitor";
    static constexpr const char* SP_LAST_RANK_SHOWN = "kvx.rm_001";  // Highest extended rank code shown.

    engine::Handle<engine::Object> rankPanel;  // The rank-up dialog's root; set in the scene.

    // Opens the dialog and stores the code when the current rank's code is above the one shown.
    void CheckRankUnlocked();
    // Called after each merge of the user record, so that ranks reached on another device are not announced.
    static void SyncRankShown();
    // Forgets the rank shown (no save), so a new player is told of every rank again; the player reset.
    static void Reset();

  protected:
    void OnEnable() override;
};
