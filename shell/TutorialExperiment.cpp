// The first-run experiment's draw.
#include "shell/TutorialExperiment.h"

#include "core/TavrinPrefs.h"
#include "platform/Random.h"

// Puts the player in one of two tutorial groups and keeps the result in the preferences, so later
// calls find the same group. The text stored is the one ToAnalyticsValue returns, so its words
// must match those compared here; otherwise a stored group would read as unassigned and be drawn
// again.
TutorialExperimentVariant TutorialExperiment::GetFirstRunVariant() {
    const std::string text = TavrinPrefs::GetString(SP_FIRST_RUN_VARIANT, "");
    if (text == "tutorial")
        return TutorialExperimentVariant::Tutorial;
    if (text == "control")
        return TutorialExperimentVariant::Control;
    return TutorialExperimentVariant::Unassigned;
}

TutorialExperimentVariant TutorialExperiment::GetOrAssignFirstRunVariant(bool& isNewAssignment) {
    const TutorialExperimentVariant stored = GetFirstRunVariant();
    if (stored != TutorialExperimentVariant::Unassigned) {
        isNewAssignment = false;
        return stored;
    }
    // A draw of 0.3 gives Tutorial and 0.7 gives Control; exactly 0.5 falls to Control.
    const TutorialExperimentVariant drawn = platform::Random::Range(0.0f, 1.0f) < 0.5f
                                                ? TutorialExperimentVariant::Tutorial
                                                : TutorialExperimentVariant::Control;
    TavrinPrefs::SetString(SP_FIRST_RUN_VARIANT, ToAnalyticsValue(drawn), true);
    // Lets the caller tell a first assignment from a repeated read.
    isNewAssignment = true;
    return drawn;
}

std::string TutorialExperiment::ToAnalyticsValue(TutorialExperimentVariant variant) {
    switch (variant) {
        case TutorialExperimentVariant::Tutorial:
            return "tutorial";
        case TutorialExperimentVariant::Control:
            return "control";
        default:
            return "unassigned";
    }
}
