// The tutorial funnel's analytics calls.
#include "shell/TutorialAnalytics.h"

#include "ads/FirebaseMgr.h"

void TutorialAnalytics::SetOnboardingVariant(TutorialExperimentVariant variant) {
    FirebaseMgr::Instance().SetUserProperty_tvr("onboarding_variant",
                                                TutorialExperiment::ToAnalyticsValue(variant));
}

void TutorialAnalytics::SetFirstRunChoice(const std::string& choice) {
    FirebaseMgr::Instance().SetUserProperty_tvr("tutorial_choice", choice);
}

void TutorialAnalytics::SetFirstRunResult(const std::string& result) {
    FirebaseMgr::Instance().SetUserProperty_tvr("tutorial_result", result);
}

void TutorialAnalytics::LogVariantAssigned(TutorialExperimentVariant variant) {
    const std::string value = TutorialExperiment::ToAnalyticsValue(variant);
    FirebaseMgr::Instance().SetUserProperty_tvr("onboarding_variant", value);
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr("onboarding_variant_assigned", {{"variant", value}});
}

void TutorialAnalytics::LogPromptShown() {
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr("tutorial_prompt_shown",
                                                  {{"source", std::string("first_run")}});
}

void TutorialAnalytics::LogPromptChoice(const std::string& choice) {
    SetFirstRunChoice(choice);
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr("tutorial_prompt_choice",
                                                  {{"source", std::string("first_run")}, {"choice", choice}});
}
