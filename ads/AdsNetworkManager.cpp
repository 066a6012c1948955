// The ad provider of the launch and the interstitial no-fill count.
#include "ads/AdsNetworkManager.h"

#include "ads/FirebaseMgr.h"
#include "core/DebugMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinPrefs.h"

namespace {

using Keys = FirebaseMgr::RemoteConfigKeys;

// Any other debug value, or TEST_MODE off, leaves the normal choice in force. Both the startup
// choice and the remote-config handler ask here, so while a network is forced an activated remote
// value is not stored either.
bool DebugForceActive() {
    return Tavrin::TEST_MODE &&
           (DebugMgr::FORCE_AD_MEDIATION_NETWORK == 1 || DebugMgr::FORCE_AD_MEDIATION_NETWORK == 2);
}

}  // namespace

int AdsNetworkManager::ReadRemotePreferredNetwork() {
    return FirebaseMgr::GetRemoteConfigValue(Keys::AdsPreferredNetwork);
}

void AdsNetworkManager::InitializeStartupNetwork() {
    if (s_startupNetworkInitialized)
        return;
    // Set before the choice is made, so a CurrentNetwork call arriving in the middle of it gets
    // the AdMob default instead of starting the choice over.
    s_startupNetworkInitialized = true;
    s_startupNetwork = DeterminePreferredNetwork();
    Tavrin::LogD("ADS", "Preferred ad network at startup: " + NetworkName(s_startupNetwork) + ".");
    // The address of s_startupNetwork serves purely as an owner key. Removing that owner first
    // keeps this to one subscription however often the method runs.
    FirebaseMgr::OnRemoteConfigActivated.RemoveOwner(&s_startupNetwork);
    FirebaseMgr::OnRemoteConfigActivated.Add([] { HandleRemoteConfigActivated(); }, &s_startupNetwork);
}

AdsNetwork AdsNetworkManager::CurrentNetwork() {
    if (!s_startupNetworkInitialized)
        InitializeStartupNetwork();
    return s_startupNetwork;
}

AdsNetwork AdsNetworkManager::DeterminePreferredNetwork() {
    if (DebugForceActive())
        return GetForcedNetworkForDebug();
    // A stored value ends the search, so the remote value is not even read.
    if (HasStoredPreferredNetwork())
        return GetStoredPreferredNetworkOrDefault();
    try {
        return SanitizeNetwork(ReadRemotePreferredNetwork());
    } catch (...) {
        return AdsNetwork::AdMob;
    }
}

AdsNetwork AdsNetworkManager::GetForcedNetworkForDebug() {
    return DebugMgr::FORCE_AD_MEDIATION_NETWORK == 2 ? AdsNetwork::AppLovin : AdsNetwork::AdMob;
}

bool AdsNetworkManager::HasStoredPreferredNetwork() {
    return TavrinPrefs::GetString(SP_PREFERRED_NETWORK, std::nullopt).has_value();
}

AdsNetwork AdsNetworkManager::GetStoredPreferredNetworkOrDefault() {
    return SanitizeNetwork(TavrinPrefs::GetInt(SP_PREFERRED_NETWORK, 1));
}

AdsNetwork AdsNetworkManager::SanitizeNetwork(int value) {
    return value == 2 ? AdsNetwork::AppLovin : AdsNetwork::AdMob;
}

void AdsNetworkManager::SetPreferredNetwork(AdsNetwork network) {
    if (network == AdsNetwork::AppLovin) {
        TavrinPrefs::SetInt(SP_PREFERRED_NETWORK, 2, true);
        return;
    }
    // Storing AdMob depends on the remote value. With a remote 2, deleting the key would let the
    // next launch fall through to AppLovin, so an explicit 1 is written; otherwise the key is
    // removed and the remote value decides again. A read that throws counts as not 2.
    bool remoteSaysAppLovin = false;
    try {
        remoteSaysAppLovin = ReadRemotePreferredNetwork() == 2;
    } catch (...) {
        remoteSaysAppLovin = false;
    }
    if (remoteSaysAppLovin) {
        TavrinPrefs::SetInt(SP_PREFERRED_NETWORK, 1, true);
    } else {
        TavrinPrefs::DeleteKey(SP_PREFERRED_NETWORK);
        TavrinPrefs::Save();
    }
}

void AdsNetworkManager::HandleRemoteConfigActivated() {
    if (DebugForceActive()) {
        Tavrin::LogD("ADS", "Remote Config network update ignored because debug force is active: " +
                                std::to_string(DebugMgr::FORCE_AD_MEDIATION_NETWORK) + ".");
        return;
    }
    AdsNetwork network = AdsNetwork::AdMob;
    try {
        network = SanitizeNetwork(ReadRemotePreferredNetwork());
    } catch (...) {
        network = AdsNetwork::AdMob;
    }
    // A missing key reads as AdMob here: remote 1 with nothing stored writes nothing, while remote
    // 2 with nothing stored goes on to store 2. The running launch keeps s_startupNetwork either
    // way.
    if (network == GetStoredPreferredNetworkOrDefault())
        return;
    SetPreferredNetwork(network);
    Tavrin::LogD("ADS",
                 "Remote Config updated preferred network: " + NetworkName(network) + " (next launch).");
}

int AdsNetworkManager::GetNoFillCount() {
    return TavrinPrefs::GetInt(SP_NOFILL_COUNT, 0);
}

void AdsNetworkManager::SetNoFillCount(int value) {
    if (value <= 0) {
        TavrinPrefs::DeleteKey(SP_NOFILL_COUNT);
        TavrinPrefs::Save();
        return;
    }
    TavrinPrefs::SetInt(SP_NOFILL_COUNT, value, true);
}

void AdsNetworkManager::RegisterInterstitialLoadResult(bool success, bool isNoFill, bool hasInternet) {
    if (success) {
        SetNoFillCount(0);
        return;
    }
    // Other kinds of failure, and failures without a connection, leave the count as it is: they
    // neither extend the run nor end it.
    if (!isNoFill || !hasInternet)
        return;
    const int count = GetNoFillCount() + 1;
    SetNoFillCount(count);
    int threshold = DEFAULT_NOFILL_THRESHOLD;
    try {
        threshold = FirebaseMgr::GetRemoteConfigValue(Keys::AdsNoFillEventThreshold);
    } catch (...) {
        threshold = DEFAULT_NOFILL_THRESHOLD;
    }
    // A zero or negative threshold would report at every no-fill, so it is replaced by the
    // default.
    if (threshold <= 0)
        threshold = DEFAULT_NOFILL_THRESHOLD;
    if (count < threshold)
        return;
    const std::string prefix =
        CurrentNetwork() == AdsNetwork::AdMob ? "tvr_nofill_admob_" : "tvr_nofill_max_";
    // The event name carries the threshold, not the count. With 14 stored and the threshold
    // lowered to 10, the next no-fill makes 15, logs a name ending in 10 and starts again from
    // zero.
    FirebaseMgr::Instance().LogAnalyticsEvent_tvr(prefix + std::to_string(threshold));
    SetNoFillCount(0);
}

std::string AdsNetworkManager::NetworkName(AdsNetwork network) {
    return network == AdsNetwork::AppLovin ? "AppLovin" : "AdMob";
}

void AdsNetworkManager::ResetForTest() {
    s_startupNetworkInitialized = false;
    s_startupNetwork = AdsNetwork::AdMob;
    FirebaseMgr::OnRemoteConfigActivated.RemoveOwner(&s_startupNetwork);
}

namespace {
const bool kRunStateRegistered = RunState::Register(&AdsNetworkManager::ResetForTest);
}  // namespace
