// Stand-in for the Android services the game reaches through the bridge: package and device facts, the
// previous app's shared preferences and database, the vibrator, the notification permission, cache
// folders, the soft keyboard and the immersive flags.
//
// The folder DataFolder/legacy stands for the phone's app-private folder, which the previous app and this
// one share there: shared_prefs/, databases/ and cache/ lie in it as on the phone. Device facts come from
// settings ("device.*" keys, defaults below), read at every call so that tests set them with
// Settings::SetForTest. Calls that would change the phone are recorded for tests. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class AndroidBridge {
  public:
    // One shared-preferences file, read once when opened, in the XML form Android keeps it:
    // <map> holding <string name="k">text</string>, <int name="k" value="1"/>, <long .../>, <float .../>,
    // <boolean .../>, <set name="k"><string>a</string>...</set> and <null name="k"/>.
    class SharedPreferences {
      public:
        using StringSet = std::vector<std::string>;
        using Value =
            std::variant<std::monostate, std::string, std::int32_t, std::int64_t, float, bool, StringSet>;
        struct Entry {
            std::string key;
            Value value;  // std::monostate: the null value.
        };

        // A file that does not parse reads as empty (as Android starts over from a damaged file) and is
        // reported through IsDamaged; an entry with a bad number or an unknown element is skipped alone.
        static SharedPreferences Parse(std::string_view xml);

        bool Contains(const std::string& key) const;
        const Value* Find(const std::string& key) const;
        // Android's getString without default: nullopt when absent or null; throws std::runtime_error when
        // the entry holds another type (Android's class-cast failure).
        std::optional<std::string> GetString(const std::string& key) const;
        // File order; a repeated key keeps its first place and its last value.
        const std::vector<Entry>& GetAll() const { return entries_; }
        bool IsDamaged() const { return damaged_; }

        // The value as Java's toString writes it ("5", "true", "1.5", "[a, b]"); nullopt for null.
        static std::optional<std::string> ToText(const Value& value);

      private:
        std::vector<Entry> entries_;
        bool damaged_ = false;
    };

    // Package and device facts.
    // "device.installerPackage"; nullopt when empty (sideloaded).
    static std::optional<std::string> InstallerPackageName();
    static std::string Manufacturer();  // "device.manufacturer", default "Linux".
    static std::string Model();         // "device.model", default "Desktop".
    static std::string DeviceName();    // "device.name", default "Desktop".
    static std::string OsVersion();     // "device.osVersion", default the kernel's name and release.
    static int SdkLevel();              // "device.sdkLevel", default 0 (no Android API level).
    static std::int64_t VersionCode();  // "device.versionCode", default 284.
    static std::string VersionName();   // "device.versionName", default "2.8.4".
    static std::string PackageName();   // "device.packageName", default "com.tavrinlabs.pexla2".
    // Whether the device has any network at all ("device.networkReachable", default true); whether the
    // internet answers is the connectivity probe's business.
    static bool IsNetworkReachable();
    // The device's current region as a two-letter code in upper case: "device.region" when set (a value
    // that is not two letters, "none" for one, means the device cannot say), else the territory of the
    // environment's locale ("en_US.UTF-8" gives "US"); nullopt when neither gives one.
    static std::optional<std::string> Region();

    // The previous app's two shared-preferences files in DataFolder/legacy/shared_prefs: the default one
    // ("<package>_preferences.xml") and the package-named one ("<package>.xml"); nullopt when the file is
    // missing or unreadable. The game only reads them; the consent SDK writes its IAB keys into the
    // default one, as it does on the phone.
    static std::optional<SharedPreferences> DefaultSharedPreferences();
    // The consent SDK's writer: sets (a text) or removes (nullopt) string entries of the default file,
    // keeping every other entry; the file is rewritten whole through a temporary file. False when it
    // could not be written.
    static bool WriteDefaultSharedPreferenceStrings(
        const std::vector<std::pair<std::string, std::optional<std::string>>>& changes);
    static std::optional<SharedPreferences> PackageSharedPreferences();
    static std::filesystem::path SharedPreferencesFolder();
    // Where a named database of the app lies (DataFolder/legacy/databases/<name>), whether or not it exists.
    static std::filesystem::path DatabasePath(std::string_view name);

    // Cache folders of the app: internal DataFolder/legacy/cache; external DataFolder/legacy/external/cache
    // unless "device.hasExternalStorage" is false. Neither is created here.
    static std::filesystem::path InternalCacheFolder();
    static std::optional<std::filesystem::path> ExternalCacheFolder();

    // Vibrator ("device.hasVibrator", default true): without one, Vibrate does nothing and records nothing.
    static bool HasVibrator();
    static void Vibrate(std::int64_t milliseconds);
    static const std::vector<std::int64_t>& VibrationsForTest();

    // The runtime notification permission: "device.notificationPermission" ("granted" or "denied", default
    // denied) until a request in this run; a request is answered at once by
    // "device.notificationPermissionAnswer" (default granted), read by the next check.
    static bool IsNotificationPermissionGranted();
    static void RequestNotificationPermission();
    static int NotificationPermissionRequestsForTest();

    // Soft keyboard and full screen: recorded only.
    static void HideSoftKeyboard();
    static void ApplyImmersiveMode();  // Bars hidden, shown transiently on a swipe.
    static int KeyboardHidesForTest();

    // The user-interface thread's view calls, recorded in order as "name" or "name:argument"; a call
    // posted with a delay is recorded with "@<ms>" after it. API level below 30 has no insets controller.
    static void RunOnUiThread(const std::function<void()>& task);  // Runs at once on the stand-in.
    static void UiCall(const std::string& call, int delayMillis = 0);
    static const std::vector<std::string>& UiCallsForTest();
    // SYSTEM_UI_FLAG_IMMERSIVE_STICKY | LAYOUT_STABLE | LAYOUT_HIDE_NAVIGATION | LAYOUT_FULLSCREEN |
    // HIDE_NAVIGATION | FULLSCREEN, as the platform defines them.
    static constexpr int LEGACY_IMMERSIVE_FLAGS = 4096 | 256 | 512 | 1024 | 2 | 4;
    static int ImmersiveAppliesForTest();

    static void ResetForTest();  // Clears the records and the permission answer of this run.
};

}  // namespace platform
