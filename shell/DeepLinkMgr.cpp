// The deep-link receiver: our own reading of absolute URIs and percent escapes, the link grammar, and the
// notification that opened the app.
#include "shell/DeepLinkMgr.h"

#include <charconv>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "core/RunState.h"
#include "core/Tavrin.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/StartupHooks.h"
#include "platform/AsciiText.h"
#include "platform/DeepLinks.h"
#include "platform/LocalNotifications.h"

namespace {

using platform::AsciiText;

// Turns links from three sources, the launch URL, the link listener and the last notification's
// intent, into pending requests kept in static fields. Each source ends in OnDeepLink, which
// parses the URI, checks the scheme, then sets either the daily-challenge flag or an event id
// found through EventText and TryResolveEvent. The requests wait there until they are read and
// cleared, so a link may arrive before its reader exists. A later event link replaces an event
// still pending.
engine::StartupHook receiverHook(engine::StartupPhase::BeforeFirstScene, 30, "DeepLinkMgr",
                                 &DeepLinkMgr::EnsureReceiver);

// The parts of an absolute URI that links use; the fragment is dropped.
struct LinkUri {
    std::string scheme;
    std::string host;   // Without user information and port; empty without an authority.
    std::string path;   // As written (escapes kept).
    std::string query;  // Without its "?"; escapes kept.
};

// Compares ranges directly, so the result depends on no locale and a byte above 0x7F is simply no
// letter.
bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// scheme ":" [ "//" authority ] path [ "?" query ] [ "#" fragment ]; nullopt for anything that is not an
// absolute URI (no scheme, a control character or blank inside, a port that is no number).
std::optional<LinkUri> TryParseAbsoluteUri(std::string_view text) {
    // Blanks around the link are forgiven; the scan below refuses those inside it.
    text = AsciiText::TrimBlanks(text);
    for (const char c : text) {
        // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed and
        // would pass for a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return std::nullopt;
    }
    const std::size_t colon = text.find(':');
    // A scheme needs at least one character and must open with a letter, so ":x" and "1a:x" are
    // refused.
    if (colon == std::string_view::npos || colon == 0 || !IsAsciiAlpha(text[0]))
        return std::nullopt;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return std::nullopt;
    }

    LinkUri uri;
    uri.scheme = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    // The fragment is cut first, since a "?" or "/" after the "#" belongs to it and must not be
    // read as query or path.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos)
        rest = rest.substr(0, hash);

    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const std::size_t end = rest.find_first_of("/?");
        std::string_view authority = rest.substr(0, end);
        // substr throws when its start lies beyond the end, so an authority that fills the whole
        // rest is handled apart.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
        // User information ends at the last "@", so "a@b@host" leaves "host".
        if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        std::string_view host = authority;
        std::string_view port;
        // An IPv6 literal has colons of its own, so the closing bracket and not the last colon
        // shows where a port may begin: "[::1]:80" gives the host "[::1]" and the port "80".
        if (authority.starts_with('[')) {
            const std::size_t close = authority.find(']');
            if (close == std::string_view::npos)
                return std::nullopt;
            host = authority.substr(0, close + 1);
            const std::string_view after = authority.substr(close + 1);
            if (!after.empty() && !after.starts_with(':'))
                return std::nullopt;
            port = after.empty() ? after : after.substr(1);
        } else if (const std::size_t portColon = authority.rfind(':'); portColon != std::string_view::npos) {
            host = authority.substr(0, portColon);
            port = authority.substr(portColon + 1);
        }
        // An empty port passes, so "host:" is read as "host". The port is checked but not kept.
        for (const char c : port) {
            if (!IsAsciiDigit(c))
                return std::nullopt;
        }
        uri.host = std::string(host);
    }

    // Without a "?" the position is npos, and substr then takes the whole rest as the path.
    const std::size_t question = rest.find('?');
    uri.path = std::string(rest.substr(0, question));
    if (question != std::string_view::npos)
        uri.query = std::string(rest.substr(question + 1));
    return uri;
}

// The event text of an event link: the first query part "id=value" (name in any case, exactly one "="),
// decoded; when that gives nothing, the last path segment. nullopt when a bad escape makes it unreadable.
std::optional<std::string> EventText(const LinkUri& uri) {
    std::string_view query = uri.query;
    // Parts are tried from left to right. In "x=1&ID=7" the first is passed over and the second
    // gives "7"; "id=a=b" does not match because of its second "=".
    while (true) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos && part.find('=', equals + 1) == std::string_view::npos &&
            AsciiText::EqualsIgnoringCase(part.substr(0, equals), "id")) {
            // A failed decode returns nullopt and ends the search, so the path is not tried. An
            // empty value leaves the loop for the path, even when a later "id" part has a value.
            std::optional<std::string> value = platform::AsciiText::PercentDecode(part.substr(equals + 1));
            if (!value || !value->empty())
                return value;
            break;
        }
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    std::string_view path = uri.path;
    if (path.empty())
        return std::string();
    // The last segment keeps its own trailing "/", so "/a/b/" gives "b" and "/a//" gives nothing.
    if (path.ends_with('/'))
        path.remove_suffix(1);
    // Without a slash the whole path is the segment. It is returned with its escapes as written; a
    // path of "/" alone gives an empty text, which names no event.
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A decimal number that is an id of the enumeration, or an id's name; nothing else. Never throws, also
// for numbers too long for any integer type.
std::optional<EventMgr::EventId> TryResolveEvent(std::string_view text) {
    // Besides naming no event, an empty text has no first character for the sign test below to
    // read.
    if (text.empty())
        return std::nullopt;
    std::string_view digits = text;
    bool negative = false;
    // std::from_chars accepts no leading "+", so the sign is taken off here and applied after
    // parsing. A sign with anything but digits behind it is no number, and the full text is then
    // compared with the names.
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    const bool isNumber = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (isNumber) {
        int value = 0;
        // Overflow comes back as an error code and not as an exception, so "99999999999" ends in
        // nullopt.
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;  // Out of range.
        if (negative)
            value = -value;
        // Checked before the cast, so that no number outside the enumeration's range becomes an
        // id: "-1" is refused, while "-0" reads as 0.
        if (value < 0 || value > EventMgr::LAST_EVENT_ID)
            return std::nullopt;
        return static_cast<EventMgr::EventId>(value);
    }
    // Names are compared with the whole text, sign included, and the lowest matching id wins.
    for (int value = 0; value <= EventMgr::LAST_EVENT_ID; ++value) {
        const auto id = static_cast<EventMgr::EventId>(value);
        if (AsciiText::EqualsIgnoringCase(text, EventMgr::GetIdName(id)))
            return id;
    }
    return std::nullopt;
}

}  // namespace

