// The tutorial funnel's analytics calls.
#include "shell/TutorialAnalytics.h"

#include <cstdint>

#include "ads/FirebaseMgr.h"

// Turns tutorial milestones into analytics events and user properties, sent through the single
// FirebaseMgr instance. Enum arguments are first mapped to short texts, so events and properties
// use the same words. The started, completed and abandoned events carry the same entry and source
// pair, which lets the stages of one launch be compared.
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
    // Property and event are both fed from one text, so they cannot disagree about the variant.
    FirebaseMgr::Instance().SetUserProperty_tvr("onboarding_variant", value);
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr("onboarding_variant_assigned", {{"variant", value}});
}

void TutorialAnalytics::LogPromptShown() {
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr("tutorial_prompt_shown",
                                                  {{"source", std::string("first_run")}});
}

void TutorialAnalytics::LogPromptChoice(const std::string& choice) {
    // The choice is kept as a user property as well as being logged with the event.
    SetFirstRunChoice(choice);
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr("tutorial_prompt_choice",
                                                  {{"source", std::string("first_run")}, {"choice", choice}});
}

std::string TutorialAnalytics::EntryValue(TutorialEntryPoint entry) {
    // Every entry other than Techniques reads as basic, so a new entry point would be counted as
    // basic until it gets a case here.
    return entry == TutorialEntryPoint::Techniques ? "advanced" : "basic";
}

std::string TutorialAnalytics::SourceValue(TutorialLaunchSource source) {
    return source == TutorialLaunchSource::FirstRun ? "first_run" : "setup";
}

void TutorialAnalytics::LogTutorialStarted(TutorialEntryPoint entry, TutorialLaunchSource source) {
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr(
        "tutorial_started", {{"entry", EntryValue(entry)}, {"source", SourceValue(source)}});
}

void TutorialAnalytics::LogTutorialCompleted(TutorialEntryPoint entry, TutorialLaunchSource source) {
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr(
        "tutorial_completed", {{"entry", EntryValue(entry)}, {"source", SourceValue(source)}});
    // Only a first run writes the result property, so a replay from the setup leaves the first-run
    // outcome alone. Finishing Techniques on a first run gives "completed_advanced".
    if (source == TutorialLaunchSource::FirstRun)
        SetFirstRunResult("completed_" + EntryValue(entry));
}

void TutorialAnalytics::LogTutorialAbandoned(TutorialEntryPoint entry, TutorialLaunchSource source,
                                             int stepId) {
    // The step is passed as a 64-bit integer, not as text like the other two parameters.
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr("tutorial_abandoned",
                                                  {{"entry", EntryValue(entry)},
                                                   {"source", SourceValue(source)},
                                                   {"step", static_cast<std::int64_t>(stepId)}});
    // Same property as for completion: leaving the basics on a first run gives "abandoned_basic".
    if (source == TutorialLaunchSource::FirstRun)
        SetFirstRunResult("abandoned_" + EntryValue(entry));
}
