// Raising the game-server call events (the engine's events guard each subscriber).
#include "online/WSEvents.h"

void WSEvents::WebserviceStarted_Method(const std::string& wsName) {
    On_WebserviceStarted.Raise(wsName);
}

void WSEvents::WebserviceFinished_Method(const std::string& wsName, int result) {
    On_WebserviceFinished.Raise(wsName, result);
}

void WSEvents::WebserviceCallbackFinished_Method(const std::string& wsName, int callbackCode) {
    On_WebserviceCallbackFinished.Raise(wsName, callbackCode);
}
