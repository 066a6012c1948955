// The game-server services against the fake game server: the base form, the throttle on a stepped clock,
// the progress ranges, the account creation and the user update with their gem deltas, the event upload,
// the profile's immediate answers, the account checks, the events of a failed transfer, throwing
// subscribers and a log that never carries a reply body or the alternative id.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "challenges/EventCompetitiveAuditLog.h"
#include "challenges/UserDCMgr.h"
#include "challenges/UserEventData.h"
#include "challenges/UserEventHistory.h"
#include "core/CryptoMgr.h"
#include "core/MyScenes.h"
#include "core/TavrinPrefs.h"
#include "core/TavrinTools.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "online/TavrinLoginMgr.h"
#include "online/WSManager.h"
#include "online/WSMethods.h"
#include "platform/Clock.h"
#include "platform/CrashReporter.h"
#include "progress/UserMgr.h"
#include "tests/challenges/EventTestSupport.h"
#include "tests/fixtures/TestEnvironment.h"
#include "tests/online/OnlineTestSupport.h"

namespace {

using pexla_test::FakeGameServer;
using platform::LogLevel;
using Keys = std::vector<std::string>;

// Drives the game-server services from the call to the merged reply and checks what went out, what
// came back and what was left to upload. A test prepares local state, may script the fake server's
// answer, calls a Do method and steps frames until the callback event; the form is then read from
// the server's record and the result from the client's own state. Gems move from pending to in
// flight when a post is built, and are then confirmed or put back by the reply. One slot per
// service, held until the reply or for sixty seconds, keeps posts apart.
FakeGameServer::Script Code(int code) {
    FakeGameServer::Script script;
    script.code = code;
    return script;
}

FakeGameServer::Script Broken(FakeGameServer::Broken broken) {
    FakeGameServer::Script script;
    script.broken = broken;
    return script;
}

// Holds the reply back in real time, so that a test can act while the request is in flight.
FakeGameServer::Script Delay(int ms) {
    FakeGameServer::Script script;
    script.delay = std::chrono::milliseconds(ms);
    return script;
}

struct WSManagerTest : pexla_test::OnlineFixture {
    WSManager& ws() { return WSManager::Instance(); }

