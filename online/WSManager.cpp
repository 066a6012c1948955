// The game-server client: forms, throttle, reply handling and the gem deltas of each service.
#include "online/WSManager.h"

#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "challenges/DailyChallengeMgr.h"
#include "challenges/EventCompetitiveAuditLog.h"
#include "challenges/EventMgr.h"
#include "challenges/UserDCMgr.h"
#include "challenges/UserEventData.h"
#include "challenges/UserEventHistory.h"
#include "core/CryptoMgr.h"
#include "core/PageMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "core/TavrinTools.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "online/Body_User.h"
#include "online/TavrinLoginMgr.h"
#include "online/WSContract.h"
#include "online/WSEvents.h"
#include "online/WSMethods.h"
#include "online/WSReplyReader.h"
#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "platform/Localization.h"
#include "platform/TypeNames.h"
#include "progress/AchievementMgr.h"
#include "progress/BadgeMgr.h"
#include "progress/UserMgr.h"
#include "progress/UserStatsMgr.h"
#include "shell/AppUpdateTracker.h"

namespace {

using Mode = GameModeMgr::Mode;
using Reply = std::optional<std::string>;

// Sends the player's data to the game server and applies the replies. A Do method checks its
// preconditions and its slot, builds a form on GetBaseForm and hands it to Post with a handler
// that remembers what was sent. Post stamps the slot and frees it when the reply comes; the
// handler then settles the sent data, passes the header on and raises the finished event. Gems
// taken out for a post must be confirmed or rolled back once: GemDelta does it for replies, the
// catch blocks for posts that failed to start. Slots and the live handle belong to the class, not
// the object.
engine::Handle<WSManager>& Live() {
    static engine::Handle<WSManager> live;
    return live;
}

std::string Bit(bool value) {
    return value ? "1" : "0";
}

// Because std::exception is polymorphic, typeid on the reference gives the class that was really
// thrown, so the log shows more than the base type.
std::string TypeName(const std::exception& e) {
    return platform::TypeNames::Demangled(typeid(e));
}

// What a log may say of a reply: its length and, once read, its code; never its text.
std::string ReplySummary(const Reply& reply, int code) {
    // A missing reply is logged like an empty one: before a code is read, both give "len:0 ec:-1".
    return "len:" + std::to_string(reply ? reply->size() : 0) + " ec:" + std::to_string(code);
}

void RaiseFinished(const std::string& shortName, int code) {
    WSEvents::WebserviceCallbackFinished_Method(shortName, code);
}

// The gem delta one post took out for upload, settled exactly once by its reply.
class GemDelta {
  public:
    // The owner is the service name under which UserMgr holds the amount. With a delta of 0
    // nothing was taken out, and neither outcome then calls UserMgr.
    GemDelta(std::string owner, int delta) : owner_(std::move(owner)), delta_(delta) {}
    // The first outcome wins. If code 0 confirms the gems and the merge then throws, the catch
    // block's Rollback finds settled_ true and does nothing; without the flag the gems would
    // return to pending and be uploaded a second time.
    void Confirm() {
        if (delta_ != 0 && !settled_)
            UserMgr::ConfirmGemsToSync(owner_);
        settled_ = true;
    }
    // Returns the amount to pending so that a later post can carry it. This is the outcome for a
    // missing reply, an unreadable one and a nonzero code.
    void Rollback() {
        if (delta_ != 0 && !settled_)
            UserMgr::RollbackGemsToSync(owner_);
        settled_ = true;
    }
    // Code 0 means the server took the delta: settled as soon as the code is known, so that a merge
    // failing later cannot send it twice.
    void Settle(int code) { code == 0 ? Confirm() : Rollback(); }

