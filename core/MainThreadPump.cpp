// Drains the platform's main-thread queue once per frame, before the other frame systems.
#include "core/MainThreadPump.h"

#include "engine/FrameSystems.h"
#include "engine/StartupHooks.h"
#include "platform/MainThreadQueue.h"

namespace {

constexpr const char* kSystemName = "MainThreadPump";

engine::StartupHook registerPump(engine::StartupPhase::BeforeFirstScene, -1000, kSystemName,
                                 &MainThreadPump::EnsureRegistered);

}  // namespace

void MainThreadPump::EnsureRegistered() {
    if (engine::FrameSystems::IsRegistered(kSystemName))
        return;
    engine::FrameSystems::Register(kSystemName, -200, [] { platform::MainThreadQueue::Drain(); });
}
