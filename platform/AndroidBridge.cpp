// The Android bridge stand-in: device facts from settings, a small reader of Android's shared-preferences
// XML, the previous app's folders under DataFolder/legacy, and records of the calls that act on the phone.
#include "platform/AndroidBridge.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "platform/AsciiText.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Utf8.h"

namespace platform {
namespace {

// What the phone was asked in this run; read by tests.
struct Records {
    // Durations in milliseconds, in call order; calls made while the device has no vibrator are
    // not recorded.
    std::vector<std::int64_t> vibrations;
    int permissionRequests = 0;
    std::optional<bool> permissionAnswer;  // Set by a request in this run.
    int keyboardHides = 0;
    int immersiveApplies = 0;
    // Each entry is the call's text, followed by "@" and the delay when the delay is positive.
    std::vector<std::string> uiCalls;
};

// There is no lock, so the callers must share one thread. The test readers hand out references
// into this object; ResetForTest assigns over it, so such a reference stays valid but then shows
// the emptied list.
Records& Recorded() {
    static Records records;
    return records;
}

// An empty value counts as unset, so a setting cannot force an empty text.
std::string SettingText(const std::string& key, const std::string& fallback) {
    std::string value = Settings::GetString(key, "");
    return value.empty() ? fallback : value;
}

// Only these four exact spellings count; "True" or "yes" gives the fallback, just as a missing
// setting does.
bool SettingFlag(const std::string& key, bool fallback) {
    const std::string value = Settings::GetString(key, "");
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    return fallback;
}

// ---- A small XML reader, enough for the files Android writes (and robust against damaged ones). ----

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<Element> children;
    std::string text;  // Character data directly inside, entities decoded.
};

// A recursive-descent reader with one cursor, pos_. Each read method starts at the cursor and
// leaves it just past what it read. On failure the cursor is not put back and outputs may be half
// filled, so a false must end the whole parse, as ReadDocument does. It keeps only a view: the
// text must outlive the reader, and a reader serves one document.
class XmlReader {
  public:
    explicit XmlReader(std::string_view xml) : xml_(xml) {}

    // The single root element; nullopt when the text is not well-formed.
    std::optional<Element> ReadDocument() {
        if (!SkipMisc())
            return std::nullopt;
        Element root;
        if (!ReadElement(root, 0))
            return std::nullopt;
        // Only white space, comments and the like may follow the root; a second root or stray text
        // makes the document malformed.
        if (!SkipMisc() || pos_ != xml_.size())
            return std::nullopt;
        return root;
    }

  private:
    // Bounds the recursion of ReadElement, so deeply nested input cannot exhaust the stack. The
    // root has depth 0, so seventeen levels are read and the eighteenth fails.
    static constexpr int kMaxDepth = 16;

