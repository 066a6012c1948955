// The terms gate over the preference store.
#include "core/TermsGate.h"

#include "core/TavrinPrefs.h"

bool TermsGate::IsAccepted() {
    return TavrinPrefs::GetBool(SP_TERMS_ACCEPTED, false);
}

void TermsGate::Accept() {
    TavrinPrefs::SetBool(SP_TERMS_ACCEPTED, true, true);
}
