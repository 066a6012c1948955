// Loads one language table at a time from the resource folder.
#include "platform/Localization.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

#include "platform/Files.h"
#include "platform/LocalizationTable.h"
#include "platform/Log.h"
#include "platform/PreferenceBackend.h"

namespace platform {
namespace {

// Looks up texts in the table of one current language and switches that language while the program
// runs. The language, its table, the listeners and the recorded lookups sit in one shared state.
// The first use that needs the language picks one through Started and loads its table; adding a
// listener or starting a recording goes through Shared and loads nothing. A switch replaces the
// table first and then calls the listeners by token. Language names are kept in upper case and
// turned to lower case for the file name. No lock guards the state.
struct Listener {
    int token;
    std::function<void()> call;
};

// The table's std::less<> lets a string_view key be searched without first making a std::string.
// Tokens count up from 1 and ResetForTest does not set nextToken back, so a token kept from before
// a reset cannot remove a listener added after it.
struct State {
    bool started = false;
    std::string language;
    std::map<std::string, std::string, std::less<>> table;
    std::vector<Listener> listeners;
    int nextToken = 1;
    bool recording = false;
    std::map<std::string, Localization::Lookup> lookups;
};

// Gives the state as it is, without choosing a language. Code that needs the language or the table
// goes through Started, or it could find both still empty.
State& Shared() {
    static State state;
    return state;
}

// Changes ASCII letters only and does not ask the C locale, so the result does not depend on the
// device's settings: "zh_tw" gives "ZH_TW".
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Used for file names: "ZH_TW" is looked for as zh_tw.json, which matters where the file system
// tells upper from lower case.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::filesystem::path TableFolder() {
    return ResourceFolder::Resolve("localization");
}

// Only plain names: a language never walks out of the table folder.
bool IsPlainName(std::string_view name) {
    // all_of is true for an empty range, so without this an empty name would pass and the file
    // asked for would be ".json".
    if (name.empty())
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// A file that cannot be read or parsed is logged and gives an empty table, so lookups answer with
// their callers' fallbacks. Callers check the name with HasLanguage first, except for the last
// resort "EN" in Started.
std::map<std::string, std::string, std::less<>> LoadTable(const std::string& language) {
    std::map<std::string, std::string, std::less<>> table;
    std::filesystem::path file = TableFolder() / (Lower(language) + ".json");
    std::optional<std::string> text = Files::ReadAll(file);
    if (!text) {
        Log::Write(LogLevel::Error, "Localization: cannot read '" + file.string() + "'");
        return table;
    }
    std::vector<std::string> skipped;
    if (!LocalizationTable::Read(*text, table, skipped)) {
        Log::Write(LogLevel::Error, "Localization: '" + file.string() + "' is not a JSON object");
        return table;
    }
    for (const std::string& key : skipped)
        Log::Write(LogLevel::Warning,
                   "Localization: '" + key + "' in " + language + " is not a text; skipped");
    return table;
}

// Takes the first of the three variables that is set and not empty; the later ones are not tried,
// even when that language has no table. The value is cut at the first of "_.@-": "es_ES.UTF-8"
// gives "ES". "C" stays "C", which ends as English in Started unless there is a table of that
// name.
std::string DeviceLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0')
            continue;
        std::string_view name(value);
        return Upper(name.substr(0, name.find_first_of("_.@-")));
    }
    return "";
}

// The player's choice, kept across starts; empty when none was made.
std::string StoredLanguage() {
    try {
        return PreferenceBackend::Instance().GetString(Localization::SP_LANGUAGE).value_or("");
    } catch (const std::exception& e) {
        // A failing preference store counts as no choice made, so the start goes on with the
        // device's language.
        Log::Write(LogLevel::Warning,
                   std::string("Localization: the stored language is unreadable: ") + e.what());
        return "";
    }
}

void StoreLanguage(const std::string& language) {
    try {
        PreferenceBackend& prefs = PreferenceBackend::Instance();
        // A choice that is already stored is not written again, which spares a Save.
        if (prefs.GetString(Localization::SP_LANGUAGE) == language)
            return;
        prefs.SetString(Localization::SP_LANGUAGE, language);
        prefs.Save();
    } catch (const std::exception& e) {
        // The switch has already happened by now, so a failed write loses the choice for the next
        // start, not the language in use.
        Log::Write(LogLevel::Warning,
                   std::string("Localization: the language choice is not stored: ") + e.what());
    }
}

// A stored name whose table is gone fails HasLanguage and gives way to the device's language. "EN"
// is taken without that check: if its table cannot be read, the table stays empty and callers get
// their fallbacks. The choice is made once; later calls return the loaded state until
// ResetForTest.
State& Started() {
    State& state = Shared();
    if (!state.started) {
        state.started = true;
        std::string chosen = StoredLanguage();
        if (!Localization::HasLanguage(chosen))
            chosen = DeviceLanguage();
        state.language = Localization::HasLanguage(chosen) ? Upper(chosen) : "EN";
        state.table = LoadTable(state.language);
    }
    return state;
}

}  // namespace

