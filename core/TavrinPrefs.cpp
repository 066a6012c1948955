// The preference store over the platform's key/value backend and the string cipher.
//
// Numbers are written in the invariant culture, so that a change of the device's culture cannot make
// them unreadable. Entries written by older versions in the device's culture still read: the invariant
// form is tried first and the current culture second, and only a text that reads in neither is repaired.
#include "core/TavrinPrefs.h"

#include <stdexcept>
#include <unordered_map>

#include "core/CryptoMgr.h"
#include "core/RunState.h"
#include "core/Tavrin.h"
#include "engine/Application.h"
#include "platform/AsciiText.h"
#include "platform/Culture.h"
#include "platform/Files.h"
#include "platform/PreferenceBackend.h"
#include "platform/Settings.h"
#include "platform/Utf8.h"

namespace {

std::optional<int> ParseStoredInt(const std::string& text) {
    if (std::optional<int> value = platform::Culture::Invariant().ParseInt(text))
        return value;
    return platform::Culture::Current().ParseInt(text);
}

std::optional<std::int64_t> ParseStoredLong(const std::string& text) {
    if (std::optional<std::int64_t> value = platform::Culture::Invariant().ParseLong(text))
        return value;
    return platform::Culture::Current().ParseLong(text);
}

std::optional<float> ParseStoredFloat(const std::string& text) {
    // The invariant form is never written with digit groups: a comma means a text of a culture with a
    // decimal comma ("1,234" is 1.234 there, not 1234), so the invariant reading is not tried for it.
    if (text.find(',') == std::string::npos) {
        if (std::optional<float> value = platform::Culture::Invariant().ParseFloat(text))
            return value;
    }
    return platform::Culture::Current().ParseFloat(text);
}

// The words true and false in any letter case, blanks around allowed.
std::optional<bool> ParseBoolWord(const std::string& text) {
    const std::string word = platform::AsciiText::ToLower(platform::AsciiText::TrimBlanks(text));
    if (word == "true")
        return true;
    if (word == "false")
        return false;
    return std::nullopt;
}

// What the store learnt of an entry: the salt it was last read or written under (kept when it is deleted),
// so that writing it again derives no key, and the cipher text it last read or wrote with its value, so that
// reading it again deciphers nothing while the backend still holds that very text. Comparing the stored
// text notices every other change for free: a write straight to the backend, a reload, a delete.
struct EntryMemo {
    platform::Bytes salt;
    std::string cipher;  // Empty when not known.
    std::string value;   // The text after the key.
};

// What the store learnt of the passphrase, for one passphrase, data folder and load of the file, and of the
// entries under it.
struct PassphraseCheck {
    bool done = false;
    bool accepted = false;
    std::string passphrase;
    std::string root;
    std::uint64_t generation = 0;
    std::uint64_t settingsGeneration = 0;  // Of the settings the passphrase was last read from.
    std::unordered_map<std::string, EntryMemo> entries;
};

PassphraseCheck& Check() {
    static PassphraseCheck check;
    return check;
}

// Whether an entry deciphers with the current passphrase into something this store could have written:
// its key in front, or (older form) a text that is well-formed UTF-8 before the forgiving reading.
bool DeciphersHere(const std::string& key, const std::string& raw) {
    try {
        const std::string text = CryptoMgr::Instance().Decrypt(raw);
        if (text.empty())
            return false;
        return text.compare(0, key.size(), key) == 0 || text.find("\xEF\xBF\xBD") == std::string::npos;
    } catch (...) {
        return false;
    }
}

// True when the store may be read and changed. A wrong or missing passphrase would make every entry read
// as damaged, and the repair would delete them all: the store is then read as defaults and left alone.
bool PassphraseAccepted() {
    PassphraseCheck& check = Check();
    platform::PreferenceBackend& backend = platform::PreferenceBackend::Instance();
    const std::uint64_t settingsGeneration = platform::Settings::Generation();
    const std::string& root = platform::DataFolder::Root().native();
    const std::uint64_t generation = backend.LoadGeneration();
    if (check.done && check.settingsGeneration == settingsGeneration && check.root == root &&
        check.generation == generation)
        return check.accepted;
    static const std::string kPassphraseSetting = "encryptionKey";
    const std::string passphrase = platform::Settings::GetString(kPassphraseSetting);
    if (check.done && check.passphrase == passphrase && check.root == root &&
        check.generation == generation) {
        check.settingsGeneration = settingsGeneration;  // Other settings changed.
        return check.accepted;
    }
    // Reported once per passphrase: a reload of the same file under the same wrong one says nothing new.
    const bool reported = check.done && !check.accepted && check.passphrase == passphrase;
    check = PassphraseCheck{true, true, passphrase, root, generation, settingsGeneration, {}};

    std::string why;
    const std::string checkKey = TavrinPrefs::SP_PASSPHRASE_CHECK;
    const std::string checkText = checkKey + TavrinPrefs::PASSPHRASE_CHECK_TEXT;
    if (passphrase.empty()) {
        why = "the setting encryptionKey is missing";
    } else if (std::optional<std::string> stored = backend.GetString(checkKey)) {
        std::string text;
        try {
            text = CryptoMgr::Instance().Decrypt(*stored);
        } catch (...) {
        }
        if (text != checkText)
            why = "the check entry does not decipher with the setting encryptionKey";
    } else {
        // A store from before the check entry: it stands when one entry deciphers (or there is none).
        const std::vector<std::string> keys = backend.Keys();
        bool deciphers = keys.empty();
        for (std::size_t i = 0; i < keys.size() && i < 8 && !deciphers; ++i)
            deciphers = DeciphersHere(keys[i], backend.GetString(keys[i]).value_or(""));
        if (deciphers) {
            try {
                backend.SetString(checkKey,
                                  CryptoMgr::Instance().Encrypt(checkText));  // Saved with the next save.
            } catch (...) {
            }
        } else {
            why = "no entry deciphers with the setting encryptionKey";
        }
    }
    if (why.empty())
        return true;
    check.accepted = false;
    if (!reported) {
        Tavrin::HandleException(std::make_exception_ptr(std::runtime_error(
            "The preferences cannot be read: " + why +
            ". Defaults are read and nothing is deleted, repaired or written for the rest of the run.")));
    }
    return false;
}

// A save asked for inside a frame (or the start) waits for its end, so a frame that writes many
// entries rewrites the file once; outside (a pause, the quit) it is written at once.
bool saveDeferred = false;

bool SaveNowOrAtStepEnd(platform::PreferenceBackend& backend) {
    if (engine::Application::IsInStep()) {
        saveDeferred = true;
        return true;
    }
    return backend.Save();
}

void SaveDeferred() {
    if (!saveDeferred)
        return;
    saveDeferred = false;
    if (PassphraseAccepted() && !platform::PreferenceBackend::Instance().SaveAtFrameEnd())
        Tavrin::HandleException(
            std::make_exception_ptr(std::runtime_error("The preference file could not be written.")));
}

const bool kStepEndRegistered = engine::Application::AddStepEnd("prefs save", &SaveDeferred);
const bool kRunStateRegistered = RunState::Register([] {
    saveDeferred = false;
    Check() = PassphraseCheck{};
});

void DeleteAndSave(const std::string& key) {
    if (!PassphraseAccepted())
        return;
    platform::PreferenceBackend& backend = platform::PreferenceBackend::Instance();
    backend.DeleteKey(key);
    Check().entries.erase(key);
    SaveNowOrAtStepEnd(backend);
}

// Forgets what the entry held; its salt stays known, so that writing it again derives no key.
void ForgetValue(const std::string& key) {
    PassphraseCheck& check = Check();
    if (const auto it = check.entries.find(key); it != check.entries.end()) {
        it->second.cipher = std::string();
        it->second.value = std::string();
    }
}

// The entry as last read or written, while the backend still holds the cipher text it was read or written
// as; null otherwise. Only asked once the passphrase is accepted.
const EntryMemo* KnownEntry(const std::string& key, const std::optional<std::string>& stored) {
    PassphraseCheck& check = Check();
    const auto it = check.entries.find(key);
    if (it == check.entries.end() || it->second.cipher.empty() || !stored || *stored != it->second.cipher)
        return nullptr;
    return &it->second;
}

}  // namespace

