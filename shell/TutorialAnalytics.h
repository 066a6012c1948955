// The tutorial funnel's analytics: user properties and events through the analytics front.
#pragma once

#include <string>

#include "shell/TutorialExperiment.h"
#include "shell/TutorialRuntime.h"

class TutorialAnalytics {
  public:
    TutorialAnalytics() = delete;

    static void SetOnboardingVariant(TutorialExperimentVariant variant);
    static void SetFirstRunChoice(const std::string& choice);
    static void SetFirstRunResult(const std::string& result);
    static void LogVariantAssigned(TutorialExperimentVariant variant);
    static void LogPromptShown();
    static void LogPromptChoice(const std::string& choice);
    static void LogTutorialStarted(TutorialEntryPoint entry, TutorialLaunchSource source);
    // For a first run, the result property follows the event.
    static void LogTutorialCompleted(TutorialEntryPoint entry, TutorialLaunchSource source);
    static void LogTutorialAbandoned(TutorialEntryPoint entry, TutorialLaunchSource source, int stepId);

    static std::string EntryValue(TutorialEntryPoint entry);      // "advanced" or "basic".
    static std::string SourceValue(TutorialLaunchSource source);  // "first_run" or "setup".
};