namespace {

std::optional<std::string> Find(std::string_view key, std::string_view fallback) {
    State& state = Started();
    auto it = state.table.find(key);
    const bool found = it != state.table.end() && !it->second.empty();
    if (state.recording) {
        auto [entry, added] = state.lookups.try_emplace(std::string(key));
        if (added)
            entry->second.fallback = std::string(fallback);
        // Once found, a key stays found, even if a lookup after a switch to another language
        // misses it.
        entry->second.found = entry->second.found || found;
    }
    if (!found)
        return std::nullopt;
    return it->second;
}

}  // namespace

std::string Localization::Translate(std::string_view key, std::string_view fallback) {
    std::optional<std::string> text = Find(key, fallback);
    return text ? *text : std::string(fallback);
}

std::optional<std::string> Localization::TryTranslate(std::string_view key) {
    return Find(key, "");
}

// Reads that language's whole table from disk on each call and leaves the current language alone,
// so listing many names costs a file read apiece. A name without a table comes back as it was
// given, not in upper case.
std::string Localization::NativeName(std::string_view language) {
    if (!HasLanguage(language))
        return std::string(language);
    const auto table = LoadTable(Upper(language));
    const auto it = table.find("Language/name");
    return it != table.end() && !it->second.empty() ? it->second : Upper(language);
}

void Localization::StartRecordingLookups() {
    State& state = Shared();
    state.recording = true;
    state.lookups.clear();
}

std::map<std::string, Localization::Lookup> Localization::RecordedLookups() {
    return Shared().lookups;
}

std::string Localization::CurrentLanguage() {
    return Started().language;
}

// The table is replaced before the listeners run, so a listener that translates gets the new
// texts. Asking for the current language returns true without reloading the table or calling a
// listener.
bool Localization::SetLanguage(std::string_view language) {
    State& state = Started();
    if (!HasLanguage(language))
        return false;
    std::string wanted = Upper(language);
    if (wanted == state.language)
        return true;
    state.language = wanted;
    state.table = LoadTable(wanted);

    // The tokens are copied first because a listener may add or remove listeners, which would
    // invalidate iterators over the vector. A listener added during the loop is not called for
    // this change.
    std::vector<int> tokens;
    for (const Listener& listener : state.listeners)
        tokens.push_back(listener.token);
    for (int token : tokens) {
        auto it = std::find_if(state.listeners.begin(), state.listeners.end(),
                               [token](const Listener& l) { return l.token == token; });
        if (it == state.listeners.end())
            continue;
        // Called through a copy: a listener that removes itself erases its entry, which would
        // destroy the function while it runs.
        std::function<void()> call = it->call;
        try {
            call();
        } catch (const std::exception& e) {
            Log::Write(LogLevel::Error, std::string("Localization: a language listener failed: ") + e.what());
        } catch (...) {
            Log::Write(LogLevel::Error, "Localization: a language listener failed");
        }
    }
    return true;
}

// Stores only after the switch succeeded, so a name without a table is not kept. Choosing the
// language already in use is stored too, which turns one taken from the device into a lasting
// choice.
bool Localization::ChooseLanguage(std::string_view language) {
    if (!SetLanguage(language))
        return false;
    StoreLanguage(Upper(language));
    return true;
}

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> languages;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(TableFolder(), ec)) {
        if (entry.path().extension() != ".json")
            continue;
        std::string stem = entry.path().stem().string();
        // Leaves out names HasLanguage would refuse, such as "en.old" from "en.old.json".
        if (IsPlainName(stem))
            languages.push_back(Upper(stem));
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

bool Localization::HasLanguage(std::string_view language) {
    // Checked before the path is built, so a name like "../x" does not reach the file system.
    if (!IsPlainName(language))
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(TableFolder() / (Lower(language) + ".json"), ec);
}

int Localization::AddLanguageChangedListener(std::function<void()> listener) {
    State& state = Shared();
    int token = state.nextToken++;
    state.listeners.push_back({token, std::move(listener)});
    return token;
}

// A token that is unknown or already removed matches nothing and changes nothing.
void Localization::RemoveLanguageChangedListener(int token) {
    std::vector<Listener>& listeners = Shared().listeners;
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [token](const Listener& l) { return l.token == token; }),
                    listeners.end());
}

void Localization::ResetForTest() {
    State& state = Shared();
    state.started = false;
    state.language.clear();
    state.table.clear();
    state.listeners.clear();
    state.recording = false;
    state.lookups.clear();
}

}  // namespace platform