    // An account known to both sides.
    int SignIn(const std::string& nickname = "Nick") {
        FakeGameServer::Account account;
        account.pd = nickname;
        account.gems = 5;
        // The server gives out the id and the client takes it over, so both sides name the same
        // account. It starts with 5 gems, the base of the totals checked later: 5 + 15 = 20 after
        // a user update and 5 + 7 = 12 after a daily challenge upload.
        const int gid = server.PutAccount(account);
        UserMgr::SetUserGameID(gid, nickname);
        return gid;
    }
    FakeGameServer::Request OnlyRequest(const std::string& service) {
        const auto requests = server.RequestsFor(service);
        // An EXPECT and not an ASSERT, as an ASSERT cannot be used in a function that returns a
        // value. The empty request returned below lets the caller's checks fail one by one instead
        // of reading a missing element.
        EXPECT_EQ(requests.size(), 1u) << service;
        return requests.empty() ? FakeGameServer::Request{} : requests.front();
    }
};

TEST_F(WSManagerTest, BaseFormComesFirstInItsOrder) {
    ws().DoHandShake();  // No account: only what is always sent.
    ASSERT_TRUE(WaitForReply("hs"));
    const FakeGameServer::Request hs = OnlyRequest("hs");
    EXPECT_TRUE(hs.noProfile);
    // Without an account i05 and i06 are left out altogether rather than sent empty.
    EXPECT_EQ(hs.Keys(), (Keys{"i01", "i02", "i04", "i07", "i08"}));
    EXPECT_EQ(hs.Field("i01"), "7");
    EXPECT_EQ(hs.Field("i04"), "284");
    EXPECT_EQ(hs.Field("i07"), "A");

    const int gid = SignIn();
    UserMgr::SetAlternativeID(CryptoMgr::EncryptECB("player@example.org"));
    ws().DoStatsSync();
    ASSERT_TRUE(WaitForReply("us"));
    const FakeGameServer::Request us = OnlyRequest("us");
    EXPECT_FALSE(us.noProfile);
    // The account id and the alternative id take their places between i04 and i07, and the
    // service's own fields follow the whole base form.
    EXPECT_EQ(us.Keys(),
              (Keys{"i01", "i02", "i04", "i05", "i06", "i07", "i08", "p01", "p02", "p03", "p04", "p05",
                    "p06", "p07", "p08", "p09", "p10", "p11", "p12", "p13", "p14", "p15", "p16"}));
    EXPECT_EQ(us.Field("i05"), std::to_string(gid));
    EXPECT_EQ(us.Field("i06"), UserMgr::GetAlternativeID());
    EXPECT_EQ(us.Field("p15"), "400001");
    EXPECT_EQ(us.Field("p16"), "1");
    // A form without a service name could not be routed, so it is refused with an exception before
    // anything is sent.
    EXPECT_THROW(ws().GetBaseForm(""), std::invalid_argument);
}

TEST_F(WSManagerTest, ThrottleKeepsOneCallPerServiceForSixtySeconds) {
    SignIn();
    server.SetScript("us", Delay(4000));  // The reply stays out while the clock is stepped.
    ws().DoStatsSync();
    platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs + 10000);
    ws().DoStatsSync();  // Dropped silently.
    // The started event is raised inside the call, so the count can be read without stepping a
    // frame.
    EXPECT_EQ(std::count(events.begin(), events.end(), "started:us"), 1);
    EXPECT_FALSE(ws().IsWebserviceReady(WSMethods::UpdateStats::INDEX));
    platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs + 60000);
    EXPECT_FALSE(ws().IsWebserviceReady(WSMethods::UpdateStats::INDEX));  // Strictly more than 60000 ms.
    platform::DeviceClock::SetFixedUtcMs(pexla_test::kFixedNowUtcMs + 60001);
    // The first reply is still out, yet this post goes through: an old stamp stops blocking after
    // the minute, so a lost reply cannot lock a service for good.
    ws().DoStatsSync();
    EXPECT_EQ(std::count(events.begin(), events.end(), "started:us"), 2);
    ASSERT_TRUE(StepUntil([&] { return server.RequestsFor("us").size() == 2; }));
}

TEST_F(WSManagerTest, ProgressSendsTheRangeAndClearsOnlyWhatItSent) {
    for (int level = 5; level <= 9; ++level)
        UserMgr::UpdateGameProgress(level, 3, false);  // No account yet: nothing is sent.
    EXPECT_TRUE(server.Requests().empty());
    // Both ends are included: the five levels from 5 to 9 wait, which is why p02 below has five
    // digits.
    ASSERT_EQ(UserMgr::GetRange2Sync(), (std::array<int, 2>{5, 9}));
    const int gid = SignIn();

    server.SetScript("up", Delay(1500));
    ws().DoGameProgressSync();
    // Once the server holds the request its form is final, so the level won next cannot slip into
    // it.
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 1; }));
    UserMgr::UpdateGameProgress(10, 2, false);  // Won while the post is in flight (its own post waits).
    ASSERT_TRUE(WaitForReply("up"));
    const FakeGameServer::Request up = OnlyRequest("up");
    EXPECT_EQ(up.Keys(), (Keys{"i01", "i02", "i04", "i05", "i07", "i08", "p01", "p02", "p03", "p04"}));
    EXPECT_EQ(up.Field("p01"), "5");
    EXPECT_EQ(up.Field("p02"), "33333");
    EXPECT_EQ(up.Field("p03"), "");
    EXPECT_EQ(events.back(), "callback:up:0");
    // The stored progress has one character per level, with the level as index: positions 5 to 9
    // hold the five threes.
    EXPECT_EQ(server.GetAccount(gid)->gp.substr(5, 5), "33333");
    // Level 10 went into the range after the post was built: it is still to upload.
    EXPECT_EQ(UserMgr::GetRange2Sync(), (std::array<int, 2>{5, 10}));

    server.ClearScripts();
    // Far less than sixty seconds have passed since the first post; this one is let through
    // because the reply freed the slot.
    ws().DoGameProgressSync();
    ASSERT_TRUE(WaitForReply("up", 2));
    // Zero at both ends stands for nothing to upload.
    EXPECT_EQ(UserMgr::GetRange2Sync(), (std::array<int, 2>{0, 0}));
    events.clear();
    ws().DoGameProgressSync();  // Nothing to upload: nothing sent, slot untouched.
    app.Step(2);
    EXPECT_TRUE(events.empty());
    // An empty range must return before the slot is stamped, or a win right afterwards would have
    // to wait for a minute.
    EXPECT_TRUE(ws().IsWebserviceReady(WSMethods::UpdateProgress::INDEX));
}

