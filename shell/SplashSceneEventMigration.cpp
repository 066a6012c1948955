// The start-up scene's one-time follow-up of the previous app's import for the seasonal events.
#include <exception>

#include "challenges/UserEventHistory.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"
#include "shell/LegacySqliteInProgressMigration.h"
#include "shell/SplashScene.h"

namespace {

// Gives a profile whose step 248 is already marked done one later pass over the event history
// migrations and the event game's import, each call wrapped in Guarded so that a failure is
// reported and the next call still runs.
template <class Work>
void Guarded(const char* contextName, Work work) {
    try {
        work();
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::string("LegacyMigration: ") + contextName);
    }
}

}  // namespace

void SplashScene::RunEventMigrationFollowUpIfNeeded() {
    try {
        // Without the step 248 mark nothing is done or marked. When step 248 runs in this same
        // launch, it has set the follow-up mark itself.
        if (TavrinPrefs::GetBool(SP_EVENT_MIGRATION_FOLLOW_UP_DONE, false) ||
            !TavrinPrefs::GetBool(SP_STEP_248_DONE, false))
            return;
        Tavrin::LogD(TAG, "Event migration follow-up for a profile imported earlier.");
        Guarded("MigrateLegacyHistoryPrefsIfNeeded",
                [] { UserEventHistory::MigrateLegacyHistoryPrefsIfNeeded(); });
        Guarded("MigrateLegacyStatsFormatIfNeeded",
                [] { UserEventHistory::MigrateLegacyStatsFormatIfNeeded(); });
        Guarded("RetryEventMigrationIfNeeded",
                [] { LegacySqliteInProgressMigration::RetryEventMigrationIfNeeded(); });
        // Guarded keeps failures in, so the mark follows one attempt at each call.
        TavrinPrefs::SetBool(SP_EVENT_MIGRATION_FOLLOW_UP_DONE, true, true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "RunEventMigrationFollowUpIfNeeded");
    }
}