bool TavrinPrefs::SetString(const std::string& key, const std::string& text, bool save) {
    if (key.empty() || text.empty())
        return false;
    try {
        platform::PreferenceBackend& backend = platform::PreferenceBackend::Instance();
        // The value the entry already holds: nothing changes, nothing is enciphered. A value known here
        // was once written or read, so it is UTF-8 and the passphrase was accepted.
        if (const auto it = Check().entries.find(key);
            it != Check().entries.end() && !it->second.cipher.empty() && it->second.value == text &&
            PassphraseAccepted() && KnownEntry(key, backend.GetString(key)) != nullptr) {
            if (save && !SaveNowOrAtStepEnd(backend))
                throw std::runtime_error("The preference file could not be written.");
            return true;
        }
        // A key the store knows was checked at its first write, or came from the backend, which holds UTF-8.
        const bool knownKey = Check().entries.count(key) != 0;
        if ((!knownKey && !platform::Utf8::IsValid(key)) || !platform::Utf8::IsValid(text))
            throw std::invalid_argument("The text is not UTF-8; it would not read back as written.");
        if (!PassphraseAccepted())
            return false;
        EntryMemo& memo = Check().entries[key];
        ForgetValue(key);                     // Until the backend holds the new text.
        thread_local std::string keyAndText;  // Its buffer serves every write of the thread.
        keyAndText.assign(key).append(text);
        std::string cipher = CryptoMgr::Instance().EncryptWithSalt(keyAndText, memo.salt);
        if (memo.salt.empty())
            memo.salt = platform::crypto::Base64Decode(std::string_view(cipher).substr(0, cipher.find(']')));
        backend.SetString(key, cipher);
        if (backend.GetString(key) != cipher)
            throw std::runtime_error("The preference backend refused the entry.");
        memo.cipher = std::move(cipher);
        memo.value = text;
        // A save that did not reach the disk is a failure too: the caller would otherwise count on a
        // value that the next launch no longer has.
        if (save && !SaveNowOrAtStepEnd(backend))
            throw std::runtime_error("The preference file could not be written.");
        return true;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(), "Error saving key: " + key);
        return false;
    }
}