    bool AtEnd() const { return pos_ >= xml_.size(); }
    // At the end of the text substr gives an empty view and the answer is false. It would throw if
    // pos_ went past the end, so the cursor may only move over characters that were seen.
    bool StartsWith(std::string_view prefix) const { return xml_.substr(pos_, prefix.size()) == prefix; }
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // The casts matter: isalnum is undefined for negative values, which bytes from 0x80 up are
    // where char is signed. Those bytes count as name characters, so UTF-8 names pass without
    // being decoded.
    static bool IsNameChar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
               static_cast<unsigned char>(c) >= 0x80;
    }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(xml_[pos_]))
            ++pos_;
    }
    bool SkipPast(std::string_view terminator) {
        const auto found = xml_.find(terminator, pos_);
        if (found == std::string_view::npos)
            return false;
        pos_ = found + terminator.size();
        return true;
    }

    // White space, the declaration, comments and a document type, in any order.
    bool SkipMisc() {
        // A UTF-8 byte order mark is stepped over; left in place, it would make ReadElement fail,
        // as that wants '<' at the cursor.
        if (StartsWith("\xEF\xBB\xBF"))
            pos_ += 3;
        while (true) {
            SkipSpace();
            if (StartsWith("<?")) {
                if (!SkipPast("?>"))
                    return false;
            } else if (StartsWith("<!--")) {
                if (!SkipPast("-->"))
                    return false;
            } else if (StartsWith("<!DOCTYPE")) {
                if (!SkipPast(">"))
                    return false;
            } else {
                return true;
            }
        }
    }

    bool ReadName(std::string& name) {
        const std::size_t start = pos_;
        while (!AtEnd() && IsNameChar(xml_[pos_]))
            ++pos_;
        name.assign(xml_.substr(start, pos_ - start));
        return !name.empty();
    }

    // At '&': appends the decoded entity. Unknown or malformed entities make the file damaged.
    bool ReadEntity(std::string& out) {
        const auto end = xml_.find(';', pos_);
        // The ';' may be at most twelve characters after the '&', which leaves room for the
        // longest usual form: in "&#x10FFFF;" it is nine away. A bare '&' in running text
        // therefore fails instead of swallowing text up to a distant ';'.
        if (end == std::string_view::npos || end - pos_ > 12)
            return false;
        const std::string_view entity = xml_.substr(pos_ + 1, end - pos_ - 1);
        pos_ = end + 1;
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.size() > 1 && entity[0] == '#') {
            // "#x41" gives the digits "41" in base 16 and "#65" the digits "65" in base 10; both
            // are the letter A.
            const bool hex = entity[1] == 'x' || entity[1] == 'X';
            const std::string_view digits = entity.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            const auto [next, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // from_chars stops at the first character it cannot use, so the end is compared too:
            // "#12z" fails rather than reading as 12. A number too large for 32 bits comes back as
            // an error in ec.
            if (digits.empty() || ec != std::errc() || next != digits.data() + digits.size())
                return false;
            // Zero, the surrogate range and anything above U+10FFFF are not characters, so they
            // must not reach the UTF-8 encoder.
            if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return false;
            Utf8::Append(out, static_cast<char32_t>(code));
        } else {
            return false;
        }
        return true;
    }

    // Appends to value, so the caller passes an empty string. Either quote opens the value and
    // only the same one closes it, so the other kind may stand inside. A raw '<' is refused, as
    // XML demands.
    bool ReadAttributeValue(std::string& value) {
        if (AtEnd() || (xml_[pos_] != '"' && xml_[pos_] != '\''))
            return false;
        const char quote = xml_[pos_++];
        while (!AtEnd() && xml_[pos_] != quote) {
            if (xml_[pos_] == '<')
                return false;
            if (xml_[pos_] == '&') {
                if (!ReadEntity(value))
                    return false;
            } else {
                value += xml_[pos_++];
            }
        }
        if (AtEnd())
            return false;
        ++pos_;
        return true;
    }

    // Reads one element with everything inside it, calling itself for children. An element closed
    // with "/>" returns from the attribute loop; the others go on to the content loop, which ends
    // only at the matching end tag or a failure.
    bool ReadElement(Element& element, int depth) {
        if (depth > kMaxDepth || !StartsWith("<"))
            return false;
        ++pos_;
        if (!ReadName(element.name))
            return false;
        while (true) {
            // Remembered so that the check below can tell whether white space was passed. In <int
            // name="a"value="1" /> the cursor does not move between the two attributes, and the
            // element is refused. The ends "/>" and ">" are tested first, as they need no space
            // before them.
            const std::size_t before = pos_;
            SkipSpace();
            if (AtEnd())
                return false;
            if (StartsWith("/>")) {
                pos_ += 2;
                return true;
            }
            if (xml_[pos_] == '>') {
                ++pos_;
                break;
            }
            if (pos_ == before)
                return false;  // Attributes must be separated by white space.
            std::string name;
            std::string value;
            if (!ReadName(name))
                return false;
            SkipSpace();
            if (AtEnd() || xml_[pos_] != '=')
                return false;
            ++pos_;
            SkipSpace();
            if (!ReadAttributeValue(value))
                return false;
            // An attribute given twice keeps its last value.
            element.attributes[name] = std::move(value);
        }
        // Content up to the matching end tag.
        while (true) {
            if (AtEnd())
                return false;
            if (StartsWith("</")) {
                pos_ += 2;
                std::string name;
                // The names must match, so <a><b></a> is malformed rather than closed by
                // guesswork.
                if (!ReadName(name) || name != element.name)
                    return false;
                SkipSpace();
                if (AtEnd() || xml_[pos_] != '>')
                    return false;
                ++pos_;
                return true;
            }
            // The end tag, comment and CDATA tests must stay ahead of the plain '<' test. That one
            // would take them for a child element and fail, as '/' and '!' cannot start a name.
            if (StartsWith("<!--")) {
                if (!SkipPast("-->"))
                    return false;
            } else if (StartsWith("<![CDATA[")) {
                const auto end = xml_.find("]]>", pos_);
                if (end == std::string_view::npos)
                    return false;
                // Nine is the length of "<![CDATA[". The section is copied as it stands: an
                // "&amp;" inside stays five characters.
                element.text.append(xml_.substr(pos_ + 9, end - pos_ - 9));
                pos_ = end + 3;
            } else if (xml_[pos_] == '<') {
                Element child;
                if (!ReadElement(child, depth + 1))
                    return false;
                element.children.push_back(std::move(child));
            } else if (xml_[pos_] == '&') {
                if (!ReadEntity(element.text))
                    return false;
            } else {
                // The line breaks and indentation between child elements collect in the parent's
                // text too. That does no harm, as Parse uses the text of string elements only.
                element.text += xml_[pos_++];
            }
        }
    }

    std::string_view xml_;
    std::size_t pos_ = 0;
};