  private:
    std::string owner_;
    int delta_;
    // Set by either outcome, also when the delta is 0.
    bool settled_ = false;
};

// "uu" and "cu": what the post sent that its reply settles.
struct UserPost {
    std::string shortName;  // "uu" or "cu".
    // For "uu" the delta taken out of pending, for "cu" the whole balance, of which nothing was
    // taken out.
    int gemsSent = 0;
    // The counters and map page as uploaded. The merges need these values, since play goes on
    // while the post is in flight and the live ones may have moved.
    UserPostSent sent;
    // This text and the next go back to ClearStatsToSync on success, so that the clearing refers
    // to what was uploaded and not to what the stats hold by then.
    std::string historyStatsSent;
    std::string currentStatsSent;
};

// The code tells how far the handling got: -1 means the failure came before the envelope was read,
// another value that it came afterwards.
void LogResponseHandlingError(const std::string& shortName, const std::exception& e, const Reply& reply,
                              int code) {
    Tavrin::LogE(WSManager::TAG, "(" + shortName + ") Response handling error [" + TypeName(e) +
                                     "]: " + WSReplyReader::DescribeFailure(e) +
                                     "\nJson: " + ReplySummary(reply, code));
}

void LogInvalidJson(const std::string& fullName, const std::exception& e, const Reply& reply, int code) {
    Tavrin::LogE(WSManager::TAG, "(" + fullName + ") Invalid json: " + ReplySummary(reply, code) +
                                     "\nException: " + WSReplyReader::DescribeFailure(e));
}

// Works in a fixed order: gems are settled once the code is known, the body is merged, then the
// header is processed. Both catch blocks fall through to the finished event, so listeners hear of
// a failed merge too.
void HandleUserReply(const UserPost& post, const Reply& reply) {
    const bool create = post.shortName == "cu";
    // A create passes 0, which turns the rollbacks below into no-ops: its gems were never taken
    // out of pending.
    GemDelta gems("uu", create ? 0 : post.gemsSent);
    int code = -1;
    try {
        std::optional<UpdateUser> contract;
        if (reply)
            contract = WSReplyReader::ReadUpdateUser(*reply);
        if (!contract) {
            gems.Rollback();
        } else {
            code = contract->ec;
            if (create) {
                // The whole balance was sent: nothing remains pending.
                if (code == 0)
                    UserMgr::ClearGemsToSyncState();
            } else {
                gems.Settle(code);
            }
            if (code == 0 && contract->B) {
                const Body_User& body = *contract->B;
                // What this post uploaded leaves the pending stats before the server's copy is
                // merged in.
                UserStatsMgr::ClearStatsToSync(post.historyStatsSent, post.currentStatsSent);
                AchievementMgr::SyncData(body.ap);
                UserMgr::SyncData(body, post.sent);
                UserStatsMgr::SyncData(body, post.sent);
                UserDCMgr::SyncDailyChallenge(body.ym, body.mp, body.dct);
                // An empty badge text or an absent history means the reply brings none, and the
                // local ones are left alone.
                if (!body.ba.empty())
                    BadgeMgr::SyncBadges(body.ba);
                if (body.hi)
                    UserEventHistory::SyncData(*body.hi);
                // Runs after the merges, so achievements are judged on the combined data.
                AchievementMgr::CheckAll();
            }
            // The time is worked out before the call is made and throws if the header lacks its
            // date or time. The header is then skipped, but the merge above stands and code still
            // holds the server's value.
            WSManager::ProcessHeaderResponse(contract->H, contract->GetServerDateTimeMillis(), code);
        }
    } catch (const std::exception& e) {
        LogResponseHandlingError(post.shortName, e, reply, code);
        // Takes effect only if the failure came before the gems were settled.
        gems.Rollback();
    } catch (...) {
        // Something not derived from std::exception was thrown, so a substitute is built for the
        // logger, which needs one to describe.
        LogResponseHandlingError(post.shortName, std::runtime_error("unknown failure"), reply, code);
        gems.Rollback();
    }
    RaiseFinished(post.shortName, code);
}

// Nothing was uploaded, so there is nothing to settle: the reply serves for the clock, the time
// zone and the version data in its header. Without a reply the code stays -1.
void HandleHandShakeReply(const Reply& reply) {
    int code = -1;
    try {
        std::optional<NoBody> contract;
        if (reply)
            contract = WSReplyReader::ReadNoBody(*reply);
        if (contract) {
            code = contract->ec;
            WSManager::ProcessHeaderResponse(contract->H, contract->GetServerDateTimeMillis(), code);
        }
    } catch (const std::exception& e) {
        LogResponseHandlingError("hs", e, reply, code);
    }
    RaiseFinished("hs", code);
}

// Settles the two things a progress post carried, the gem delta and the range of levels. Without a
// usable reply the range is not marked, so it remains to be uploaded.
void HandleProgressReply(int gemsSent, std::array<int, 2> rangeSent, const Reply& reply) {
    GemDelta gems(WSMethods::UpdateProgress::NAME, gemsSent);
    int code = -1;
    try {
        std::optional<UpdateUser> contract;
        if (reply)
            contract = WSReplyReader::ReadUpdateUser(*reply);
        if (!contract) {
            gems.Rollback();
        } else {
            code = contract->ec;
            gems.Settle(code);
            if (code != 0) {
                // The server refused the levels, so a full sync is requested: with this flag set,
                // DoUserSync sends page 0 in place of the current map page.
                UserMgr::SetFullSyncFlag();
                UserMgr::SetSynchronized(false);
            } else {
                // Only the levels this post carried: a level won while it was in flight stays to upload.
                UserMgr::SyncGameProgressPage(rangeSent);
            }
            WSManager::ProcessHeaderResponse(contract->H, contract->GetServerDateTimeMillis(), code);
        }
    } catch (const std::exception& e) {
        LogInvalidJson(WSMethods::UpdateProgress::FULL_NAME, e, reply, code);
        // No effect once Settle has run, for instance when just the header's date was unreadable.
        gems.Rollback();
    }
    RaiseFinished(WSMethods::UpdateProgress::NAME, code);
}

// What a daily-challenge upload sent that its reply settles.
struct DailyChallengePost {
    int gemsSent = 0;
    // Sent in this order, the first as p01 and the second as p02, and handed back unchanged when
    // the flags are cleared.
    std::array<std::string, 2> trophiesSent;
    // The month the progress was read for. A reply that arrives after the month has changed must
    // still clear the month that was sent.
    int year = 0;
    int month112 = 0;
    std::string progressSent;
};

// Follows the progress handler, but a refusal changes no flags: the trophies and progress remain
// to be synced and the gems go back to pending.
void HandleDailyChallengeReply(const DailyChallengePost& post, const Reply& reply) {
    GemDelta gems(WSMethods::UpdateDailyChallenge::NAME, post.gemsSent);
    int code = -1;
    try {
        std::optional<NoBody> contract;
        if (reply)
            contract = WSReplyReader::ReadNoBody(*reply);
        if (!contract) {
            gems.Rollback();
        } else {
            code = contract->ec;
            gems.Settle(code);
            // Passes back exactly what was uploaded, so that clearing can be limited to it.
            if (code == 0)
                UserDCMgr::ClearSyncFlags(post.trophiesSent, post.year, post.month112, post.progressSent);
            WSManager::ProcessHeaderResponse(contract->H, contract->GetServerDateTimeMillis(), code);
        }
    } catch (const std::exception& e) {
        LogInvalidJson(WSMethods::UpdateDailyChallenge::FULL_NAME, e, reply, code);
        gems.Rollback();
    }
    RaiseFinished(WSMethods::UpdateDailyChallenge::NAME, code);
}

// "us", "vm", "la", "da": the header only.
void HandleHeaderOnlyReply(const std::string& shortName, const std::string& logName, const Reply& reply) {
    // Stays -1 unless an envelope is read, which is how listeners tell a lost reply from a server
    // error.
    int code = -1;
    try {
        std::optional<NoBody> contract;
        if (reply)
            contract = WSReplyReader::ReadNoBody(*reply);
        if (contract) {
            code = contract->ec;
            WSManager::ProcessHeaderResponse(contract->H, contract->GetServerDateTimeMillis(), code);
        }
    } catch (const std::exception& e) {
        if (shortName == WSMethods::LinkAccount::NAME) {
            Tavrin::LogE(WSManager::TAG, "(WS: " + logName + ") Invalid json: " + ReplySummary(reply, code) +
                                             "\nException: " + WSReplyReader::DescribeFailure(e));
        } else {
            LogInvalidJson(logName, e, reply, code);
        }
    }
    RaiseFinished(shortName, code);
}

// Here the header is processed before the body, unlike in HandleUserReply, so a reply without a
// readable server time ends in the catch block before SyncVerifyAccount is reached.
void HandleVerifyAccountReply(const Reply& reply) {
    int code = -1;
    try {
        std::optional<VerifyAccountContract> contract;
        if (reply)
            contract = WSReplyReader::ReadVerifyAccount(*reply);
        if (contract) {
            code = contract->ec;
            WSManager::ProcessHeaderResponse(contract->H, contract->GetServerDateTimeMillis(), code);
            if (code == 0) {
                if (contract->B) {
                    TavrinLoginMgr::SyncVerifyAccount(contract->B->gid, contract->B->mid);
                } else {
                    Tavrin::LogW(WSManager::TAG, std::string("(") + WSMethods::VerifyAccount::FULL_NAME +
                                                     ") VerifyAccount returned ec=0 with null body. "
                                                     "Ignoring response.");
                }
            }
        }
    } catch (const std::exception& e) {
        LogInvalidJson(WSMethods::VerifyAccount::FULL_NAME, e, reply, code);
    }
    RaiseFinished(WSMethods::VerifyAccount::NAME, code);
}

// Gives the caller one answer, also when there is no reply: the callback then gets no profile and
// -1. The finished event follows the callback.
void HandleProfileReply(const WSManager::ProfileCallback& callback, const Reply& reply) {
    int code = -1;
    std::optional<ProfilePlayer> profile;
    // Set just before the callback runs, so an exception from the callback itself does not lead to
    // a second call. If the header's date fails instead, it is still false and the catch block
    // answers with the profile and code read so far.
    bool answered = false;
    try {
        std::optional<GetProfileContract> contract;
        if (reply)
            contract = WSReplyReader::ReadGetProfile(*reply);
        if (contract) {
            code = contract->ec;
            // A body that comes with an error code is not passed on.
            if (code == 0)
                profile = contract->B;
            WSManager::ProcessHeaderResponse(contract->H, contract->GetServerDateTimeMillis(), code);
        }
        answered = true;
        if (callback)
            callback(profile, code);
    } catch (const std::exception& e) {
        LogInvalidJson(WSMethods::GetProfile::FULL_NAME, e, reply, code);
        if (!answered) {
            answered = true;
            // This second call site needs its own guard, since an exception thrown in a catch
            // block would leave the handler before the finished event.
            try {
                if (callback)
                    callback(profile, code);
            } catch (...) {
                Tavrin::HandleException(std::current_exception(), WSMethods::GetProfile::FULL_NAME);
            }
        }
    }
    RaiseFinished(WSMethods::GetProfile::NAME, code);
}

// What an event upload sent that its reply settles.
struct EventPost {
    int sentEventId = 0;
    int sentEventYear = 0;
    // Ids of the audit entries in this upload. Marking by id leaves entries logged during the
    // flight pending for the next post.
    std::vector<std::string> pendingRejectEntryIds;
};

// Merges the server's view of the event when it still fits the active one, marks uploaded audit
// entries and treats code 90 as a reason to drop the local completion.
void HandleEventReply(const EventPost& post, const Reply& reply) {
    const std::string fullName = WSMethods::UpdateEvent::FULL_NAME;
    int code = -1;
    try {
        std::optional<SyncEventContract> contract;
        if (reply) {
            try {
                contract = WSReplyReader::ReadSyncEvent(*reply);
            } catch (const std::exception& e) {
                Tavrin::LogE(WSManager::TAG, "(" + fullName + ") JSON parse error [" + TypeName(e) +
                                                 "]: " + WSReplyReader::DescribeFailure(e) +
                                                 "\nJson: " + ReplySummary(reply, code));
                // The early return skips the raise at the end of the method, so the event has to
                // be raised here.
                RaiseFinished(WSMethods::UpdateEvent::NAME, -1);
                return;
            }
        }
        if (contract) {
            code = contract->ec;
            if (code == 0) {
                if (contract->B) {
                    const Body_Event& body = *contract->B;
                    // A difference from the request is logged and no more; whether the body is
                    // used depends on the active event below.
                    if (body.id != post.sentEventId || body.yy != post.sentEventYear) {
                        Tavrin::LogW(WSManager::TAG,
                                     platform::Format(
                                         "({0}) Response differs from request. sent={1}/{2} cloud={3}/{4}",
                                         fullName, post.sentEventId, post.sentEventYear, body.id, body.yy));
                    }
                    EventMgr* active = EventMgr::Instance();
                    // The reply is ignored if a different event is active by now: with event 4 of
                    // 2025 active, a reply for event 3 of 2025 is dropped. With no active event
                    // the body still goes to the local data.
                    if (active != nullptr && active->status == EventMgr::EventStatusType::ACTIVE &&
                        active->id != EventMgr::EventId::NONE &&
                        (static_cast<int>(active->id) != body.id || active->GetYear() != body.yy)) {
                        Tavrin::LogW(WSManager::TAG,
                                     platform::Format("({0}) Ignored response for non-active event. "
                                                      "active={1}/{2} cloud={3}/{4}",
                                                      fullName, static_cast<int>(active->id),
                                                      active->GetYear(), body.id, body.yy));
                    } else if (UserEventData* data = UserEventData::Instance()) {
                        // The pointer refers to this handler's own contract, which is gone when
                        // the method returns.
                        data->SyncEvent(&body);
                    }
                } else {
                    Tavrin::LogW(WSManager::TAG, "(" + fullName + ") Empty body in event sync response.");
                }
                // Depends on the code and not on the body: the entries count as delivered even if
                // the body was empty or ignored above.
                if (!post.pendingRejectEntryIds.empty())
                    EventCompetitiveAuditLog::MarkEntriesAsSent(post.pendingRejectEntryIds);
            }
            // Code 90 is the one WSErrors words as a finished event. The local history key joins
            // year and id as year * 100 + id, so event 7 of 2025 is 202507.
            if (code == 90) {
                Tavrin::LogW(WSManager::TAG,
                             platform::Format("({0}) Event not active on server. Discarding local pending "
                                              "completion sent={1}/{2}.",
                                              fullName, post.sentEventId, post.sentEventYear));
                // Guarded separately so that a failed discard still lets the code become 0 and the
                // header be processed.
                try {
                    UserEventData::RemoveLocalEventDataHistory(post.sentEventYear * 100 + post.sentEventId);
                    UserEventHistory::RemoveLocalEventCompleted(post.sentEventId, post.sentEventYear);
                } catch (...) {
                    Tavrin::HandleException(std::current_exception(),
                                            fullName + " discard local pending completion");
                }
                code = 0;  // The event scene reloads on it.
            }
            // After a 90 the header processing sees the replaced code 0, as the finished event
            // does.
            WSManager::ProcessHeaderResponse(contract->H, contract->GetServerDateTimeMillis(), code);
        }
    } catch (const std::exception& e) {
        Tavrin::LogE(WSManager::TAG, "(" + fullName + ") Response processing error [" + TypeName(e) +
                                         "]: " + WSReplyReader::DescribeFailure(e));
    }
    RaiseFinished(WSMethods::UpdateEvent::NAME, code);
}

}  // namespace

