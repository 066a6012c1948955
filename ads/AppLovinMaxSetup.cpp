// The mediation provider's SDK start and its one live copy.
#include "ads/AppLovinMaxSetup.h"

#include "ads/AdsNetworkManager.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "platform/MediationSdk.h"

AppLovinMaxSetup* AppLovinMaxSetup::Instance() {
    return sInstance.Get();
}

void AppLovinMaxSetup::Awake() {
    AppLovinMaxSetup* live = sInstance.Get();
    if (live != nullptr && live != this) {
        engine::Destroy(GetObject());
        return;
    }
    sInstance = this;
    LoadParameters();
    engine::DontDestroyOnLoad(GetObject());
}

void AppLovinMaxSetup::Start() {
    if (AdsNetworkManager::CurrentNetwork() == AdsNetwork::AppLovin)
        EnsureInitialized();
}

void AppLovinMaxSetup::EnsureInitialized() {
    if (sdkInitialized)
        return;
    const engine::Handle<AppLovinMaxSetup> self(this);
    platform::MediationSdk::Listener listener;
    listener.onSdkInitialized = [self](const platform::MediationSdk::SdkConfiguration& configuration) {
        AppLovinMaxSetup* provider = self.Get();
        if (provider == nullptr)
            return;
        provider->sdkInitialized = true;
        Tavrin::LogD("ADS", "AppLovin SDK initialized. Country: " + configuration.countryCode);
    };
    platform::MediationSdk::SetListener(std::move(listener));
    platform::MediationSdk::Initialize();
}

void AppLovinMaxSetup::LoadParameters() {
    // Nothing is held, so nothing is reloaded.
}

namespace {
const bool kRunStateRegistered = RunState::Register(&AppLovinMaxSetup::ResetForTest);
}  // namespace