bool TavrinPrefs::SetBool(const std::string& key, bool value, bool save) {
    return SetString(key, value ? "1" : "0", save);
}

bool TavrinPrefs::SetInt(const std::string& key, int value, bool save) {
    return SetString(key, NumberText(value), save);
}

bool TavrinPrefs::SetLong(const std::string& key, std::int64_t value, bool save) {
    return SetString(key, NumberText(value), save);
}

bool TavrinPrefs::SetFloat(const std::string& key, float value, bool save) {
    return SetString(key, NumberText(value), save);
}

std::string TavrinPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return ReadString(key, defaultValue).value_or(defaultValue);
}

std::optional<std::string> TavrinPrefs::GetString(const std::string& key, std::nullopt_t) {
    return ReadString(key, std::nullopt);
}

std::optional<std::string> TavrinPrefs::ReadString(const std::string& key,
                                                   const std::optional<std::string>& defaultValue) {
    if (key.empty())
        return defaultValue;
    std::optional<std::string> rawValue;
    try {
        if (!PassphraseAccepted())
            return defaultValue;
        platform::PreferenceBackend& backend = platform::PreferenceBackend::Instance();
        rawValue = backend.GetString(key);
        if (!rawValue.has_value())
            return defaultValue;
        if (const EntryMemo* known = KnownEntry(key, rawValue))
            return known->value;
        platform::Bytes salt;
        std::string text = CryptoMgr::Instance().Decrypt(*rawValue, &salt);
        if (!text.empty() && text.compare(0, key.size(), key) == 0) {
            EntryMemo& memo = Check().entries[key];
            memo.salt = std::move(salt);
            memo.cipher = std::move(*rawValue);
            memo.value = text.substr(key.size());
            return memo.value;
        }
        if (text.empty()) {
            Tavrin::HandleException(
                std::make_exception_ptr(std::runtime_error("Invalid value key: " + key + " value: " + text)));
            DeleteAndSave(key);
            return defaultValue;
        }
        // The older form: the value alone, without the key in front. It is kept in the current form.
        SetString(key, text, true);
        return text;
    } catch (...) {
        Tavrin::HandleException(std::current_exception(),
                                "Invalid encripted value: " + rawValue.value_or("NULL"));
        try {
            DeleteAndSave(key);
        } catch (...) {
        }
        return defaultValue;
    }
}

