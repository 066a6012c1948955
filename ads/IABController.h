// Reads the IAB consent strings the consent form leaves in the default shared preferences, the TCF
// version 2 strings (EU) and then, when they decide nothing, the GPP string (US), into one configuration.
// Short-lived: made for each consent check; holds what it read only.
#pragma once

#include <optional>
#include <string>

class IABController {
  public:
    enum class AdConfiguration { FULL = 0, NON_PERSONALIZED = 1, LIMITED = 2, UNCLEAR = 3, NONE = 4 };

    static constexpr int VENDOR_ID = 755;  // The ad network's vendor number in the TCF list.
    static constexpr const char* GPP_FULL = "DBABL~BVQqAAAAAg";
    static constexpr const char* GPP_NON_PERSONALIZED = "DBABL~BVQVAAAAAg";

    IABController();  // Reads the strings now.

    AdConfiguration GetAdConfiguration() const { return adConfiguration; }
    static std::string ConfigurationName(AdConfiguration configuration);

    void LoadConsent_EU();
    void LoadConsent_US();

  private:
    static std::optional<std::string> ReadString(const char* key);  // Throws for a value of another type.

    AdConfiguration adConfiguration = AdConfiguration::NONE;
};
