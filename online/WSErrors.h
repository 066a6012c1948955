// The player's message for a game-server error code, in the current language.
#pragma once

#include <string>

class WSErrors {
  public:
    WSErrors() = delete;

    // Codes outside the table (-1 included) say the internet is needed when the device has no network at
    // all, else that the service is unavailable.
    static std::string GetMessage(int errorCode);
};