// The whole text must be a number that fits the type: "12 ", "1.5" and an out-of-range value all
// give nullopt. from_chars does not accept a leading plus sign, so it is taken off first and "+7"
// reads as 7.
template <typename Number>
std::optional<Number> ParseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    Number value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    // The three spellings JavaFloatText writes for the special values, so they survive being
    // written to a file and read back.
    if (text == "NaN")
        return std::nanf("");
    if (text == "Infinity")
        return INFINITY;
    if (text == "-Infinity")
        return -INFINITY;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Java's Float.toString, close enough for log and cipher input: "1.5", "3.0", "1.0E10", "1.0E-4".
std::string JavaFloatText(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // Ample for both forms: the shortest text that reads back as the same float has at most nine
    // significant digits, and the fixed form is used only below ten million. That is why ec is not
    // looked at.
    char buffer[64];
    const float magnitude = std::fabs(value);
    // As in Java, plain decimals are used from 0.001 up to, but not including, 10 million. Zero is
    // named separately because it lies below the lower bound and would otherwise get an exponent.
    if (value == 0 || (magnitude >= 1e-3f && magnitude < 1e7f)) {
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        std::string text(buffer, end);
        // to_chars writes 3 as "3", where Java always shows a decimal: "3.0".
        if (text.find('.') == std::string::npos)
            text += ".0";
        return text;
    }
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string text(buffer, end);
    // From here to_chars' form is turned into Java's. 1e10 arrives as "1e+10": the mantissa "1"
    // becomes "1.0", the plus sign goes, and the result is "1.0E10".
    const auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') == std::string::npos)
        mantissa += ".0";
    std::string exponent = text.substr(e + 1);
    const bool negative = !exponent.empty() && exponent[0] == '-';
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-'))
        exponent.erase(0, 1);
    // to_chars pads the exponent to two digits, so 0.0001 arrives as "1e-04" and "04" must become
    // "4". The min keeps the last digit even if all of them were zeros.
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    return mantissa + "E" + (negative ? "-" : "") + exponent;
}

