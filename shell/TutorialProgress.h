// The tutorial's stored progress flags: a flag is stored true or deleted, never stored false.
#pragma once

class TutorialProgress {
  public:
    TutorialProgress() = delete;

    static constexpr const char* SP_BASICS_COMPLETED = "kvx.tut_001";
    static constexpr const char* SP_TECHNIQUES_COMPLETED = "kvx.tut_002";
    static constexpr const char* SP_ONBOARDING_SKIPPED = "kvx.tut_003";

    static bool AreBasicsCompleted();
    static bool IsOnboardingSkipped();
    static bool IsOnboardingResolved();  // Basics completed, or else onboarding skipped.
    static void SetBasicsCompleted(bool value);
    static void SetTechniquesCompleted(bool value);
    static void SetOnboardingSkipped(bool value);
};
