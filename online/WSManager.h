// The client of the maker's game server: one operation per service, each building its form from the
// common base and the service's own fields; one throttle slot per service so that one call of each is in
// flight; one reply handler per service that reads the {H, B, ec} envelope, merges the body into its
// owners, settles the gem delta the call carried, follows the server's clock and update state from the
// header, and ends with WSEvents' callback-finished event carrying the server's code.
//
// A component on an object of its own that survives every scene change (requests run on it); main thread
// only. Replies are logged by length and code only: bodies and forms carry the alternative id, a
// credential of the player's account.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "online/Header.h"
#include "online/ProfilePlayer.h"
#include "online/RestClient.h"
#include "platform/HttpClient.h"

class WSManager : public engine::Component {
  public:
    using Form = platform::HttpClient::Form;
    using ProfileCallback = std::function<void(const std::optional<ProfilePlayer>& profile, int errorCode)>;

    static constexpr const char* TAG = "kvx.asw_WSMgr";
    static constexpr std::int64_t WS_TIMEOUT = 60000;  // Ms a service stays blocked after it started.
    static constexpr int WS_HANDSHAKE = 0;             // "hs".
    static constexpr int WS_UPDATE_USER = 10;          // "uu".
    static constexpr int WS_CREATE_USER = 11;          // "cu".
    static constexpr int WS_COUNT = 14;

    // The live client; else the first one among the loaded objects; else a new object "WSManager". Either
    // way it is kept across scene loads.
    static WSManager& Instance();

    // True when the slot is idle, or its call started more than WS_TIMEOUT ms ago.
    bool IsWebserviceReady(int index) const;

    void DoHandShake();  // "hs".
    void DoUserSync();   // "cu", "uu" or "hs", as the account stands.
    void DoUserSync(bool handShakeOnly);
    void DoGameProgressSync();          // "up": the map levels waiting for upload.
    void DoDailyChallengeSync();        // "udc".
    void DoStatsSync();                 // "us".
    void DoEventSync();                 // "ue".
    void DoVerifyMail();                // "vm": asks the server to mail the code to the address to verify.
    void DoVerifyAccount();             // "va".
    void DoVerifyAccountForNewEmail();  // "va" with p01 "1": a new address for an existing account.
    void DoVerifyAccount(bool isNewEmail);
    // "vc": whether `code` is the last code the server mailed to `address`. The callback (may be empty)
    // gets the server's code: 0 a match, VERIFY_CODE_MISMATCH none, -1 no usable reply or busy (at once).
    // Neither the code nor the address is ever logged.
    void DoVerifyCode(const std::string& address, const std::string& code, std::function<void(int)> callback);
    static constexpr int VERIFY_CODE_MISMATCH = 80;
    void DoLinkAccount();    // "la".
    void DoDeleteAccount();  // "da".
    // "gp": another player's profile; the callback (may be empty) receives it with the code, or (nullopt,
    // code) at once when the call cannot be made: 40 for no target, 30 without an account, -1 when busy.
    void DoGetProfile(int targetUserGameId, ProfileCallback callback);

    // i01 to i08; throws std::invalid_argument "Invalid wsName" for an empty name.
    Form GetBaseForm(const std::string& wsName) const;
    // The server's zone, clock and the app-update state from a reply's header.
    static void ProcessHeaderResponse(const std::optional<Header>& header, std::int64_t serverTimeMillis,
                                      int result);

    // Test seam: called for each progress post that passed its checks.
    static inline std::function<void()> gameProgressSyncHookForTest;
    static void ResetForTest();  // A fresh launch in the same process: slots and the instance forgotten.

  protected:
    void OnDestroy() override;

  private:
    // Stamps the slot and starts the request step on this object.
    void Post(int slot, const std::string& shortName, Form form, RestClient::Callback handler,
              bool usesNoProfileURL);
    static void ClearSlot(int slot);

    static inline std::array<std::int64_t, WS_COUNT> webServicesLastRun{};
};
