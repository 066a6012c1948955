// A strict JSON reader (RFC 8259) for language tables, keeping only the texts of objects.
#include "platform/LocalizationTable.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// Walks the text once and writes texts into the caller's table as it meets them. Run opens the top
// object; Object reads the keys and hands each value to Member, which stores a text, goes back to
// Object for a nested one, or lets Value check and pass over the rest. The methods share the
// position at_: a value's reader starts on its first character and, on success, leaves at_ just
// past its end. A false from a reader ends the whole read, and LocalizationTable::Read then
// empties what was filled so far.
class Reader {
  public:
    Reader(std::string_view text, LocalizationTable::Table& table, std::vector<std::string>& skipped)
        : text_(text), table_(table), skipped_(skipped) {}

    bool Run() {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")  // A byte order mark before the text is allowed.
            at_ = 3;
        Blank();
        if (Peek() != '{')
            return false;
        // The empty prefix marks the top level, where keys are stored without a slash:
        // {"Menu":{"play":"Go"}} gives "Menu/play", not "/Menu/play".
        std::string prefix;
        if (!Object(&prefix))
            return false;
        Blank();
        // A NUL byte ends the text, as it does for the general parser the tables were first read with.
        return at_ == text_.size() || text_[at_] == '\0';
    }

  private:
    static constexpr int kDeepest = 4096;  // Beyond any table; a hostile text cannot exhaust the stack.

