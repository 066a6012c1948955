// The beta badge's grant.
#include "progress/BadgeMgr.h"

#include "core/Tavrin.h"

void BadgeMgr::GrantBetaBadgeIfNeeded() {
    if (!Tavrin::IsBetaBuild())
        return;
    // The badge record is not kept yet; a beta build logs that the grant is still owed.
    Tavrin::LogW("kvx.m_BM", "Beta badge not granted: the badge record is not available yet.");
}