// Nullopt means no text could be read from the path. A file that was read but is malformed comes
// back as an object without entries, marked damaged, so callers can tell the two apart.
std::optional<AndroidBridge::SharedPreferences> ReadPrefsFile(const std::filesystem::path& path) {
    const auto text = Files::ReadAll(path);
    if (!text)
        return std::nullopt;
    auto prefs = AndroidBridge::SharedPreferences::Parse(*text);
    if (prefs.IsDamaged()) {
        Log::Write(LogLevel::Warning, "AndroidBridge: damaged shared preferences " +
                                          path.filename().string() + " read as empty");
    }
    return prefs;
}

}  // namespace

// Damage is handled at two levels. Malformed XML or a root other than "map" gives no entries and
// sets the damaged mark; a single entry that cannot be read is logged and skipped, and the others
// are kept.
AndroidBridge::SharedPreferences AndroidBridge::SharedPreferences::Parse(std::string_view xml) {
    SharedPreferences prefs;
    XmlReader reader(xml);
    const auto root = reader.ReadDocument();
    if (!root || root->name != "map") {
        prefs.damaged_ = true;
        return prefs;
    }
    for (const Element& element : root->children) {
        const auto name = element.attributes.find("name");
        if (name == element.attributes.end())
            continue;
        // A missing value attribute is treated as an empty one: a number then fails to parse and
        // is skipped, while a boolean becomes false.
        const auto attribute = element.attributes.find("value");
        const std::string_view valueText =
            attribute != element.attributes.end() ? std::string_view(attribute->second) : std::string_view();
        // An empty optional means the entry was not readable. It differs from the stored null
        // further down, which is a Value holding monostate and is kept as an entry.
        std::optional<Value> value;
        if (element.name == "string") {
            value = element.text;
        } else if (element.name == "int") {
            // An int beyond 32 bits, such as 3000000000, is skipped, not wrapped; the same digits
            // in a long element are fine.
            if (auto number = ParseInteger<std::int32_t>(valueText))
                value = *number;
        } else if (element.name == "long") {
            if (auto number = ParseInteger<std::int64_t>(valueText))
                value = *number;
        } else if (element.name == "float") {
            if (auto number = ParseFloat(valueText))
                value = *number;
        } else if (element.name == "boolean") {
            // Java's Boolean.valueOf: "true" in any letter case, anything else false.
            value = AsciiText::ToLower(valueText) == "true";
        } else if (element.name == "set") {
            StringSet items;
            for (const Element& item : element.children) {
                if (item.name == "string")
                    items.push_back(item.text);
            }
            value = std::move(items);
        } else if (element.name == "null") {
            value = Value{};
        }
        // Unknown element names end up here too, as no branch gave them a value. The log names the
        // key and the type but not the stored text.
        if (!value) {
            Log::Write(LogLevel::Warning, "AndroidBridge: skipped shared preference '" + name->second +
                                              "' (<" + element.name + "> not readable)");
            continue;
        }
        // Keys stay unique: a repeated key takes the later value but keeps the place of its first
        // appearance.
        bool replaced = false;
        for (Entry& entry : prefs.entries_) {
            if (entry.key == name->second) {
                entry.value = std::move(*value);
                replaced = true;
                break;
            }
        }
        if (!replaced)
            prefs.entries_.push_back(Entry{name->second, std::move(*value)});
    }
    return prefs;
}

bool AndroidBridge::SharedPreferences::Contains(const std::string& key) const {
    return Find(key) != nullptr;
}

// Null means the key is absent; a stored null gives a pointer to a monostate value, so Contains
// answers true for it. The pointer leads into this object's entries and must not outlive it.
const AndroidBridge::SharedPreferences::Value* AndroidBridge::SharedPreferences::Find(
    const std::string& key) const {
    for (const Entry& entry : entries_) {
        if (entry.key == key)
            return &entry.value;
    }
    return nullptr;
}

