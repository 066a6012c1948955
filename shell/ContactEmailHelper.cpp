// The support mail's body and link.
#include "shell/ContactEmailHelper.h"

#include <optional>

#include "board/KeypadMgr.h"
#include "challenges/EventCompetitiveAuditLog.h"
#include "core/Tavrin.h"
#include "platform/AndroidBridge.h"
#include "platform/AsciiText.h"
#include "platform/LinkOpener.h"
#include "platform/Localization.h"
#include "platform/Settings.h"
#include "platform/Utf8.h"
#include "progress/UserMgr.h"

namespace {

// Builds the support mail as plain text and turns it into a mailto link. The body is gathered from
// the settings, the Android bridge, the user data and the localization, with the caller's section
// and the audit section added before the closing dashes when they have content. OpenMailTo escapes
// subject and body itself, so callers pass them raw.
constexpr const char* kDashRun = "---------------";

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string HeaderLine() {
    std::string title;
    // A failing translation is reported and leaves the title empty, so the mail still gets its
    // header line, made of the two dash runs alone.
    try {
        title = platform::Localization::Translate("Dialog/Info/contactUsContextInfo", "Support information");
    } catch (...) {
        Tavrin::HandleException(std::current_exception());
        title.clear();
    }
    return kDashRun + title + kDashRun;
}

}  // namespace

std::string ContactEmailHelper::BetaSubject() {
    return std::string("[K42 - ") + "Beta" + "]: Sudoku";
}

std::string ContactEmailHelper::BuildBaseContactBody(bool includeBetaSuffixInVersion,
                                                     std::string_view extraSection) {
    const std::string nl = LINE_BREAK;
    const std::string header = HeaderLine();
    std::string body = nl + header + nl;
    body += "Game: " + platform::Settings::GetString("gameNumber") + " (v" +
            platform::AndroidBridge::VersionName() +
            (includeBetaSuffixInVersion ? Tavrin::GetReleaseChannelSuffix() : std::string()) +
            ") Device: " + platform::AndroidBridge::DeviceName() + "(" + platform::AndroidBridge::Model() +
            ") OS:" + platform::AndroidBridge::OsVersion() + nl;
    // An absent profile descriptor leaves the nickname empty; its label stays.
    body += "Acc: " + UserMgr::GetAccountsConnectedData() +
            " Nickname: " + UserMgr::GetProfileDescriptor().value_or("") + nl;
    body += "Lang: " + platform::Localization::CurrentLanguage() +
            " Lvl: " + std::to_string(UserMgr::GetMaxLevelUnlocked()) +
            " Layout: " + std::string(KeypadMgr::KeypadIDName(KeypadMgr::GetActiveKeypad())) + nl;
    // A blank section adds nothing. Otherwise a break is added only on a side that lacks one:
    // "abc" becomes "\r\nabc\r\n", while a section with its own breaks goes in unchanged. A lone
    // "\n" does not count as a break.
    if (!IsBlank(extraSection)) {
        if (!extraSection.starts_with(nl))
            body += nl;
        body += extraSection;
        if (!extraSection.ends_with(nl))
            body += nl;
    }
    // The body already ends in a break here, so the one put before the audit text leaves an empty
    // line above it.
    if (const std::optional<std::string> audit = EventCompetitiveAuditLog::BuildSupportSection())
        body += nl + *audit + nl;
    // As long as the header reads, not as its UTF-8 bytes: a translated header is seldom plain ASCII.
    body += std::string(platform::Utf8::Decode(header).size(), '-') + nl;
    return body;
}

std::string ContactEmailHelper::EscapeMailToValue(std::string_view value) {
    return platform::AsciiText::PercentEncode(value);
}

bool ContactEmailHelper::OpenMailTo(const std::string& email, std::string_view subject,
                                    std::string_view body) {
    // The address goes in as given. Subject and body must be escaped, since a raw "&" in either
    // would end its field.
    const std::string url =
        "mailto:" + email + "?subject=" + EscapeMailToValue(subject) + "&body=" + EscapeMailToValue(body);
    return platform::LinkOpener::Open(url);
}
