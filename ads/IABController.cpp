// The IAB strings into an ad configuration.
#include "ads/IABController.h"

#include <array>

#include "core/Tavrin.h"
#include "platform/AndroidBridge.h"
#include "platform/ConsentSdk.h"

namespace {

// Purpose n is given when the text is long enough and its character n-1 is '1'.
bool Given(const std::string& text, int purpose) {
    return text.size() >= static_cast<std::size_t>(purpose) && text[purpose - 1] == '1';
}

}  // namespace

// The EU strings come first. The US text is read only if they leave NONE, which happens when one
// is missing, when reading throws, or when a needed purpose is refused although the vendor has
// consent.
IABController::IABController() {
    adConfiguration = AdConfiguration::NONE;
    LoadConsent_EU();
    if (adConfiguration == AdConfiguration::NONE)
        LoadConsent_US();
}

std::optional<std::string> IABController::ReadString(const char* key) {
    const auto prefs = platform::AndroidBridge::DefaultSharedPreferences();
    if (!prefs)
        return std::nullopt;
    return prefs->GetString(key);
}

void IABController::LoadConsent_EU() {
    try {
        const auto c = ReadString(platform::ConsentSdk::IAB_PURPOSE_CONSENTS);
        const auto l = ReadString(platform::ConsentSdk::IAB_PURPOSE_LEGITIMATE_INTERESTS);
        const auto v = ReadString(platform::ConsentSdk::IAB_VENDOR_CONSENTS);
        if (!c || c->empty() || !l || l->empty() || !v || v->empty())
            return;
        // With consents "1011001011", purposes 1, 3 and 4 give FULL. Purpose 2 is '0' there, so
        // FULL survives the loop below only if the legitimate interests have '1' as their second
        // character.
        AdConfiguration configuration = AdConfiguration::LIMITED;
        if (c->size() >= 4 && Given(*c, 1) && Given(*c, 3) && Given(*c, 4))
            configuration = AdConfiguration::FULL;
        else if (Given(*c, 1))
            configuration = AdConfiguration::NON_PERSONALIZED;
        // Each of these purposes needs consent or legitimate interest; a single one with neither
        // overrides even FULL. A text too short to reach a purpose counts as not giving it.
        for (const int purpose : std::array<int, 4>{2, 7, 9, 10}) {
            if (!Given(*c, purpose) && !Given(*l, purpose)) {
                configuration = AdConfiguration::NONE;
                break;
            }
        }
        // Comes last and overrides every earlier result, NONE included. As UNCLEAR is not NONE,
        // the constructor then leaves the US text unread.
        if (!Given(*v, VENDOR_ID))
            configuration = AdConfiguration::UNCLEAR;
        // Stored only once the whole evaluation is through, so an exception on the way leaves NONE
        // and the US text still gets its turn.
        adConfiguration = configuration;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "LoadConsent_EU");
    }
}

void IABController::LoadConsent_US() {
    try {
        const auto gpp = ReadString(platform::ConsentSdk::IAB_GPP_STRING);
        if (!gpp || gpp->empty())
            return;
        // The whole text is compared, so one that differs in a single character already falls
        // through to the unknown case.
        if (*gpp == GPP_FULL) {
            adConfiguration = AdConfiguration::FULL;
        } else if (*gpp == GPP_NON_PERSONALIZED) {
            adConfiguration = AdConfiguration::NON_PERSONALIZED;
        } else {
            // An unknown text allows personalised ads; it is reported so that a new text gets noticed.
            adConfiguration = AdConfiguration::FULL;
            Tavrin::HandleException(nullptr, "Invalid GPPString: " + *gpp);
        }
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "LoadConsent_US");
    }
}

std::string IABController::ConfigurationName(AdConfiguration configuration) {
    switch (configuration) {
        case AdConfiguration::FULL:
            return "FULL";
        case AdConfiguration::NON_PERSONALIZED:
            return "NON_PERSONALIZED";
        case AdConfiguration::LIMITED:
            return "LIMITED";
        case AdConfiguration::UNCLEAR:
            return "UNCLEAR";
        case AdConfiguration::NONE:
            return "NONE";
    }
    return std::to_string(static_cast<int>(configuration));
}
