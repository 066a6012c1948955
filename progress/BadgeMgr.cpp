// The badge record's reset, the beta badge's grant and the years badge's pending advance.
#include "progress/BadgeMgr.h"

#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"

void BadgeMgr::ClearLocalState() {
    TavrinPrefs::DeleteKeys({SP_BADGES, SP_BADGES_TO_SYNC, SP_YEARS_ADVANCE});
}

void BadgeMgr::GrantBetaBadgeIfNeeded() {
    if (!Tavrin::IsBetaBuild())
        return;
    // The badge record is not kept yet; a beta build logs that the grant is still owed.
    Tavrin::LogW("kvx.m_BM", "Beta badge not granted: the badge record is not available yet.");
}

void BadgeMgr::RefreshYearsBadge() {
    // The years badge follows the account's creation date; the badge record that stores it is not kept
    // yet, so there is nothing to bring up to date.
}

bool BadgeMgr::TryConsumeYearsBadgeAdvance(int& years) {
    years = TavrinPrefs::GetInt(SP_YEARS_ADVANCE, 0);
    TavrinPrefs::DeleteKey(SP_YEARS_ADVANCE);
    return years > 0;
}