TEST_F(WSManagerTest, CreationSendsTheWholeBalanceAndClearsTheGemSyncState) {
    // There is an alternative id but no game id, and that is what makes DoUserSync create an
    // account with "cu" instead of updating one with "uu".
    UserMgr::SetAlternativeID(CryptoMgr::EncryptECB("new@example.org"));
    UserMgr::SetProfileDescriptor("Newcomer");
    UserMgr::SetGems(250);
    UserMgr::UpdateGemsToSync(40);
    ws().DoUserSync();
    EXPECT_TRUE(UserMgr::GetFullSyncFlag());
    ASSERT_TRUE(WaitForReply("cu"));
    const FakeGameServer::Request cu = OnlyRequest("cu");
    EXPECT_EQ(cu.Keys(), (Keys{"i01", "i02", "i04", "i06", "i07", "i08", "p01", "p03", "p12", "p15"}));
    EXPECT_EQ(cu.Field("p01"), "Newcomer");
    // Creation sends the whole balance of 250, which replaces the 40 waiting as a delta. Those 40
    // must be cleared on success, or the next update would add them a second time.
    EXPECT_EQ(cu.Field("p03"), "250");
    EXPECT_EQ(events.back(), "callback:cu:0");
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 0);
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
    const auto account = server.FindAccountByAddress(*UserMgr::GetAlternativeID());
    ASSERT_TRUE(account.has_value());
    // The client has taken over the id the server gave out, so later syncs can run as updates.
    EXPECT_EQ(UserMgr::GetUserGameID(), account->gid);
}

TEST_F(WSManagerTest, UserUpdateRefusedWithTwentyRollsBackAndStillFollowsTheServerClock) {
    SignIn();
    UserMgr::UpdateGemsToSync(15);
    server.SetScript("uu", Code(20));
    server.SetClock("20261230", "083000", 120);
    ws().DoUserSync();
    ASSERT_TRUE(WaitForReply("uu"));
    // The delta did go out with the post, so the 15 found pending below were put back after the
    // refusal.
    EXPECT_EQ(OnlyRequest("uu").Field("p03"), "15");
    EXPECT_EQ(events.back(), "callback:uu:20");
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 15);  // Pending again for the next post.
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
    // The date and time come from the reply's header, which is processed even when the code
    // refuses the update.
    EXPECT_EQ(Tavrin::GetServerTime(), TavrinTools::Datetime2Millis("20261230", "083000"));
    EXPECT_EQ(Tavrin::GetServerTimeZoneOffsetMinutes(), 120);
}