    // Gives -1 at the end of the text. Bytes go through unsigned char, so none of them can equal
    // -1, and callers can compare with a character without checking the end themselves.
    int Peek() const { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : -1; }
    void Blank() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }
    // Does not look at what follows the word: "truex" passes here and fails in the caller, which
    // expects a comma or a closing bracket next.
    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    // An object at at_; its texts go to the table under prefix (null: inside an array, kept nowhere).
    bool Object(const std::string* prefix) {
        // Objects and arrays share this count, since both recurse. Failing paths do not count back
        // down, because the read ends with them.
        if (++depth_ > kDeepest)
            return false;
        ++at_;
        Blank();
        if (Peek() == '}') {
            ++at_;
            --depth_;
            return true;
        }
        std::string key;
        while (true) {
            Blank();
            // Also reached after a comma, so a trailing comma as in {"a":"b",} is refused: a quote
            // must follow.
            if (Peek() != '"' || !String(&key))
                return false;
            Blank();
            if (Peek() != ':')
                return false;
            ++at_;
            Blank();
            // Inside an array the members are still checked, but their keys and texts are dropped.
            if (prefix == nullptr) {
                if (!Value(nullptr))
                    return false;
            } else {
                // A new string for each member, kept alive here while a nested Object reads it
                // through its prefix pointer. With prefix "Menu" and key "play" it is "Menu/play".
                std::string where = prefix->empty() ? key : *prefix + "/" + key;
                if (!Member(where))
                    return false;
            }
            Blank();
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            if (Peek() != '}')
                return false;
            ++at_;
            --depth_;
            return true;
        }
    }

    // A member's value, kept when it is a text, read into the table when an object, else skipped.
    bool Member(std::string& where) {
        if (Peek() == '"') {
            std::string text;
            if (!String(&text))
                return false;
            // When a key comes twice, the later text replaces the earlier one. The same holds for
            // a key "A/B" and a "B" nested in "A", as both have the same flat name.
            table_[where] = std::move(text);
            return true;
        }
        if (Peek() == '{')
            return Object(&where);
        if (!Value(nullptr))
            return false;
        // An array is named once, by its own key, whatever it holds. The caller does not read
        // where after this, so it can be moved from.
        skipped_.push_back(std::move(where));
        return true;
    }

    // Any value, checked and passed over (a text is kept in out when given).
    bool Value(std::string* out) {
        // The first character decides the kind of value. Anything unknown, the end of the text
        // included, goes to Number, which fails because it finds no digit.
        switch (Peek()) {
            case '"':
                return String(out);
            case '{':
                return Object(nullptr);
            case '[':
                return Array();
            case 't':
                return Literal("true");
            case 'f':
                return Literal("false");
            case 'n':
                return Literal("null");
            default:
                return Number();
        }
    }

    // Passes over an array and keeps nothing. A trailing comma as in [1,] is refused, because
    // Value then meets the bracket and finds no value.
    bool Array() {
        if (++depth_ > kDeepest)
            return false;
        ++at_;
        Blank();
        if (Peek() == ']') {
            ++at_;
            --depth_;
            return true;
        }
        while (true) {
            Blank();
            if (!Value(nullptr))
                return false;
            Blank();
            if (Peek() == ',') {
                ++at_;
                continue;
            }
            if (Peek() != ']')
                return false;
            ++at_;
            --depth_;
            return true;
        }
    }

    // False when there is not a single digit, which is how "1." and "1e" are refused.
    bool Digits() {
        const std::size_t from = at_;
        while (Peek() >= '0' && Peek() <= '9')
            ++at_;
        return at_ > from;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, and a number with a fraction or an exponent must be
    // a finite double.
    bool Number() {
        const std::size_t from = at_;
        if (Peek() == '-')
            ++at_;
        // A leading zero stands alone: for "01" the number ends after the 0, and the caller fails
        // on the 1 where it expects a comma or a closing bracket.
        if (Peek() == '0')
            ++at_;
        else if (!Digits())
            return false;
        bool real = false;
        if (Peek() == '.') {
            ++at_;
            real = true;
            if (!Digits())
                return false;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at_;
            real = true;
            if (Peek() == '+' || Peek() == '-')
                ++at_;
            if (!Digits())
                return false;
        }
        // An integer too long for 64 bits is read as a double, which must be finite too.
        if (!real && at_ - from < 20)
            return true;
        // strtod needs a terminated string, which a view into the text is not, hence the copy.
        // "1e999" becomes infinity and is refused; "1e-999" becomes zero or a tiny number and
        // passes.
        const std::string number(text_.substr(from, at_ - from));
        return std::isfinite(std::strtod(number.c_str(), nullptr));
    }

    // Reads exactly four hex digits in either letter case, or gives -1. Each digit shifts the
    // value by four bits: "00e9" gives 0xE9. A good result lies between 0 and 0xFFFF, so -1 cannot
    // be mistaken for one.
    int Hex4() {
        if (at_ + 4 > text_.size())
            return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= c - '0';
            else if (c >= 'a' && c <= 'f')
                value |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                value |= c - 'A' + 10;
            else
                return -1;
        }
        return value;
    }

    // Writes a code point as one to four UTF-8 bytes, the first byte telling the length and the
    // others carrying six bits each. 0xE9 gives C3 A9: 0xC0 | 3, then 0x80 | 0x29. With a null out
    // the escape has been checked but is kept nowhere. Surrogates must be sorted out before the
    // call, as they are not refused here.
    static void Append(std::string* out, std::uint32_t code) {
        if (out == nullptr)
            return;
        if (code < 0x80) {
            out->push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out->push_back(static_cast<char>(0xC0 | (code >> 6)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out->push_back(static_cast<char>(0xE0 | (code >> 12)));
            out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out->push_back(static_cast<char>(0xF0 | (code >> 18)));
            out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // The well-formed UTF-8 sequence at at_ (Unicode table 3-7), copied to out.
    bool Utf8(std::string* out) {
        const unsigned char lead = static_cast<unsigned char>(text_[at_]);
        std::size_t length = 0;
        // The bounds of the second byte; the later ones are held to 80..BF. The narrowed bounds
        // keep out longer spellings of smaller code points (after E0 and F0), surrogates (after
        // ED) and values past U+10FFFF (after F4). ED A0 80, for example, would be U+D800 and
        // fails because A0 is above 9F.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // Checked before the loop, which would otherwise read past the end on a sequence cut
        // short.
        if (at_ + length > text_.size())
            return false;
        for (std::size_t i = 1; i < length; ++i) {
            const unsigned char c = static_cast<unsigned char>(text_[at_ + i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
                return false;
        }
        if (out != nullptr)
            out->append(text_.substr(at_, length));
        at_ += length;
        return true;
    }

    // A string at at_ (its opening quote), unescaped into out when given.
    bool String(std::string* out) {
        // Object passes the same key string for each of its members, so what the last one left
        // must go first.
        if (out != nullptr)
            out->clear();
        ++at_;
        while (true) {
            // The plain run up to a quote, an escape, a control or a byte past ASCII, copied at once.
            const std::size_t from = at_;
            while (at_ < text_.size()) {
                const unsigned char c = static_cast<unsigned char>(text_[at_]);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
                    break;
                ++at_;
            }
            if (out != nullptr)
                out->append(text_.substr(from, at_ - from));
            // The text ended before the closing quote.
            if (at_ >= text_.size())
                return false;
            const unsigned char c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return true;
            }
            // A raw control character, such as a line break or a tab, must be written as an escape
            // inside a string.
            if (c < 0x20)
                return false;
            if (c >= 0x80) {
                if (!Utf8(out))
                    return false;
                // Back to the plain run, which starts anew after the copied sequence.
                continue;
            }
            if (!Escape(out))
                return false;
        }
    }

    bool Escape(std::string* out) {
        ++at_;
        if (at_ >= text_.size())
            return false;
        const char c = text_[at_++];
        char plain = 0;
        switch (c) {
            case '"':
            case '\\':
            case '/':
                plain = c;
                break;
            case 'b':
                plain = '\b';
                break;
            case 'f':
                plain = '\f';
                break;
            case 'n':
                plain = '\n';
                break;
            case 'r':
                plain = '\r';
                break;
            case 't':
                plain = '\t';
                break;
            case 'u': {
                int code = Hex4();
                // A low surrogate without a high one before it is refused, as is a bad hex digit.
                if (code < 0 || (code >= 0xDC00 && code <= 0xDFFF))
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {  // A high surrogate: its low half must follow.
                    if (!Literal("\\u"))
                        return false;
                    const int second = Hex4();
                    // The lower bound also catches the -1 of a failed Hex4.
                    if (second < 0xDC00 || second > 0xDFFF)
                        return false;
                    Append(out, 0x10000 + ((static_cast<std::uint32_t>(code) - 0xD800) << 10) +
                                    (static_cast<std::uint32_t>(second) - 0xDC00));
                    return true;
                }
                Append(out, static_cast<std::uint32_t>(code));
                return true;
            }
            default:
                return false;
        }
        if (out != nullptr)
            out->push_back(plain);
        return true;
    }

    // A view, not a copy: the text, the table and the skipped list must outlive the reader, which
    // they do as it lives only within Read.
    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
    LocalizationTable::Table& table_;
    std::vector<std::string>& skipped_;
};

}  // namespace

// The reader fills both outputs as it goes, so an error near the end would leave half a table; on
// failure both are emptied, along with whatever they held before the call. On success, entries
// already in the table stay unless a key of the text replaces them, so pass in an empty one for a
// fresh table.
bool LocalizationTable::Read(std::string_view text, Table& table, std::vector<std::string>& skipped) {
    Reader reader(text, table, skipped);
    if (reader.Run())
        return true;
    table.clear();
    skipped.clear();
    return false;
}

}  // namespace platform
