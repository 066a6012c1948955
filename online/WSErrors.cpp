// The game-server error messages.
#include "online/WSErrors.h"

#include <array>
#include <string_view>

#include "platform/AndroidBridge.h"
#include "platform/Localization.h"

namespace {

// Turns a game-server error code into a text for the player by looking it up in a fixed table of
// codes, translation keys and English fallbacks. A code outside the table is explained by the
// state of the network instead.
struct ErrorText {
    int code;
    std::string_view key;
    std::string_view fallback;
};

// The count is part of the type: a twelfth row needs 12 here, and a count above the number of rows
// would add blank rows with code 0.
constexpr std::array<ErrorText, 11> kErrors = {{
    {0, "Error/Webservice/None", "No error occurred."},
    {10, "Error/Webservice/NoData",
     "We couldn\u2019t retrieve your data at the moment. Please try again later."},
    {20, "Error/Webservice/NotSaved", "Your changes could not be saved. Please try again."},
    {30, "Error/Webservice/NoPlayerId",
     "Your account could not be identified. Please restart the app or log in again."},
    {40, "Error/Webservice/InvalidParameters",
     "An unexpected error occurred. Please restart the app and try again."},
    {50, "Error/Webservice/MaintenanceBreak",
     "The game servers are currently under maintenance. Please try again later."},
    {60, "Error/Webservice/ScheduledProcess",
     "The service is temporarily unavailable. Please try again in a few minutes."},
    {70, "Error/Webservice/MailNotSent",
     "We couldn\u2019t send the email. Please check your connection and try again."},
    {71, "Error/Webservice/Banned",
     "Your account has been banned. Please contact support if you believe this is a mistake."},
    {90, "Events/eventFinished", "The event has finished."},
    {100, "Error/Webservice/OldVersion",
     "Your app version is no longer supported. Please update the app to continue playing."},
}};

}  // namespace

// The first row with the code wins, so codes must stay unique: 71 gives the ban message.
std::string WSErrors::GetMessage(int errorCode) {
    for (const ErrorText& e : kErrors) {
        if (e.code == errorCode)
            return platform::Localization::Translate(e.key, e.fallback);
    }
    // Asked for unlisted codes such as -1, where no reply from the server explains the failure.
    if (!platform::AndroidBridge::IsNetworkReachable())
        return platform::Localization::Translate("Error/NoInternet", "Internet connection needed.");
    return platform::Localization::Translate("Error/Webservice/Unknown",
                                             "The service is temporarily unavailable.");
}
