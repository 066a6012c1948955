// The tutorial's progress flags.
#include "shell/TutorialProgress.h"

#include "core/TavrinPrefs.h"

namespace {
// Keeps each progress flag under its own preference key and removes the key to clear it. The
// getters default to false, so a removed flag and one never set read the same.
void SetFlag(const char* key, bool value) {
    if (value) {
        TavrinPrefs::SetBool(key, true, true);
    } else {
        TavrinPrefs::DeleteKey(key);
        // The deletion is followed by an explicit save, as DeleteKey is given no save argument.
        TavrinPrefs::Save();
    }
}
}  // namespace

bool TutorialProgress::AreBasicsCompleted() {
    return TavrinPrefs::GetBool(SP_BASICS_COMPLETED, false);
}
bool TutorialProgress::IsOnboardingSkipped() {
    return TavrinPrefs::GetBool(SP_ONBOARDING_SKIPPED, false);
}
bool TutorialProgress::IsOnboardingResolved() {
    // Either flag is enough, so clearing one leaves onboarding resolved while the other is set.
    return AreBasicsCompleted() || IsOnboardingSkipped();
}
void TutorialProgress::SetBasicsCompleted(bool value) {
    SetFlag(SP_BASICS_COMPLETED, value);
}
void TutorialProgress::SetTechniquesCompleted(bool value) {
    SetFlag(SP_TECHNIQUES_COMPLETED, value);
}
void TutorialProgress::SetOnboardingSkipped(bool value) {
    SetFlag(SP_ONBOARDING_SKIPPED, value);
}