// Looks for the registered object, then for one in the scene, and creates one as the last resort.
// The result is registered, so the search runs again only after the handle is emptied.
WSManager& WSManager::Instance() {
    if (WSManager* live = Live().Get())
        return *live;
    WSManager* found = engine::FindObjectOfType<WSManager>();
    if (found == nullptr)
        found = engine::Object::Create("WSManager")->AddComponent<WSManager>();
    // Requests run on this object: one found in a scene must not die with it.
    engine::DontDestroyOnLoad(found->GetObject());
    Live() = found;
    return *found;
}

void WSManager::OnDestroy() {
    // A second WSManager that is destroyed must not unregister the live one.
    if (Live().Get() == this)
        Live().Reset();
}

// The throttle times and the handle are static and would otherwise carry over, leaving slots busy
// from the run before.
void WSManager::ResetForTest() {
    webServicesLastRun.fill(0);
    Live().Reset();
}

// A slot is free if no request is pending, or if the last one began more than WS_TIMEOUT ago,
// which keeps a lost reply from blocking a service for good. An index out of range is refused, and
// Post relies on that.
bool WSManager::IsWebserviceReady(int index) const {
    if (index < 0 || index >= WS_COUNT)
        return false;
    const std::int64_t last = webServicesLastRun[static_cast<std::size_t>(index)];
    // The comparison is strict: with a stamp of 1000 and a timeout of T, the slot is still busy at
    // 1000 + T and free one millisecond later.
    return last == 0 || TavrinTools::GetNowMillis() - last > WS_TIMEOUT;
}