std::optional<std::string> AndroidBridge::SharedPreferences::GetString(const std::string& key) const {
    const Value* value = Find(key);
    // An absent key and a stored null look the same to the caller; Contains tells them apart.
    if (value == nullptr || std::holds_alternative<std::monostate>(*value))
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(value))
        return *text;
    // Nothing is converted here: an int under the key throws, as Android's own getString does.
    // ToText is the way to get text from any type.
    throw std::runtime_error("Shared preference '" + key + "' does not hold a text");
}

std::optional<std::string> AndroidBridge::SharedPreferences::ToText(const Value& value) {
    // visit passes each alternative with its exact type, so bool, int and float reach their own
    // overload without conversion. Only a stored null has no text.
    struct Visitor {
        std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
        std::optional<std::string> operator()(const std::string& text) const { return text; }
        std::optional<std::string> operator()(std::int32_t number) const { return std::to_string(number); }
        std::optional<std::string> operator()(std::int64_t number) const { return std::to_string(number); }
        std::optional<std::string> operator()(float number) const { return JavaFloatText(number); }
        std::optional<std::string> operator()(bool flag) const {
            return std::string(flag ? "true" : "false");
        }
        // Java's form for a collection: two items a and b give "[a, b]", none give "[]". Items are
        // not quoted, so the text cannot be split back reliably.
        std::optional<std::string> operator()(const StringSet& items) const {
            std::string text = "[";
            for (std::size_t i = 0; i < items.size(); ++i)
                text += (i > 0 ? ", " : "") + items[i];
            return text + "]";
        }
    };
    return std::visit(Visitor{}, value);
}

std::optional<std::string> AndroidBridge::InstallerPackageName() {
    std::string installer = Settings::GetString("device.installerPackage", "");
    if (installer.empty())
        return std::nullopt;
    return installer;
}

std::string AndroidBridge::Manufacturer() {
    return SettingText("device.manufacturer", "Linux");
}

std::string AndroidBridge::Model() {
    return SettingText("device.model", "Desktop");
}

std::string AndroidBridge::DeviceName() {
    return SettingText("device.name", "Desktop");
}

// The setting wins, then the running kernel's name and release, such as "Linux 6.1.0", and plain
// "Linux" if uname fails.
std::string AndroidBridge::OsVersion() {
    std::string configured = Settings::GetString("device.osVersion", "");
    if (!configured.empty())
        return configured;
    utsname name{};
    if (::uname(&name) != 0)
        return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

int AndroidBridge::SdkLevel() {
    return static_cast<int>(Settings::GetInt("device.sdkLevel", 0));
}

std::int64_t AndroidBridge::VersionCode() {
    return Settings::GetInt("device.versionCode", 284);
}

std::string AndroidBridge::VersionName() {
    return SettingText("device.versionName", "2.8.4");
}

std::string AndroidBridge::PackageName() {
    return SettingText("device.packageName", "com.tavrinlabs.pexla2");
}

bool AndroidBridge::IsNetworkReachable() {
    return SettingFlag("device.networkReachable", true);
}

std::optional<std::string> AndroidBridge::Region() {
    // Two ASCII letters, in upper case; anything else is no region.
    const auto asRegion = [](std::string_view text) -> std::optional<std::string> {
        // The length is tested first, so both characters exist when they are looked at. Thus "de"
        // gives "DE", while "419" and "d1" give nullopt.
        if (text.size() != 2 || !std::isalpha(static_cast<unsigned char>(text[0])) ||
            !std::isalpha(static_cast<unsigned char>(text[1]))) {
            return std::nullopt;
        }
        std::string code(text);
        for (char& c : code)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return code;
    };
    // A setting that is present but not a region gives nullopt and does not fall through to the
    // environment, so "no region" can be simulated with a value such as "none".
    const std::string configured = Settings::GetString("device.region", "");
    if (!configured.empty())
        return asRegion(configured);
    // The first variable that is set and not empty decides alone, even without a territory:
    // LC_ALL=C beside LANG=de_DE.UTF-8 gives no region.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || value[0] == '\0')
            continue;
        // language[_territory][.codeset][@modifier]
        std::string_view locale(value);
        // For "de_AT.UTF-8@euro" this cut leaves "de_AT", and the part after the underscore gives
        // "AT". Without a '.' or '@' the search returns npos and substr keeps the whole text.
        locale = locale.substr(0, locale.find_first_of(".@"));
        const std::size_t underscore = locale.find('_');
        if (underscore == std::string_view::npos)
            return std::nullopt;
        return asRegion(locale.substr(underscore + 1));
    }
    return std::nullopt;
}