// The flag tested here is set by Awake and not by this method, so a receiver placed in a scene
// counts as well.
void DeepLinkMgr::EnsureReceiver() {
    if (s_initialized)
        return;
    engine::Object* object = engine::Object::Create("DeepLinkMgr");
    engine::DontDestroyOnLoad(object);
    object->AddComponent<DeepLinkMgr>();
}

void DeepLinkMgr::Awake() {
    // A second copy destroys itself before it adds a listener. Its isReceiver_ stays false, so its
    // own OnDestroy leaves the live receiver's listener and flag alone.
    if (s_initialized) {
        engine::Destroy(GetObject());
        return;
    }
    s_initialized = true;
    isReceiver_ = true;
    engine::DontDestroyOnLoad(GetObject());
    linkListenerToken_ = platform::DeepLinks::AddLinkOpenedListener(&DeepLinkMgr::OnDeepLink);
    const std::string launchUrl = platform::DeepLinks::LaunchUrl();
    if (!launchUrl.empty())
        OnDeepLink(launchUrl);
    // Comes after the launch link, so when both name an event, a notification handled here decides
    // which one stays pending.
    CheckNotificationIntent();
}

void DeepLinkMgr::OnApplicationFocus(bool focused) {
    // A notification can bring the running app to the front without a new Awake, so each return of
    // focus looks again. The key test in CheckNotificationIntent keeps ordinary focus changes from
    // repeating an old link.
    if (focused && isReceiver_)
        CheckNotificationIntent();
}

void DeepLinkMgr::OnDestroy() {
    // Only the live receiver undoes its registration; clearing s_initialized then lets
    // EnsureReceiver make a new one.
    if (!isReceiver_)
        return;
    platform::DeepLinks::RemoveLinkOpenedListener(linkListenerToken_);
    isReceiver_ = false;
    s_initialized = false;
}

void DeepLinkMgr::OnDeepLink(const std::string& url) {
    try {
        const std::optional<LinkUri> uri = TryParseAbsoluteUri(url);
        // Thrown only to reach the handler below, so that a malformed link is reported and the
        // caller sees no exception.
        if (!uri)
            throw std::invalid_argument("DeepLinkMgr: the link is not an absolute URI");
        // A well-formed link with a foreign scheme is dropped without a report.
        if (!AsciiText::EqualsIgnoringCase(uri->scheme, SCHEME))
            return;
        if (AsciiText::EqualsIgnoringCase(uri->host, "dailychallenge") ||
            AsciiText::EqualsIgnoringCase(uri->host, "daily-challenge")) {
            s_pendingDailyChallenge = true;
            return;
        }
        const std::optional<std::string> text = EventText(*uri);
        if (!text)
            return;
        if (const std::optional<EventMgr::EventId> id = TryResolveEvent(*text))
            s_pendingEventId = *id;
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

void DeepLinkMgr::CheckNotificationIntent() {
    try {
        const auto intent = platform::LocalNotifications::GetLastNotificationIntent();
        if (!intent || intent->intentData.empty() || intent->id < 0)
            return;
        const std::string key = "android:" + std::to_string(intent->id) + ":" +
                                std::to_string(intent->fireTimeUtcMs) + ":" + intent->intentData;
        if (s_lastProcessedNotificationKey == key)
            return;
        // Stored before the link is handled, so a link that fails is reported once and not again
        // at every return of focus.
        s_lastProcessedNotificationKey = key;
        OnDeepLink(intent->intentData);
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
    }
}

bool DeepLinkMgr::TryGetPendingEvent(EventMgr::EventId& eventId) {
    // Written in both cases: on false the caller's variable holds NONE and its earlier value is
    // gone.
    eventId = s_pendingEventId;
    return eventId != EventMgr::EventId::NONE;
}

void DeepLinkMgr::ClearPendingEvent() {
    s_pendingEventId = EventMgr::EventId::NONE;
}

bool DeepLinkMgr::TryConsumePendingDailyChallenge() {
    const bool pending = s_pendingDailyChallenge;
    s_pendingDailyChallenge = false;
    return pending;
}

void DeepLinkMgr::ResetForTest() {
    s_initialized = false;
    s_pendingEventId = EventMgr::EventId::NONE;
    s_pendingDailyChallenge = false;
    s_lastProcessedNotificationKey.reset();
}

namespace {
// Exists for its initializer's side effect, which registers the reset during static
// initialization; the value is not read.
const bool kRunStateRegistered = RunState::Register(&DeepLinkMgr::ResetForTest);
}  // namespace
