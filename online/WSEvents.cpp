// Raising the game-server call events.
#include "online/WSEvents.h"

void WSEvents::WebserviceCallbackFinished_Method(const std::string& wsName, int callbackCode) {
    On_WebserviceCallbackFinished.Raise(wsName, callbackCode);
}
