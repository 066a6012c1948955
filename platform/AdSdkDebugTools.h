// Stand-in for the debugging screens of the ad network SDK (ad inspector) and of the ad-mediation SDK
// (mediation debugger): opening one is counted, as the desktop has neither. Main thread only.
#pragma once

namespace platform {

class AdSdkDebugTools {
  public:
    static void OpenAdInspector();
    static void OpenMediationDebugger();

    static int AdInspectorOpensForTest();
    static int MediationDebuggerOpensForTest();
    static void ResetForTest();
};

}  // namespace platform
