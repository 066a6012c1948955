// What screens and managers hear of game-server calls without holding on to the client: a request's start,
// the end of its transfer (with the HTTP client's result: 0 in progress, 1 success, 2 connection error,
// 3 protocol error, 4 data-processing error) and the end of its reply's handling (with the server's code:
// 0 success, -1 no usable reply, else the server's error code). Subscriber lists only.
//
// Each subscriber is called under its own guard: one that throws is reported and the others, and the
// request that raised the event, go on.
#pragma once

#include <string>

#include "engine/Event.h"

class WSEvents {
  public:
    WSEvents() = delete;

    static inline engine::Event<const std::string&> On_WebserviceStarted{"WSEvents.On_WebserviceStarted"};
    static inline engine::Event<const std::string&, int> On_WebserviceFinished{
        "WSEvents.On_WebserviceFinished"};
    static inline engine::Event<const std::string&, int> On_WebserviceCallbackFinished{
        "WSEvents.On_WebserviceCallbackFinished"};

    // Once per request, right before its HTTP request is created.
    static void WebserviceStarted_Method(const std::string& wsName);
    // Once per request whose transfer was begun and has ended, before its reply is handled.
    static void WebserviceFinished_Method(const std::string& wsName, int result);
    // Once at the end of each reply handler.
    static void WebserviceCallbackFinished_Method(const std::string& wsName, int callbackCode);
};