TEST_F(WSManagerTest, UserUpdateMergesAndConfirmsTheDelta) {
    const int gid = SignIn();
    UserMgr::UpdateGemsToSync(15);
    ws().DoUserSync();
    ASSERT_TRUE(WaitForReply("uu"));
    const FakeGameServer::Request uu = OnlyRequest("uu");
    const Keys keys = uu.Keys();
    // Just the first 16 keys are compared, as the fields after them are not part of this check.
    // The order is that of the form, with p12 and p15 before p04, and not the numeric one.
    const Keys head(keys.begin(), keys.begin() + 16);
    EXPECT_EQ(head, (Keys{"i01", "i02", "i04", "i05", "i07", "i08", "p01", "p03", "p12", "p15", "p04", "p07",
                          "p08", "p09", "p10", "p11"}));
    EXPECT_EQ(events.back(), "callback:uu:0");
    EXPECT_FALSE(log.Has(LogLevel::Error, "Response handling error"));  // Every owner's merge ran.
    EXPECT_EQ(Tavrin::GetServerTime(), pexla_test::kFixedNowUtcMs);
    EXPECT_EQ(server.GetAccount(gid)->gems, 20);
    // The local balance is taken from the reply: 5 on the server plus the 15 sent.
    EXPECT_EQ(UserMgr::GetGems(), 20);
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 0);
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
}

TEST_F(WSManagerTest, AReplyWithoutServerDateFailsAfterItsMergeButKeepsTheDeltaConfirmed) {
    SignIn();
    UserMgr::UpdateGemsToSync(15);
    // The reply lacks the server date, so handling fails at the header, after the body has been
    // merged and the delta confirmed. This order matters: a rollback here would send 15 gems again
    // that the server has already booked.
    server.SetScript("uu", Broken(FakeGameServer::Broken::NoSd));
    ws().DoUserSync();
    ASSERT_TRUE(WaitForReply("uu"));
    EXPECT_EQ(events.back(), "callback:uu:0");  // The reply's own code.
    EXPECT_TRUE(log.Has(LogLevel::Error, "(uu) Response handling error ["));
    EXPECT_EQ(UserMgr::GetGems(), 20);              // Merged.
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 0);  // The server took it: never sent twice.
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
    // Zero means that the server clock has never been set.
    EXPECT_EQ(Tavrin::GetServerTime(), 0);  // No header processing.
}

TEST_F(WSManagerTest, ABrokenReplyRollsTheDeltaBack) {
    SignIn();
    for (const auto broken :
         {FakeGameServer::Broken::NotJson, FakeGameServer::Broken::Status500, FakeGameServer::Broken::Cut}) {
        // WaitForReply counts the callbacks in this list, so without clearing it the callback of
        // the previous round would end the wait at once.
        events.clear();
        UserMgr::UpdateGemsToSync(5);
        // Read before the post, while nothing is in flight. Since each round puts its gems back,
        // the value grows from 5 to 10 to 15.
        const int pending = UserMgr::GetGemsToSyncPending();
        server.SetScript("uu", Broken(broken));
        ws().DoUserSync();
        ASSERT_TRUE(WaitForReply("uu"));
        // No code could be read from the reply, so listeners get -1.
        EXPECT_EQ(events.back(), "callback:uu:-1");
        EXPECT_EQ(UserMgr::GetGemsToSyncPending(), pending);
        EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
    }
    // Leading blanks and a byte-order mark are taken off: the reply is read.
    for (const auto fine : {FakeGameServer::Broken::Bom, FakeGameServer::Broken::LeadingBlanks}) {
        events.clear();
        server.SetScript("uu", Broken(fine));
        ws().DoUserSync();
        ASSERT_TRUE(WaitForReply("uu"));
        EXPECT_EQ(events.back(), "callback:uu:0");
    }
    // The 15 gems left by the three failed rounds went up with the first readable reply.
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 0);
}

TEST_F(WSManagerTest, AFailedTransferRaisesItsEventsInOrder) {
    platform::Settings::SetForTest("serverHost", "http://127.0.0.1:9");
    ws().DoHandShake();
    ASSERT_TRUE(WaitForReply("hs"));
    // The transfer's own result, 2 for a connection error, is raised before the service's outcome,
    // -1, so listeners can tell a lost connection from a refusal by the server.
    EXPECT_EQ(events, (Keys{"started:hs", "finished:hs:2", "callback:hs:-1"}));
    // The failure frees the slot as well, so a retry does not have to wait for the minute.
    EXPECT_TRUE(ws().IsWebserviceReady(WSManager::WS_HANDSHAKE));
    EXPECT_EQ(Tavrin::GetServerTime(), 0);
}

