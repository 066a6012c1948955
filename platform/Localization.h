// Localised texts: key to text in the current language, with the English fallback the caller gives.
// Tables are data/localization/<language in lower case>.json, flat JSON objects of texts (nested objects
// read as "Outer/Inner" keys). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Localization {
  public:
    // The current language's text for the key; the fallback when the key is missing or empty there.
    static std::string Translate(std::string_view key, std::string_view fallback);
    static std::optional<std::string> TryTranslate(std::string_view key);

    // Language names are the table names in upper case ("EN", "ES", "ZH_TW").
    static std::string CurrentLanguage();
    // Switches to a language that has a table (any letter case) and raises the change event when it
    // differs; false, and nothing changes, when there is no such table.
    static bool SetLanguage(std::string_view language);
    // The player's (or the imported) choice: SetLanguage, and the language is stored for the next start.
    static bool ChooseLanguage(std::string_view language);
    static std::vector<std::string> Languages();  // Sorted.
    static bool HasLanguage(std::string_view language);

    // Called after every change of the current language. Listeners removed during the call are not
    // called afterwards; a listener that throws is logged and the others still run.
    static int AddLanguageChangedListener(std::function<void()> listener);  // Returns a token.
    static void RemoveLanguageChangedListener(int token);

    // A language's name in that language ("English", "Español"): its table's "Language/name", else the
    // language name itself.
    static std::string NativeName(std::string_view language);

    // The player's choice of language is kept in the preference store under this key and read at the
    // next start, before the device's language.
    static constexpr const char* SP_LANGUAGE = "pexla.language";

    // Every key looked up since recording started, with the fallback given (the first one seen) and
    // whether the table of the language current then held it. For the tests that check the tables.
    struct Lookup {
        std::string fallback;
        bool found = false;
    };
    static void StartRecordingLookups();
    static std::map<std::string, Lookup> RecordedLookups();

    // Forgets the loaded table, the listeners and the language: the next use starts from the stored
    // choice, else the device's language (LC_ALL, LC_MESSAGES, LANG) when it has a table, else English.
    static void ResetForTest();
};

}  // namespace platform
