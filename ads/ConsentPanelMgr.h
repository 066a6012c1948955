// The app's own consent panel: whether it has been shown is kept in preferences. What stands so far is
// the flag the information panel clears; the panel itself comes with the ads.
#pragma once

class ConsentPanelMgr {
  public:
    ConsentPanelMgr() = delete;

    static constexpr const char* SP_CONSENT_SHOWN = "kvx.asa_CPM_001";

    static void SetConsentShown(bool shown);  // Saved at once.
    static bool GetConsentShown();            // False until stored.
};
