// What screens hear of game-server calls without holding on to the client: the end of each reply's
// handling, with the service's short name ("hs", "uu", ...) and the server's code (0 success, -1 no usable
// reply, 100 update required). Subscriber lists only.
#pragma once

#include <string>

#include "engine/Event.h"

class WSEvents {
  public:
    WSEvents() = delete;

    static inline engine::Event<const std::string&, int> On_WebserviceCallbackFinished{
        "WSEvents.On_WebserviceCallbackFinished"};

    // Raised once at the end of each reply handler.
    static void WebserviceCallbackFinished_Method(const std::string& wsName, int callbackCode);
};