// Zero is the mark for free. An index out of range is ignored, so cleanup code can call this
// without checking.
void WSManager::ClearSlot(int slot) {
    if (slot >= 0 && slot < WS_COUNT)
        webServicesLastRun[static_cast<std::size_t>(slot)] = 0;
}

// Builds the fields common to the services: the service name, the player's ids as far as known,
// and the app's version, platform and build. Unknown ids are left out and not sent empty. The form
// is a list, so a key may occur twice, which DoVerifyAccount uses.
WSManager::Form WSManager::GetBaseForm(const std::string& wsName) const {
    if (wsName.empty())
        throw std::invalid_argument("Invalid wsName");
    Form form;
    form.emplace_back("i01", "7");
    form.emplace_back("i02", wsName);
    if (const auto playGamesId = UserMgr::GetPlayGames_ID(); playGamesId && !playGamesId->empty())
        form.emplace_back("i03", *playGamesId);
    form.emplace_back("i04", std::to_string(Tavrin::TVR_VERSION_CODE));
    if (const int gameId = UserMgr::GetUserGameID(); gameId > 0)
        form.emplace_back("i05", std::to_string(gameId));
    if (const auto alternativeId = UserMgr::GetAlternativeID(); alternativeId && !alternativeId->empty())
        form.emplace_back("i06", *alternativeId);
    form.emplace_back("i07", Tavrin::GetAppPlatform());
    form.emplace_back("i08", Tavrin::GetAppBuildCode());
    return form;
}

// The caller must have passed IsWebserviceReady for this slot, since the index is not checked
// here. If starting the request throws, the slot stays stamped, which is why the callers' catch
// blocks clear it.
void WSManager::Post(int slot, const std::string& shortName, Form form, RestClient::Callback handler,
                     bool usesNoProfileURL) {
    // Stamped before the request starts, so a second call made right after this one already finds
    // the slot busy.
    webServicesLastRun[static_cast<std::size_t>(slot)] = TavrinTools::GetNowMillis();
    RestClient::Instance();
    // The handler frees the slot first, whatever the reply.
    RestClient::Callback withSlot = [slot, handler = std::move(handler)](const Reply& reply) {
        // The handler raises the finished event, and a subscriber may ask for the same service
        // again from there; the slot has to be free by then. The static ClearSlot also spares the
        // lambda from holding this object.
        ClearSlot(slot);
        handler(reply);
    };
    StartRoutine(RestClient::DoPostCall(shortName, std::move(form), std::move(withSlot), usesNoProfileURL));
}

