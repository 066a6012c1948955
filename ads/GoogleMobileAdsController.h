// The ad network's controller: waits for the terms gate, configures and starts the ad network SDK, and
// drives consent gathering and the privacy-options form. The SDK's start state is run state. A persistent
// object: the first copy that wakes is kept. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

class GoogleMobileAdsController : public engine::Component {
  public:
    static GoogleMobileAdsController* Instance();  // The live copy, or null.

    // The devices served test content: the emulator marker "SIMULATOR" and the hashed ids of the setting
    // "adTestDeviceIds" (comma-separated). They go to the SDKs only, never to a log.
    static std::vector<std::string> TestDeviceIds();

    // Starts the start routine unless the SDK has started or a routine runs. Also called when the
    // connection comes back.
    void EnsureInitialization();
    static bool IsInitialized();  // The SDK reported the end of its start.

    // Gathers consent, then starts the SDK when allowed and raises On_ConsentFormClosed, or asks for the
    // own consent panel when personalised ads are refused and the refusal is not confirmed yet.
    static void InitializeGoogleMobileAdsConsent();
    // Shows the privacy-options form, then gathers consent again.
    static void OpenPrivacyOptions();
    void OpenAdInspector();

    bool IsStartRoutineRunning() const { return initCoroutine.IsRunning(); }
    static void ResetForTest();  // Forgets the start state and the live copy, as a new launch.

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine InitRoutine();
    void HandleInternetStatusChanged(bool isOnline);
    static void SetUpSdk();
    static void InitializeGoogleMobileAds();

    static inline engine::Handle<GoogleMobileAdsController> sInstance;
    static inline std::optional<bool> _isInitialized;  // None: not started; false: pending; true: done.
    engine::RoutineHandle initCoroutine;
};
