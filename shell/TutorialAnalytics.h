// The tutorial funnel's analytics: user properties and events through the analytics front.
#pragma once

#include <string>

#include "shell/TutorialExperiment.h"

class TutorialAnalytics {
  public:
    TutorialAnalytics() = delete;

    static void SetOnboardingVariant(TutorialExperimentVariant variant);
    static void SetFirstRunChoice(const std::string& choice);
    static void SetFirstRunResult(const std::string& result);
    static void LogVariantAssigned(TutorialExperimentVariant variant);
    static void LogPromptShown();
    static void LogPromptChoice(const std::string& choice);
};