std::filesystem::path AndroidBridge::SharedPreferencesFolder() {
    return DataFolder::Resolve("legacy/shared_prefs");
}

// The name follows Android's rule for an app's default preferences, the package name plus
// "_preferences". It depends on the package name setting, so changing that setting points to
// another file.
std::optional<AndroidBridge::SharedPreferences> AndroidBridge::DefaultSharedPreferences() {
    return ReadPrefsFile(SharedPreferencesFolder() / (PackageName() + "_preferences.xml"));
}

namespace {

// Writes the five named entities ReadEntity decodes, so a text comes back unchanged. The same
// escaping serves element text and quoted attributes, which is why both quotes are covered.
std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The counterpart of Parse: each stored type gets the element name Parse expects. A new Value type
// needs a branch in both, or it would be lost on the next rewrite.
std::string EntryXml(const AndroidBridge::SharedPreferences::Entry& entry) {
    using Prefs = AndroidBridge::SharedPreferences;
    const std::string name = "name=\"" + XmlEscaped(entry.key) + "\"";
    struct Visitor {
        // Only a reference, which is enough because the visitor is used up before this function
        // returns.
        const std::string& name;
        std::string operator()(std::monostate) const { return "<null " + name + " />"; }
        std::string operator()(const std::string& text) const {
            return "<string " + name + ">" + XmlEscaped(text) + "</string>";
        }
        std::string operator()(std::int32_t n) const {
            return "<int " + name + " value=\"" + std::to_string(n) + "\" />";
        }
        std::string operator()(std::int64_t n) const {
            return "<long " + name + " value=\"" + std::to_string(n) + "\" />";
        }
        std::string operator()(float n) const {
            // A float always has a text, so the "0.0" only satisfies the optional.
            return "<float " + name + " value=\"" + Prefs::ToText(n).value_or("0.0") + "\" />";
        }
        std::string operator()(bool flag) const {
            return std::string("<boolean ") + name + " value=\"" + (flag ? "true" : "false") + "\" />";
        }
        std::string operator()(const Prefs::StringSet& items) const {
            std::string xml = "<set " + name + ">";
            for (const std::string& item : items)
                xml += "<string>" + XmlEscaped(item) + "</string>";
            return xml + "</set>";
        }
    };
    return std::visit(Visitor{name}, entry.value);
}

}  // namespace

// Rewrites the whole file: it reads the present entries, applies the changes in order and writes
// everything back, so entries of other types are carried along. A change with a value sets a
// string; one without removes the key. False means the write failed.
bool AndroidBridge::WriteDefaultSharedPreferenceStrings(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& changes) {
    const std::filesystem::path path = SharedPreferencesFolder() / (PackageName() + "_preferences.xml");
    std::vector<SharedPreferences::Entry> entries;
    // A damaged file counts as present but has no entries, so the new file then holds just the
    // changes.
    if (auto existing = ReadPrefsFile(path))
        entries = existing->GetAll();
    else if (std::none_of(changes.begin(), changes.end(), [](const auto& c) { return c.second.has_value(); }))
        return true;  // Nothing to remove from a file that is not there.
    for (const auto& [key, value] : changes) {
        // Removing before adding keeps keys unique and also replaces an entry of another type. A
        // changed key moves to the end, and if the list names a key twice, the later change wins.
        std::erase_if(entries, [&](const SharedPreferences::Entry& e) { return e.key == key; });
        if (value)
            entries.push_back({key, *value});
    }
    std::string xml = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    for (const SharedPreferences::Entry& entry : entries)
        xml += "    " + EntryXml(entry) + "\n";
    xml += "</map>\n";
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, the write below fails and
    // reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!Files::AtomicWrite(path, xml)) {
        Log::Write(LogLevel::Error, "AndroidBridge: could not write " + path.filename().string());
        return false;
    }
    return true;
}

