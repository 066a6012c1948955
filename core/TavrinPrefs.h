// The typed preference store every manager keeps its small settings and counters in. Each value is
// enciphered together with its key; a damaged entry is reported, deleted and read as the default.
// Holds between calls what it learnt of the passphrase and, per entry, the cipher text last read or
// written with its value: a read whose stored text is still that text deciphers nothing, and a write of
// the value an entry holds leaves the entry and the file as they are. A store whose check entry does not
// decipher (a changed or missing passphrase) is reported once and then read as defaults, and nothing in
// it is deleted, repaired or written for the run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AndroidBridge.h"

class TavrinPrefs {
  public:
    TavrinPrefs() = delete;

    // The check entry: this text enciphered with its key, written when the store is first found readable.
    static constexpr const char* SP_PASSPHRASE_CHECK = "kvx.tp_chk001";
    static constexpr const char* PASSPHRASE_CHECK_TEXT = "pexla";

    // Writers return true when the entry was written (and, when save is true, written to disk). An empty key
    // or text is refused with false and leaves any previous value, as is one that is not UTF-8 (reported);
    // so is any write while the passphrase is not accepted. Other failures are reported with the
    // context "Error saving key: " and the key.
    static bool SetString(const std::string& key, const std::string& text, bool save);
    static bool SetBool(const std::string& key, bool value, bool save);
    static bool SetInt(const std::string& key, int value, bool save);
    static bool SetLong(const std::string& key, std::int64_t value, bool save);
    static bool SetFloat(const std::string& key, float value, bool save);

    // Readers give the default for an absent entry without a report.
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static std::optional<std::string> GetString(const std::string& key, std::nullopt_t defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue);
    static int GetInt(const std::string& key, int defaultValue);
    static std::int64_t GetLong(const std::string& key, std::int64_t defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);

    // The one reader that neither reports nor deletes a text that is not an int; value starts at 0.
    static bool TryGetIntSilent(const std::string& key, int& value);

    static void DeleteKey(const std::string& key);                 // Does not save.
    static void DeleteKeys(const std::vector<std::string>& keys);  // In order; does not save.
    static void Save();
    // False while the store is left alone for a wrong or missing passphrase (checked on first use).
    static bool IsPassphraseAccepted();

    // The shared repair of a numeric entry that does not parse: reported, deleted, saved. typeName is
    // "int", "long" or "float".
    template <class T>
    static void HandleInvalidNumericPref(const std::string& key, const std::optional<std::string>& rawValue,
                                         T defaultValue, const std::string& typeName);

    // ---- The previous app's preferences (core/TavrinPrefsLegacy.cpp) ----
    // Read once at the first start after the update: the previous app's two shared-preferences files, each
    // value the randomised cipher text of the value's text. Only read, never changed. Main thread only;
    // failures are reported and give a neutral result.
    using LegacyPrefs = std::optional<platform::AndroidBridge::SharedPreferences>;  // nullopt: no file.

    // value starts absent; true when the file holds a non-empty text under the key that deciphers to a
    // non-empty text.
    static bool TryReadLegacyFromPrefs(const LegacyPrefs& prefs, const std::string& key,
                                       std::optional<std::string>& value);
    // The default file first, the package-named file when that gives nothing.
    static bool TryReadLegacyAndroidSharedPref(const std::string& key, std::optional<std::string>& value);
    static bool TryGetLegacyString(const std::string& key, std::optional<std::string>& value);
    static bool TryGetLegacyInt(const std::string& key, int& value);  // Current culture; value starts at 0.

    // Copies every known key of both files into the store (the default file wins a key held by both when
    // not overwriting) and returns how many entries were written. What was written is saved also when the
    // copy stops midway.
    static int MigrateAllLegacyPrefs(bool overwriteExisting);
    static int MigrateAllLegacyFromPrefs(const LegacyPrefs& prefs, bool overwriteExisting);

    static const std::set<std::string>& GetKnownPrefsKeysForMigrationSet();  // Built once per process.
    static std::vector<std::string> GetKnownPrefsKeysForMigration();         // Sorted by character code.

    // Test seam: called with "default" or "package" just before that file is opened for the import; what it
    // throws counts as a failure of the import at that point.
    static inline std::function<void(std::string_view)> legacyPrefsOpenHookForTest;
    // ---- end of the previous app's preferences ----

  private:
    static std::optional<std::string> ReadString(const std::string& key,
                                                 const std::optional<std::string>& defaultValue);
    static void RepairInvalidNumeric(const std::string& key, const std::optional<std::string>& rawValue,
                                     const std::string& defaultText, const std::string& typeName);
    static std::string NumberText(int value);
    static std::string NumberText(std::int64_t value);
    static std::string NumberText(float value);
};

template <class T>
void TavrinPrefs::HandleInvalidNumericPref(const std::string& key, const std::optional<std::string>& rawValue,
                                           T defaultValue, const std::string& typeName) {
    RepairInvalidNumeric(key, rawValue, NumberText(defaultValue), typeName);
}