// Takes over what the header says about the server: time zone, clock and version data. Reply
// handlers call it for error codes too, since the header is of use whatever the outcome.
void WSManager::ProcessHeaderResponse(const std::optional<Header>& header, std::int64_t serverTimeMillis,
                                      int result) {
    // Without an offset in the header, the one set earlier stays in force.
    if (header && header->tzo)
        Tavrin::SetServerTimeZoneOffsetMinutes(*header->tzo);
    if (serverTimeMillis > 0)
        Tavrin::SetServerTime(serverTimeMillis);
    // Called even without a header, with version 0 and an empty text standing for the missing
    // values.
    AppUpdateTracker::ProcessVersionResponse(header ? header->vc : 0, result,
                                             header && header->npn ? *header->npn : std::string());
}

void WSManager::DoHandShake() {
    DoUserSync(true);
}

void WSManager::DoUserSync() {
    DoUserSync(false);
}

// Picks one of three services. A game id of 12 gives "uu"; id 0 with a Play Games or alternative
// id gives "cu"; id 0 without either gives "hs". DoHandShake forces "hs" whatever the ids are.
void WSManager::DoUserSync(bool handShakeOnly) {
    const int gameId = UserMgr::GetUserGameID();
    const bool hasIdentity =
        UserMgr::GetPlayGames_ID().has_value() || UserMgr::GetAlternativeID().has_value();
    const bool create = !handShakeOnly && hasIdentity && gameId == 0;
    if (handShakeOnly || (!create && gameId <= 0)) {
        if (!IsWebserviceReady(WS_HANDSHAKE))
            return;
        try {
            Form form = GetBaseForm("hs");
            Post(WS_HANDSHAKE, "hs", std::move(form), &HandleHandShakeReply, true);
        } catch (...) {
            Tavrin::HandleException(std::current_exception(), "WS: hs");
            ClearSlot(WS_HANDSHAKE);
        }
        return;
    }
    if (create)
        UserMgr::SetFullSyncFlag();  // Also when the call is then skipped.
    // Creating and updating are throttled apart, so a recent update does not hold back a create.
    const int slot = create ? WS_CREATE_USER : WS_UPDATE_USER;
    const std::string shortName = create ? "cu" : "uu";
    if (!IsWebserviceReady(slot))
        return;
    // Tells the catch block whether pending gems were really taken. For a create gemsSent is the
    // whole balance, and a rollback of it would be wrong.
    bool gemsTaken = false;
    UserPost post;
    post.shortName = shortName;
    try {
        Form form = GetBaseForm(shortName);
        // The chosen nickname has priority over the Play Games name; with neither, p01 is left
        // out.
        if (const auto descriptor = UserMgr::GetProfileDescriptor(); descriptor && !descriptor->empty()) {
            form.emplace_back("p01", *descriptor);
        } else if (const auto name = UserMgr::GetPlayGames_Name(); name && !name->empty()) {
            form.emplace_back("p01", *name);
        }
        if (create) {
            post.gemsSent = UserMgr::GetGems();
        } else {
            post.gemsSent = UserMgr::GetGemsToSync("uu");
            gemsTaken = true;
        }
        form.emplace_back("p03", std::to_string(post.gemsSent));
        form.emplace_back("p12", Bit(UserMgr::GetReceiveEmailNews()));
        form.emplace_back("p15", std::to_string(static_cast<int>(UserMgr::GetAvatarID())));
        if (!create) {
            // Page 0 stands for a full sync. The page is stored in the post as well, so that the
            // merge of the reply knows which one was asked for.
            const int page = UserMgr::GetFullSyncFlag() ? 0 : PageMgr::GetLegacyMapPageToSync();
            post.sent.mapPage = page;
            // Each counter is read once into the post and the form is filled from there, so the
            // upload and the later settlement use the same numbers.
            post.sent.classicPlayedToSync = UserStatsMgr::GetPlayedToSync(Mode::CLASSIC);
            post.sent.classicWonToSync = UserStatsMgr::GetWonToSync(Mode::CLASSIC);
            post.sent.classicStarsToSync = UserMgr::GetStarsToSync(Mode::CLASSIC);
            post.historyStatsSent = UserStatsMgr::GetHistoryStatsToSync();
            post.currentStatsSent = UserStatsMgr::GetCurrentStatsToSync();
            form.emplace_back("p04", std::to_string(page));
            form.emplace_back("p07", std::to_string(post.sent.classicPlayedToSync));
            form.emplace_back("p08", std::to_string(post.sent.classicWonToSync));
            form.emplace_back("p09", std::to_string(post.sent.classicStarsToSync));
            form.emplace_back("p10", post.historyStatsSent);
            form.emplace_back("p11", post.currentStatsSent);
            // High scores, achievements and badges are optional: a field is added when there is
            // something to send.
            if (const auto highScores = UserMgr::GetHighScoresToSync())
                form.emplace_back("p13", *highScores);
            if (const auto achievements = AchievementMgr::GetAchievementsToSync())
                form.emplace_back("p14", *achievements);
            if (const auto badges = BadgeMgr::GetBadgesToSync())
                form.emplace_back("p16", *badges);
        }
        // The handler gets its own copy of the post because it runs after this method has
        // returned. Copying also leaves gemsSent readable in the catch block.
        Post(
            slot, shortName, std::move(form), [post](const Reply& reply) { HandleUserReply(post, reply); },
            false);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "WS: " + shortName);
        ClearSlot(slot);
        // No reply will come to settle the gems, so they are returned here.
        if (gemsTaken && post.gemsSent != 0)
            UserMgr::RollbackGemsToSync("uu");
    }
}