std::optional<AndroidBridge::SharedPreferences> AndroidBridge::PackageSharedPreferences() {
    // Named after the package alone, without the "_preferences" suffix, so this is a different
    // file from the default one.
    return ReadPrefsFile(SharedPreferencesFolder() / (PackageName() + ".xml"));
}

std::filesystem::path AndroidBridge::DatabasePath(std::string_view name) {
    return DataFolder::Resolve("legacy/databases") / std::string(name);
}

std::filesystem::path AndroidBridge::InternalCacheFolder() {
    return DataFolder::Resolve("legacy/cache");
}

std::optional<std::filesystem::path> AndroidBridge::ExternalCacheFolder() {
    // Nullopt stands for a phone without external storage, so callers must be ready to have no
    // such folder.
    if (!SettingFlag("device.hasExternalStorage", true))
        return std::nullopt;
    return DataFolder::Resolve("legacy/external/cache");
}

bool AndroidBridge::HasVibrator() {
    return SettingFlag("device.hasVibrator", true);
}

void AndroidBridge::Vibrate(std::int64_t milliseconds) {
    if (!HasVibrator())
        return;
    Recorded().vibrations.push_back(milliseconds);
}

const std::vector<std::int64_t>& AndroidBridge::VibrationsForTest() {
    return Recorded().vibrations;
}

bool AndroidBridge::IsNotificationPermissionGranted() {
    // An answer given in this run outranks the setting, which describes only the state before
    // anything was asked.
    if (Recorded().permissionAnswer)
        return *Recorded().permissionAnswer;
    return Settings::GetString("device.notificationPermission", "denied") == "granted";
}

// Answers at once from its own setting, without a dialog. With both settings at their defaults the
// permission starts as denied and is granted after the first request; to play a refusal, set the
// answer to anything but "granted".
void AndroidBridge::RequestNotificationPermission() {
    ++Recorded().permissionRequests;
    Recorded().permissionAnswer =
        Settings::GetString("device.notificationPermissionAnswer", "granted") == "granted";
}

int AndroidBridge::NotificationPermissionRequestsForTest() {
    return Recorded().permissionRequests;
}

void AndroidBridge::HideSoftKeyboard() {
    ++Recorded().keyboardHides;
}

void AndroidBridge::ApplyImmersiveMode() {
    ++Recorded().immersiveApplies;
}

// Runs the task before returning, on the calling thread, so its effects are visible to the next
// line and its exceptions reach the caller. An empty task is ignored.
void AndroidBridge::RunOnUiThread(const std::function<void()>& task) {
    if (task)
        task();
}

void AndroidBridge::UiCall(const std::string& call, int delayMillis) {
    // The call "hide" with a delay of 300 is kept as "hide@300", and with 0 or less as "hide". The
    // delay is only noted, not waited for.
    Recorded().uiCalls.push_back(delayMillis > 0 ? call + "@" + std::to_string(delayMillis) : call);
}

const std::vector<std::string>& AndroidBridge::UiCallsForTest() {
    return Recorded().uiCalls;
}

int AndroidBridge::KeyboardHidesForTest() {
    return Recorded().keyboardHides;
}

int AndroidBridge::ImmersiveAppliesForTest() {
    return Recorded().immersiveApplies;
}

void AndroidBridge::ResetForTest() {
    // Clears the permission answer along with the counts and lists, so the notification setting
    // decides again. The settings and the files on disk are left as they are.
    Recorded() = Records{};
}

}  // namespace platform