TEST_F(WSManagerTest, ThrowingSubscribersAreReportedAndTheRequestGoesOn) {
    SignIn();
    UserMgr::UpdateGemsToSync(15);
    // Thrown while the request is being started, between the caller and the post: if it escaped,
    // the slot would be stamped and the gems taken out with no request to bring them back.
    WSEvents::On_WebserviceStarted.Add(
        [](const std::string&) { throw std::runtime_error("started listener"); }, this);
    WSEvents::On_WebserviceCallbackFinished.Add(
        [](const std::string&, int) { throw std::runtime_error("callback listener"); }, this);
    ws().DoUserSync();
    EXPECT_FALSE(ws().IsWebserviceReady(WSManager::WS_UPDATE_USER));  // Stamped.
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 15);                  // Taken out.
    ASSERT_TRUE(WaitForReply("uu"));
    // Gives a second callback, caused by the exception, the time to show up in the count below.
    app.Step(5);
    EXPECT_EQ(OnlyRequest("uu").Field("p03"), "15");
    EXPECT_EQ(CallbacksOf("uu"), 1);  // Once per request, whatever a listener did.
    EXPECT_EQ(events.back(), "callback:uu:0");
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
    EXPECT_TRUE(log.Has(LogLevel::Error, "started listener"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "callback listener"));
    // The exceptions are caught where the event is raised. Had one reached the request runner, it
    // would have been logged under this stage, as for a callback that throws.
    EXPECT_FALSE(log.Has(LogLevel::Error, "postprocess_failed"));
}

TEST_F(WSManagerTest, NoLogLineOrBreadcrumbCarriesABodyOrTheAlternativeId) {
    // Comes first because breadcrumbs are taken only once the services are ready; otherwise there
    // would be none to search.
    pexla_test::BringServicesUp();
    Tavrin::TEST_MODE = true;  // Verbose lines too.
    const std::string ai = CryptoMgr::EncryptECB("secret.player@example.org");
    FakeGameServer::Account account;
    account.ai = ai;
    account.pd = "Nick";
    const int gid = server.PutAccount(account);
    UserMgr::SetUserGameID(gid, "Nick");
    UserMgr::SetAlternativeID(ai);
    ws().DoUserSync();  // A good reply with `ai` in its body.
    ASSERT_TRUE(WaitForReply("uu"));
    server.SetScript("uu", Broken(FakeGameServer::Broken::NoSd));  // Logged as an error.
    ws().DoUserSync();
    ASSERT_TRUE(WaitForReply("uu", 2));
    server.SetScript("uu", Broken(FakeGameServer::Broken::NotJson));
    ws().DoUserSync();
    ASSERT_TRUE(WaitForReply("uu", 3));
    server.SetScript("gp", Broken(FakeGameServer::Broken::Status500));
    // The empty callback is allowed, and the outcome is then seen through the events alone.
    ws().DoGetProfile(gid, {});
    ASSERT_TRUE(WaitForReply("gp"));
    Tavrin::TEST_MODE = false;

    std::vector<std::string> lines = AllLines();
    for (const std::string& crumb : platform::CrashReporter::Instance().Logs())
        lines.push_back(crumb);
    // With no lines at all the loop below would pass without having checked anything.
    ASSERT_FALSE(lines.empty());
    // Error lines describe a body by its length alone, which shows that the failures were logged
    // and not just kept quiet.
    EXPECT_TRUE(log.Has(LogLevel::Error, "len:"));
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(ai), std::string::npos) << line;
        EXPECT_EQ(line.find("\"ai\""), std::string::npos) << line;
        EXPECT_EQ(line.find("\"B\""), std::string::npos) << line;
        EXPECT_EQ(line.find("<html>"), std::string::npos) << line;
    }
}