// Uploads the stretch of the progress text that changed, together with the pending gems. Players
// without a game id and an empty range are skipped before the slot is looked at.
void WSManager::DoGameProgressSync() {
    if (UserMgr::GetUserGameID() <= 0)
        return;
    // Both ends are inclusive positions in the progress text. The same pair goes to the handler,
    // which marks just this range as uploaded.
    const std::array<int, 2> range = UserMgr::GetRange2Sync();
    if (range[1] <= 0)
        return;
    if (gameProgressSyncHookForTest)
        gameProgressSyncHookForTest();
    const int slot = WSMethods::UpdateProgress::INDEX;
    if (!IsWebserviceReady(slot))
        return;
    int gemsSent = 0;
    try {
        Form form = GetBaseForm(WSMethods::UpdateProgress::NAME);
        const std::string progress = UserMgr::GetGameProgress();
        // The last position has to exist: range 3 to 5 needs a text of at least 6 characters, from
        // which substr(3, 3) is sent. Otherwise substr would quietly return a shorter piece.
        if (static_cast<std::size_t>(range[1]) >= progress.size())
            throw std::out_of_range("Progress text shorter than the upload range");
        form.emplace_back("p01", std::to_string(range[0]));
        form.emplace_back("p02", progress.substr(static_cast<std::size_t>(range[0]),
                                                 static_cast<std::size_t>(range[1] - range[0] + 1)));
        form.emplace_back("p03", "");
        // Taken after the range check, so a bad range throws before gems are touched. Until this
        // line gemsSent is 0 and the catch block has nothing to return.
        gemsSent = UserMgr::GetGemsToSync(WSMethods::UpdateProgress::NAME);
        form.emplace_back("p04", std::to_string(gemsSent));
        Post(
            slot, WSMethods::UpdateProgress::NAME, std::move(form),
            [gemsSent, range](const Reply& reply) { HandleProgressReply(gemsSent, range, reply); }, false);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), WSMethods::UpdateProgress::FULL_NAME);
        ClearSlot(slot);
        if (gemsSent != 0)
            UserMgr::RollbackGemsToSync(WSMethods::UpdateProgress::NAME);
    }
}

// Uploads trophies, this month's progress and pending gems, if there is something to sync and the
// player has a game id.
void WSManager::DoDailyChallengeSync() {
    if (UserMgr::GetUserGameID() <= 0 || !UserDCMgr::HasDCtoSync())
        return;
    const int slot = WSMethods::UpdateDailyChallenge::INDEX;
    if (!IsWebserviceReady(slot))
        return;
    // Declared outside the try block so that the catch block can see whether gems were taken.
    DailyChallengePost post;
    try {
        Form form = GetBaseForm(WSMethods::UpdateDailyChallenge::NAME);
        post.trophiesSent = UserDCMgr::GetDCTrophiesToSync();
        const DailyChallengeMgr& today = DailyChallengeMgr::Instance();
        // Year and month are read once and used both to fetch the progress and, when the reply
        // comes, to clear it.
        post.year = today.GetYear();
        post.month112 = today.GetMonth112();
        post.progressSent = UserDCMgr::GetDCProgress(post.year, post.month112);
        form.emplace_back("p01", post.trophiesSent[0]);
        form.emplace_back("p02", post.trophiesSent[1]);
        form.emplace_back("p03", std::to_string(today.GetYearMonth112()));
        form.emplace_back("p04", post.progressSent);
        // The last value fetched before the post, so that failures in the reads above leave the
        // pending gems alone.
        post.gemsSent = UserMgr::GetGemsToSync(WSMethods::UpdateDailyChallenge::NAME);
        form.emplace_back("p05", std::to_string(post.gemsSent));
        Post(
            slot, WSMethods::UpdateDailyChallenge::NAME, std::move(form),
            [post](const Reply& reply) { HandleDailyChallengeReply(post, reply); }, false);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), WSMethods::UpdateDailyChallenge::FULL_NAME);
        ClearSlot(slot);
        if (post.gemsSent != 0)
            UserMgr::RollbackGemsToSync(WSMethods::UpdateDailyChallenge::NAME);
    }
}

// Sends totals and not deltas. A lost post therefore needs no rollback, and the next one carries
// the current figures, so the reply handler just looks at the header.
void WSManager::DoStatsSync() {
    if (UserMgr::GetUserGameID() <= 0)
        return;
    const int slot = WSMethods::UpdateStats::INDEX;
    if (!IsWebserviceReady(slot))
        return;
    try {
        Form form = GetBaseForm(WSMethods::UpdateStats::NAME);
        // Writes into the local form by reference, so it must not be used after the form has been
        // moved into Post.
        const auto add = [&form](const char* key, int value) {
            form.emplace_back(key, std::to_string(value));
        };
        add("p01", UserMgr::GetMaxLevelUnlocked());
        add("p02", UserMgr::GetStars(Mode::ALL));
        add("p03", UserStatsMgr::GetWon(Mode::CLASSIC));
        add("p04", UserStatsMgr::GetWon(Mode::MAP));
        add("p05", UserStatsMgr::GetWon(Mode::DAILY_CHALLENGE));
        add("p06", UserStatsMgr::GetWon(Mode::EVENT));
        add("p07", UserDCMgr::GetTrophyCount(UserDCMgr::TrophyType::GOLD));
        add("p08", UserDCMgr::GetTrophyCount(UserDCMgr::TrophyType::SILVER));
        add("p09", UserDCMgr::GetTrophyCount(UserDCMgr::TrophyType::BRONZE));
        add("p10", UserEventHistory::GetStats(UserEventHistory::StatIndex::GOLD_MEDAL));
        add("p11", UserEventHistory::GetStats(UserEventHistory::StatIndex::SILVER_MEDAL));
        add("p12", UserEventHistory::GetStats(UserEventHistory::StatIndex::BRONZE_MEDAL));
        add("p13", AchievementMgr::GetCompletedAchievementsCount());
        add("p14", UserMgr::GetHighestUserHighScore());
        add("p15", 400001);
        add("p16", 1);
        Post(
            slot, WSMethods::UpdateStats::NAME, std::move(form),
            [](const Reply& reply) {
                HandleHeaderOnlyReply(WSMethods::UpdateStats::NAME, WSMethods::UpdateStats::FULL_NAME, reply);
            },
            false);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), WSMethods::UpdateStats::FULL_NAME);
        ClearSlot(slot);
    }
}

