// The ad SDKs' debugging screens, counted.
#include "platform/AdSdkDebugTools.h"

#include "platform/Log.h"

namespace platform {
namespace {

// Counts how often two debug screens are opened: each open call raises its own counter and writes
// a debug log line, and the test readers return the counters until a reset zeroes them. The
// counters are plain ints without a lock.
int adInspectorOpens = 0;
int mediationDebuggerOpens = 0;

}  // namespace

void AdSdkDebugTools::OpenAdInspector() {
    ++adInspectorOpens;
    Log::Write(LogLevel::Debug, "AdSdkDebugTools: ad inspector opened");
}

void AdSdkDebugTools::OpenMediationDebugger() {
    ++mediationDebuggerOpens;
    Log::Write(LogLevel::Debug, "AdSdkDebugTools: mediation debugger opened");
}

int AdSdkDebugTools::AdInspectorOpensForTest() {
    return adInspectorOpens;
}

int AdSdkDebugTools::MediationDebuggerOpensForTest() {
    return mediationDebuggerOpens;
}

void AdSdkDebugTools::ResetForTest() {
    adInspectorOpens = 0;
    mediationDebuggerOpens = 0;
}

}  // namespace platform
