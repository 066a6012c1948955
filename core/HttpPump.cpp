// Advances the platform's HTTP transfers once per frame, so that their callbacks run on the main thread.
#include "core/HttpPump.h"

#include "engine/FrameSystems.h"
#include "engine/StartupHooks.h"
#include "platform/HttpClient.h"

namespace {

constexpr const char* kSystemName = "HttpPump";

// Before every game hook: the first scene's objects may start transfers as they wake.
engine::StartupHook registerPump(engine::StartupPhase::BeforeFirstScene, -1000, kSystemName,
                                 &HttpPump::EnsureRegistered);

}  // namespace

void HttpPump::EnsureRegistered() {
    if (engine::FrameSystems::IsRegistered(kSystemName))
        return;
    engine::FrameSystems::Register(kSystemName, -100, [] { platform::HttpClient::Instance().Poll(); });
}