TEST_F(WSManagerTest, ProfileAnswersAtOnceWhenItCannotAsk) {
    std::vector<std::pair<bool, int>> answers;
    const auto record = [&](const std::optional<ProfilePlayer>& profile, int code) {
        answers.emplace_back(profile.has_value(), code);
    };
    ws().DoGetProfile(0, record);
    // The answer is given inside the call, so it can be read without stepping a frame. Id 0 gives
    // code 40, and a valid id without an account of one's own gives 30.
    EXPECT_EQ(answers.back(), (std::pair<bool, int>{false, 40}));
    ws().DoGetProfile(77, record);  // No account of one's own.
    EXPECT_EQ(answers.back(), (std::pair<bool, int>{false, 30}));
    EXPECT_TRUE(events.empty());

    SignIn();
    FakeGameServer::Account other;
    other.pd = "Rival";
    other.stats["p01"] = "321";
    const int rival = server.PutAccount(other);
    server.SetScript("gp", Delay(800));
    ws().DoGetProfile(rival, record);
    ws().DoGetProfile(rival, record);  // Busy.
    // The second call finds the first one in flight and is answered with -1 at once, ahead of the
    // reply it collides with. The first callback is kept and still gets its profile below.
    EXPECT_EQ(answers.back(), (std::pair<bool, int>{false, -1}));
    ASSERT_TRUE(WaitForReply("gp"));
    EXPECT_EQ(answers.back(), (std::pair<bool, int>{true, 0}));
    EXPECT_EQ(std::count(events.begin(), events.end(), "started:gp"), 1);
    EXPECT_EQ(events.back(), "callback:gp:0");
}

TEST_F(WSManagerTest, VerifyMailSendsTheCodeAndVerifyAccountSendsTheAddressLast) {
    TavrinPrefs::SetString(TavrinLoginMgr::SP_MAIL_TO_VERIFY, "someone@example.org", true);
    TavrinPrefs::SetString(TavrinLoginMgr::SP_MAIL_TO_VERIFY_CODE, "004217", true);
    // Needs no account, since a player confirms an address before having one; the address and the
    // code are read from the preferences set above.
    ws().DoVerifyMail();
    ASSERT_TRUE(WaitForReply("vm"));
    const FakeGameServer::Request vm = OnlyRequest("vm");
    EXPECT_TRUE(vm.noProfile);
    EXPECT_EQ(vm.Field("p03"), "en");
    EXPECT_EQ(server.Mailbox("someone@example.org"), (Keys{"004217"}));

    const int gid = SignIn();
    const std::string own = CryptoMgr::EncryptECB("old@example.org");
    UserMgr::SetAlternativeID(own);
    FakeGameServer::Account owner;
    owner.ai = CryptoMgr::EncryptECB("someone@example.org");
    const int ownerGid = server.PutAccount(owner);
    ws().DoVerifyAccountForNewEmail();
    ASSERT_TRUE(WaitForReply("va"));
    const FakeGameServer::Request va = OnlyRequest("va");
    // i06 appears twice: first the player's own id from the base form, then the address to be
    // checked. The comparison works because encrypting the same address twice gives the same text.
    EXPECT_EQ(va.All("i06"), (Keys{own, CryptoMgr::EncryptECB("someone@example.org")}));
    EXPECT_EQ(va.Keys().back(), "p01");
    EXPECT_NE(gid, ownerGid);
    // The address belongs to the second account and not to the player's, so it cannot simply be
    // taken over.
    EXPECT_EQ(TavrinLoginMgr::GetMailConfirmationAction(), TavrinLoginMgr::ConfirmAction::DUPLICATED);
}