bool TavrinPrefs::GetBool(const std::string& key, bool defaultValue) {
    const std::optional<std::string> stored = ReadString(key, std::nullopt);
    if (!stored)
        return defaultValue;
    const std::string& text = *stored;
    if (std::optional<int> number = ParseStoredInt(text))
        return *number == 1;
    if (std::optional<bool> word = ParseBoolWord(text)) {
        SetBool(key, *word, true);
        return *word;
    }
    Tavrin::HandleException(std::make_exception_ptr(
        std::invalid_argument("Invalid bool format for key '" + key + "': '" + text + "'")));
    try {
        DeleteAndSave(key);
    } catch (...) {
    }
    return defaultValue;
}

// An absent or damaged entry gives the default as it stands: its text would read back as the same number.
int TavrinPrefs::GetInt(const std::string& key, int defaultValue) {
    const std::optional<std::string> stored = ReadString(key, std::nullopt);
    if (!stored)
        return defaultValue;
    const std::string& rawValue = *stored;
    if (std::optional<int> value = ParseStoredInt(rawValue))
        return *value;
    HandleInvalidNumericPref(key, rawValue, defaultValue, "int");
    return defaultValue;
}

std::int64_t TavrinPrefs::GetLong(const std::string& key, std::int64_t defaultValue) {
    const std::optional<std::string> stored = ReadString(key, std::nullopt);
    if (!stored)
        return defaultValue;
    const std::string& rawValue = *stored;
    if (std::optional<std::int64_t> value = ParseStoredLong(rawValue))
        return *value;
    HandleInvalidNumericPref(key, rawValue, defaultValue, "long");
    return defaultValue;
}

float TavrinPrefs::GetFloat(const std::string& key, float defaultValue) {
    const std::string rawValue = GetString(key, NumberText(defaultValue));
    if (std::optional<float> value = ParseStoredFloat(rawValue))
        return *value;
    HandleInvalidNumericPref(key, rawValue, defaultValue, "float");
    return defaultValue;
}

bool TavrinPrefs::TryGetIntSilent(const std::string& key, int& value) {
    value = 0;
    if (key.empty())
        return false;
    const std::optional<std::string> text = GetString(key, std::nullopt);
    if (!text.has_value() || text->empty())
        return false;
    const std::optional<int> parsed = ParseStoredInt(*text);
    if (!parsed.has_value())
        return false;
    value = *parsed;
    return true;
}

void TavrinPrefs::DeleteKey(const std::string& key) {
    // The entry's salt stays known: an entry deleted and written again in the run (a board's ended
    // mark, each win) is then a rewrite under that salt and derives no key.
    if (PassphraseAccepted()) {
        platform::PreferenceBackend::Instance().DeleteKey(key);
        ForgetValue(key);
    }
}

void TavrinPrefs::DeleteKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        DeleteKey(key);
}

void TavrinPrefs::Save() {
    if (PassphraseAccepted())
        SaveNowOrAtStepEnd(platform::PreferenceBackend::Instance());
}

bool TavrinPrefs::IsPassphraseAccepted() {
    return PassphraseAccepted();
}

void TavrinPrefs::RepairInvalidNumeric(const std::string& key, const std::optional<std::string>& rawValue,
                                       const std::string& defaultText, const std::string& typeName) {
    Tavrin::HandleException(std::make_exception_ptr(
        std::invalid_argument("Invalid " + typeName + " format for key '" + key + "': '" +
                              rawValue.value_or("NULL") + "'. Using default '" + defaultText + "'.")));
    try {
        DeleteAndSave(key);
    } catch (...) {
    }
}

// The invariant culture writes whole numbers as plain decimal digits with "-" in front.
std::string TavrinPrefs::NumberText(int value) {
    return std::to_string(value);
}

std::string TavrinPrefs::NumberText(std::int64_t value) {
    return std::to_string(value);
}

std::string TavrinPrefs::NumberText(float value) {
    return platform::Culture::Invariant().FormatFloat(value);
}
