// The watcher that queues the own consent panel when the consent flow asks for it.
#include "ads/ConsentMonitor.h"
#include "scenes/main_menu/MainMenuTemplates.h"

namespace scenes {

ConsentMonitor* BuildConsentMonitor(engine::Object* consentPanel) {
    ConsentMonitor* monitor = engine::Object::Create("ConsentMonitor")->AddComponent<ConsentMonitor>();
    monitor->consentPanel = consentPanel;
    return monitor;
}

}  // namespace scenes