TEST_F(WSManagerTest, TheClientFoundInASceneSurvivesTheSceneChange) {
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    engine::Object* placed = engine::Object::Create("Online");
    WSManager* inScene = placed->AddComponent<WSManager>();
    // Instance must find the component already placed in the scene and not create a second one,
    // which would have slots of its own.
    EXPECT_EQ(&WSManager::Instance(), inScene);
    engine::SceneManager::LoadScene(static_cast<int>(MyScenes::SPLASH));
    // One frame lets the scene change finish, so that an object it destroys would be gone by the
    // check below.
    app.Step(1);
    EXPECT_FALSE(placed->IsDestroyed());
    EXPECT_EQ(&WSManager::Instance(), inScene);
}

TEST_F(WSManagerTest, DailyChallengeUploadClearsOnlyWhatItSent) {
    const int gid = SignIn();
    Tavrin::SetServerTimeZoneOffsetMinutes(60);
    Tavrin::SetServerTime(pexla_test::kFixedNowUtcMs);  // Today is 27 December 2026 on the server.
    ws().DoDailyChallengeSync();                        // Nothing waits: nothing is sent.
    app.Step(2);
    EXPECT_TRUE(events.empty());

    UserDCMgr::UpdateDCProgress(20261227, 3);
    ASSERT_TRUE(UserDCMgr::HasDCtoSync());
    UserMgr::UpdateGemsToSync(7);
    server.SetScript("udc", Delay(1000));
    ws().DoDailyChallengeSync();
    // The form is fixed once the server has it, so the win on day 26 comes too late for this
    // upload.
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 1; }));
    UserDCMgr::UpdateDCProgress(20261226, 2);  // Won while the upload is in flight.
    ASSERT_TRUE(WaitForReply("udc"));
    const FakeGameServer::Request udc = OnlyRequest("udc");
    EXPECT_EQ(udc.Keys(),
              (Keys{"i01", "i02", "i04", "i05", "i07", "i08", "p01", "p02", "p03", "p04", "p05"}));
    EXPECT_EQ(udc.Field("p03"), "202612");
    // p04 has one character per day of the month, with day 1 at index 0: index 25 is day 26, still
    // 0, and index 26 is day 27 with its 3.
    EXPECT_EQ(udc.Field("p04")->substr(26, 2), "03");
    EXPECT_EQ(udc.Field("p05"), "7");
    EXPECT_EQ(events.back(), "callback:udc:0");
    EXPECT_EQ(UserMgr::GetGemsToSyncInFlight(), 0);
    EXPECT_EQ(UserMgr::GetGemsToSyncPending(), 0);
    EXPECT_EQ(server.GetAccount(gid)->gems, 12);
    // Clearing must compare with what was sent; wiping the whole month would lose the win on day
    // 26.
    EXPECT_TRUE(UserDCMgr::HasDCtoSync());  // Day 26 still waits.

    server.ClearScripts();
    ws().DoDailyChallengeSync();
    ASSERT_TRUE(WaitForReply("udc", 2));
    // The month goes up whole again, now with 2 for day 26 and 3 for day 27.
    EXPECT_EQ(server.RequestsFor("udc").back().Field("p04")->substr(26, 2), "23");
    EXPECT_FALSE(UserDCMgr::HasDCtoSync());
}

// The event upload with LOVE 2026 active on the server-zone calendar.
struct EventSyncTest : WSManagerTest {
    void SetUp() override {
        WSManagerTest::SetUp();
        // The record and the audit log live in static state, so both are cleared before and after
        // each test to keep entries from leaking into the next.
        UserEventData::Reset();
        EventCompetitiveAuditLog::ForgetCachedStore();
        Tavrin::SetServerTimeZoneOffsetMinutes(0);
        Tavrin::SetServerTime(pexla_test::EventUtc(2026, 2, 15, 12));
        // A reply's header sets the client's clock. With another date the event would stop being
        // active in the middle of a test.
        server.SetClock("20260215", "120000", 0);  // Replies keep the calendar where it is.
        SignIn();
    }
    void TearDown() override {
        UserEventData::Reset();
        EventCompetitiveAuditLog::ForgetCachedStore();
        WSManagerTest::TearDown();
    }
    static UserEventData& Record() { return *UserEventData::Instance(); }
};

