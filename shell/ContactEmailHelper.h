// The e-mail a player sends to support: a diagnostic block under an empty first line for the player's
// text, and the "mailto:" link that opens the mail application with it. The addresses and the game
// number are settings. The block names the account only by its three marks: never the alternative id,
// the e-mail login or a key.
#pragma once

#include <string>
#include <string_view>

class ContactEmailHelper {
  public:
    ContactEmailHelper() = delete;

    static constexpr const char* SUBJECT_SUPPORT = "[K42]: Sudoku";
    static constexpr const char* LINE_BREAK = "\r\n";

    // The body: lines separated by "\r\n", from an empty first line to a closing dash line as long (in
    // characters) as the header line.
    static std::string BuildBaseContactBody(bool includeBetaSuffixInVersion, std::string_view extraSection);
    // Opens "mailto:" + email + "?subject=" + escaped subject + "&body=" + escaped body.
    static bool OpenMailTo(const std::string& email, std::string_view subject, std::string_view body);
    // Every byte but the URI unreserved ones percent-encoded, a blank as "%20" (never "+"), so blanks
    // arrive as blanks in every mail application; the result holds no blank or control character.
    static std::string EscapeMailToValue(std::string_view value);

    static std::string BetaSubject();  // "[K42 - Beta]: Sudoku".
};
