// The player's messages for the server's codes, with and without any network.
#include <gtest/gtest.h>

#include "online/WSErrors.h"
#include "platform/Settings.h"

namespace {

// Checks which text a player sees for a server code. Listed codes have a fixed message, and other
// codes fall back to a general one that depends on whether the device reports a network.
TEST(WSErrors, EveryCodeHasItsMessage) {
    const std::vector<std::pair<int, std::string>> table = {
        {0, "No error occurred."},
        {10, "We couldn\u2019t retrieve your data at the moment. Please try again later."},
        {20, "Your changes could not be saved. Please try again."},
        {30, "Your account could not be identified. Please restart the app or log in again."},
        {40, "An unexpected error occurred. Please restart the app and try again."},
        {50, "The game servers are currently under maintenance. Please try again later."},
        {60, "The service is temporarily unavailable. Please try again in a few minutes."},
        {70, "We couldn\u2019t send the email. Please check your connection and try again."},
        {71, "Your account has been banned. Please contact support if you believe this is a mistake."},
        {90, "The event has finished."},
        {100, "Your app version is no longer supported. Please update the app to continue playing."},
        {55, "The service is temporarily unavailable."},
        {-1, "The service is temporarily unavailable."},
    };
    // 55 and -1 have no entry of their own and get the general sentence, which is shorter than the
    // one for 60.
    for (const auto& [code, message] : table)
        EXPECT_EQ(WSErrors::GetMessage(code), message) << code;
}

TEST(WSErrors, UnknownCodesWithoutAnyNetworkAskForTheInternet) {
    // The first test needs the device to be reachable for its last two rows; here the same codes
    // must give the other text. Code 20 keeps its message, since having an answer from the server
    // matters more than the present state of the network.
    platform::Settings::SetForTest("device.networkReachable", "false");
    EXPECT_EQ(WSErrors::GetMessage(-1), "Internet connection needed.");
    EXPECT_EQ(WSErrors::GetMessage(55), "Internet connection needed.");
    EXPECT_EQ(WSErrors::GetMessage(20), "Your changes could not be saved. Please try again.");
}

}  // namespace