// Needs a game id, an active event and valid local event data, checked in that order. Without
// usable local data the upload is skipped with a warning, so no blank result goes to the server.
void WSManager::DoEventSync() {
    if (UserMgr::GetUserGameID() <= 0)
        return;
    EventMgr* active = EventMgr::Instance();
    if (active == nullptr || active->id == EventMgr::EventId::NONE ||
        active->status != EventMgr::EventStatusType::ACTIVE)
        return;
    UserEventData* data = UserEventData::Instance();
    if (data == nullptr || data->Id == EventMgr::EventId::NONE || data->Year <= 0) {
        const EventMgr::EventId id = data == nullptr ? EventMgr::EventId::NONE : data->Id;
        Tavrin::LogW(TAG, std::string("WS.UpdateEvent skipped: invalid local event data. id=") +
                              EventMgr::GetIdName(id) +
                              " year=" + std::to_string(data == nullptr ? 0 : data->Year));
        return;
    }
    const int slot = WSMethods::UpdateEvent::INDEX;
    if (!IsWebserviceReady(slot))
        return;
    try {
        // Recomputes the sums from the level progress first, because the completed levels, stars
        // and score sent below are read from them.
        data->RefreshAggregatesFromLevelProgress();
        Form form = GetBaseForm(WSMethods::UpdateEvent::NAME);
        EventPost post;
        post.sentEventId = static_cast<int>(data->Id);
        post.sentEventYear = data->Year;
        // Fetched once and used twice, for the ids to mark later and for the uploaded list in p09,
        // so both speak of the same entries.
        const std::vector<EventCompetitiveAuditEntry> pending =
            EventCompetitiveAuditLog::GetPendingEntriesForEvent(post.sentEventId, post.sentEventYear);
        for (const EventCompetitiveAuditEntry& entry : pending) {
            if (!entry.entryId.empty())
                post.pendingRejectEntryIds.push_back(entry.entryId);
        }
        form.emplace_back("p01", std::to_string(post.sentEventId));
        form.emplace_back("p02", std::to_string(post.sentEventYear));
        form.emplace_back("p03", std::to_string(data->LevelsCompleted));
        form.emplace_back("p04", std::to_string(data->Stars));
        form.emplace_back("p05", std::to_string(data->Score));
        form.emplace_back("p06", Bit(data->HasTicket));
        form.emplace_back("p07", Bit(data->IsCompleted));
        form.emplace_back("p08", Bit(data->IsFullSync()));
        if (!pending.empty())
            form.emplace_back("p09", EventCompetitiveAuditLog::ToJsonArray(pending));
        Post(
            slot, WSMethods::UpdateEvent::NAME, std::move(form),
            [post](const Reply& reply) { HandleEventReply(post, reply); }, false);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), WSMethods::UpdateEvent::FULL_NAME);
        ClearSlot(slot);
    }
}

// Asks the server to mail the verification code. Without a stored address there is nothing to
// verify and the call ends silently.
void WSManager::DoVerifyMail() {
    const std::optional<std::string> mail = TavrinLoginMgr::GetMailToVerify();
    if (!mail)
        return;
    const int slot = WSMethods::VerifyMail::INDEX;
    if (!IsWebserviceReady(slot))
        return;
    try {
        Form form = GetBaseForm(WSMethods::VerifyMail::NAME);
        const std::optional<std::string> code = TavrinLoginMgr::GetMailToVerifyCode();
        // An address without its code is an inconsistent state: the exception goes to the catch
        // block, which reports it and frees the slot, and no request is sent.
        if (!code)
            throw std::invalid_argument("No verification code for the address to verify");
        form.emplace_back("p01", *mail);
        form.emplace_back("p02", *code);
        form.emplace_back("p03", platform::AsciiText::ToLower(platform::Localization::CurrentLanguage()));
        Post(
            slot, WSMethods::VerifyMail::NAME, std::move(form),
            [](const Reply& reply) {
                HandleHeaderOnlyReply(WSMethods::VerifyMail::NAME, WSMethods::VerifyMail::FULL_NAME, reply);
            },
            true);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), std::nullopt);
        ClearSlot(slot);
    }
}

