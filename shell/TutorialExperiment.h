// The first-run experiment: whether a new player is offered the tutorial, drawn once per install and
// stored as its analytics text.
#pragma once

#include <string>

enum class TutorialExperimentVariant { Unassigned = 0, Tutorial = 1, Control = 2 };

class TutorialExperiment {
  public:
    TutorialExperiment() = delete;

    static constexpr const char* SP_FIRST_RUN_VARIANT = "kvx.tut_004";

    static TutorialExperimentVariant GetFirstRunVariant();  // An unknown text reads as Unassigned.
    // The stored variant, or a new even draw (stored at once) with isNewAssignment set.
    static TutorialExperimentVariant GetOrAssignFirstRunVariant(bool& isNewAssignment);
    static std::string ToAnalyticsValue(TutorialExperimentVariant variant);
};
