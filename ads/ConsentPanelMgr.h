// The app's own consent panel, shown when the consent left personalised ads refused: consent again, or
// confirm the refusal (which removes the game account from this device). Owns the stored flag that the
// refusal was confirmed ("kvx.asa_CPM_001"); while it is set the panel is not asked for again.
#pragma once

#include "engine/Component.h"

class ConsentPanelMgr : public engine::Component {
  public:
    static constexpr const char* SP_CONSENT_SHOW = "kvx.asa_CPM_001";

    static bool IsConsentShown();             // False until stored.
    static void SetConsentShown(bool value);  // True is saved at once; false deletes the key.

    void Consent_OnClick();
    void DoNotConsent_OnClick();
};