// The callback is told the outcome on the failing paths as well: -1 if the slot is busy, if the
// post cannot be started or if the reply is unusable, else the server's code.
void WSManager::DoVerifyCode(const std::string& address, const std::string& code,
                             std::function<void(int)> callback) {
    const int slot = WSMethods::VerifyCode::INDEX;
    if (!IsWebserviceReady(slot)) {
        if (callback)
            callback(-1);
        return;
    }
    try {
        Form form = GetBaseForm(WSMethods::VerifyCode::NAME);
        form.emplace_back("p01", address);
        form.emplace_back("p02", code);
        Post(
            slot, WSMethods::VerifyCode::NAME, std::move(form),
            [callback](const Reply& reply) {
                int result = -1;
                try {
                    std::optional<NoBody> contract;
                    if (reply)
                        contract = WSReplyReader::ReadNoBody(*reply);
                    if (contract) {
                        // Stored before the header is processed, so if the server time cannot be
                        // read the callback still gets the server's verdict.
                        result = contract->ec;
                        ProcessHeaderResponse(contract->H, contract->GetServerDateTimeMillis(), result);
                    }
                } catch (const std::exception& e) {
                    LogInvalidJson(WSMethods::VerifyCode::FULL_NAME, e, reply, result);
                }
                if (callback) {
                    // A failing callback is reported here so that the finished event below is
                    // still raised.
                    try {
                        callback(result);
                    } catch (...) {
                        Tavrin::HandleException(std::current_exception(), WSMethods::VerifyCode::FULL_NAME);
                    }
                }
                RaiseFinished(WSMethods::VerifyCode::NAME, result);
            },
            true);
    } catch (...) {
        // The handler holds a copy of the callback, so the original is still there to report the
        // failure.
        Tavrin::HandleException(std::current_exception(), WSMethods::VerifyCode::FULL_NAME);
        ClearSlot(slot);
        if (callback)
            callback(-1);
    }
}

void WSManager::DoVerifyAccount() {
    DoVerifyAccount(false);
}

void WSManager::DoVerifyAccountForNewEmail() {
    DoVerifyAccount(true);
}

// Asks the server about the stored address. The plain and the new-email call share one slot, so
// one of them in flight holds back the other.
void WSManager::DoVerifyAccount(bool isNewEmail) {
    const std::optional<std::string> mail = TavrinLoginMgr::GetMailToVerify();
    if (!mail)
        return;
    const int slot = WSMethods::VerifyAccount::INDEX;
    if (!IsWebserviceReady(slot))
        return;
    try {
        Form form = GetBaseForm(WSMethods::VerifyAccount::NAME);
        // The server reads the last i06: the address asked about, after the account's own.
        form.emplace_back("i06", CryptoMgr::EncryptECB(*mail));
        // The mark for a change of address is present or absent; it is not sent as 0.
        if (isNewEmail)
            form.emplace_back("p01", "1");
        Post(slot, WSMethods::VerifyAccount::NAME, std::move(form), &HandleVerifyAccountReply, false);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                std::string("WS: ") + WSMethods::VerifyAccount::FULL_NAME);
        ClearSlot(slot);
    }
}

// Unlike deletion, linking does not ask for a game id first. The reply handler reads just the
// header, and what follows is up to the listeners of the finished event.
void WSManager::DoLinkAccount() {
    const int slot = WSMethods::LinkAccount::INDEX;
    if (!IsWebserviceReady(slot))
        return;
    try {
        Form form = GetBaseForm(WSMethods::LinkAccount::NAME);
        if (const auto name = UserMgr::GetPlayGames_Name())
            form.emplace_back("p01", *name);
        form.emplace_back("p02", Bit(UserMgr::GetReceiveEmailNews()));
        Post(
            slot, WSMethods::LinkAccount::NAME, std::move(form),
            [](const Reply& reply) {
                HandleHeaderOnlyReply(WSMethods::LinkAccount::NAME, WSMethods::LinkAccount::FULL_NAME, reply);
            },
            false);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                std::string("WS: ") + WSMethods::LinkAccount::FULL_NAME);
        ClearSlot(slot);  // Else the account scene could not ask again for a minute.
    }
}

// Sends the request and leaves local data as it is; the reply's code reaches listeners through the
// finished event.
void WSManager::DoDeleteAccount() {
    if (UserMgr::GetUserGameID() <= 0)
        return;
    const int slot = WSMethods::DeleteAccount::INDEX;
    if (!IsWebserviceReady(slot))
        return;
    try {
        Form form = GetBaseForm(WSMethods::DeleteAccount::NAME);
        if (const auto descriptor = UserMgr::GetProfileDescriptor())
            form.emplace_back("p01", *descriptor);
        Post(
            slot, WSMethods::DeleteAccount::NAME, std::move(form),
            [](const Reply& reply) {
                HandleHeaderOnlyReply(WSMethods::DeleteAccount::NAME, WSMethods::DeleteAccount::FULL_NAME,
                                      reply);
            },
            false);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                std::string("WS: ") + WSMethods::DeleteAccount::FULL_NAME);
        ClearSlot(slot);  // Else the account scene could not ask again for a minute.
    }
}

// Refusals are answered at once through the callback, with codes from the error table where one
// fits: 40 for an invalid target id, 30 if the player has no id, and -1 for a busy slot. No
// finished event is raised for them.
void WSManager::DoGetProfile(int targetUserGameId, ProfileCallback callback) {
    // Holds the callback by reference, so it may be used only while this method runs; the reply
    // handler takes its own copy.
    const auto answerNow = [&callback](int code) {
        if (callback)
            callback(std::nullopt, code);
    };
    if (targetUserGameId <= 0)
        return answerNow(40);
    if (UserMgr::GetUserGameID() <= 0)
        return answerNow(30);
    const int slot = WSMethods::GetProfile::INDEX;
    if (!IsWebserviceReady(slot))
        return answerNow(-1);
    try {
        Form form = GetBaseForm(WSMethods::GetProfile::NAME);
        form.emplace_back("p01", std::to_string(targetUserGameId));
        Post(
            slot, WSMethods::GetProfile::NAME, std::move(form),
            [callback](const Reply& reply) { HandleProfileReply(callback, reply); }, false);
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), WSMethods::GetProfile::FULL_NAME);
        ClearSlot(slot);
        answerNow(-1);
    }
}

namespace {
// The constant exists for the side effect of its initializer, which registers the reset when the
// program's static data is set up.
const bool kRunStateRegistered = RunState::Register(&WSManager::ResetForTest);
}  // namespace