TEST_F(EventSyncTest, TheRecordGoesUpAndTheServersMergesBack) {
    Record().AddLevelFinished(pexla_test::LoveLevel(3), 5000, 2, 2).SaveEventData();
    ws().DoEventSync();
    ASSERT_TRUE(WaitForReply("ue"));
    const FakeGameServer::Request ue = OnlyRequest("ue");
    EXPECT_EQ(ue.Field("p01"), "4");
    EXPECT_EQ(ue.Field("p02"), "2026");
    EXPECT_EQ(ue.Field("p03"), "1");
    EXPECT_EQ(ue.Field("p05"), "5000");
    // The field is left out when there is nothing to report, not sent as an empty list.
    EXPECT_FALSE(ue.Field("p09").has_value());  // No audit entries.
    EXPECT_EQ(events.back(), "callback:ue:0");
    // This value is not set by the test; it arrives with the reply and so shows that the merge
    // ran.
    EXPECT_EQ(Record().TotalPlayers, 1);
}

TEST_F(EventSyncTest, NinetyDropsTheLocalCompletionAndListenersSeeZero) {
    UserEventHistory::SetUserEventCompleted(4, 2026, 3);
    // Mind the order of the arguments: the setter takes the event id before the year, this check
    // the year before the id.
    ASSERT_TRUE(UserEventHistory::IsEventCompleted(2026, 4));
    server.SetScript("ue", Code(90));
    ws().DoEventSync();
    ASSERT_TRUE(WaitForReply("ue"));
    // The server's 90 is turned into 0 for listeners: an event that has ended settles the upload,
    // so there is nothing to retry.
    EXPECT_EQ(events.back(), "callback:ue:0");
    // The completion has to go as well, or it would be offered to a server that no longer takes it
    // at each sync.
    EXPECT_FALSE(UserEventHistory::IsEventCompleted(2026, 4));
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "(UpdateEvent) Event not active on server. Discarding local pending "
                        "completion sent=4/2026."));
}

TEST_F(EventSyncTest, AReplyForAnotherEventIsNotMergedButTheAuditEntriesCountAsSent) {
    Record().AddLevelFinished(pexla_test::LoveLevel(1), 1000, 3, 2).SaveEventData();
    EventCompetitiveAuditEntry entry;
    // Id and year must match the active event, 4 of 2026, for the entry to be picked up by its
    // upload.
    entry.eventId = 4;
    entry.eventYear = 2026;
    entry.levelId = pexla_test::LoveLevel(2);
    entry.timestampMillis = pexla_test::kFixedNowUtcMs;
    entry.discardReason = "too_fast";
    EventCompetitiveAuditLog::AddEntry(entry);
    ASSERT_EQ(EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2026).size(), 1u);
    FakeGameServer::Script other;
    // Names event 5 while the request was for 4, with a score of 99999 that would be easy to spot
    // if it were merged by mistake.
    other.body = R"({"id":5,"yy":2026,"lc":9,"st":27,"sc":99999,"ht":1,"ic":1,"po":1,"tp":1,"lp":[]})";
    server.SetScript("ue", other);
    ws().DoEventSync();
    ASSERT_TRUE(WaitForReply("ue"));
    const auto p09 = OnlyRequest("ue").Field("p09");
    ASSERT_TRUE(p09.has_value());
    EXPECT_NE(p09->find("\"discardReason\":\"too_fast\""), std::string::npos);
    EXPECT_EQ(events.back(), "callback:ue:0");
    EXPECT_EQ(Record().Score, 1000);  // Not merged.
    EXPECT_TRUE(
        log.Has(LogLevel::Warning, "(UpdateEvent) Response differs from request. sent=4/2026 cloud=5/2026"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "(UpdateEvent) Ignored response for non-active event."));
    // The reply's code was 0, so the entries count as received even though its body was ignored;
    // keeping them would send them twice.
    EXPECT_TRUE(EventCompetitiveAuditLog::GetPendingEntriesForEvent(4, 2026).empty());
}

}  // namespace
