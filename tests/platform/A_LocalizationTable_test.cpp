// The table reader against a general JSON parser: the same texts read, the same members skipped, the
// same texts refused, for the shipped tables and for the odd corners of JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/LocalizationTable.h"

namespace {

using platform::LocalizationTable;

// Both ways of reading fill this same shape, so that they can be compared field by field.
struct Outcome {
    bool read = false;
    LocalizationTable::Table table;
    std::vector<std::string> skipped;
};

// Nested objects become paths, so {"a": {"b": "x"}} gives the key "a/b". An array, number, boolean
// or null is noted under its own path and not entered, so objects inside an array give no keys.
void Flatten(const nlohmann::json& node, const std::string& prefix, Outcome& out) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "/" + it.key();
        if (it.value().is_string())
            out.table[key] = it.value().get<std::string>();
        else if (it.value().is_object())
            Flatten(it.value(), key, out);
        else
            out.skipped.push_back(key);
    }
}

Outcome ByDocument(std::string_view text) {
    Outcome out;
    // With exceptions turned off, a broken text gives a discarded value. A valid text whose top is
    // not an object, such as [], counts as not read too.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    out.read = !root.is_discarded() && root.is_object();
    if (out.read)
        Flatten(root, "", out);
    // nlohmann::json walks an object's members in key order, not in the order of the text, so both
    // sides sort their skipped keys before the comparison.
    std::sort(out.skipped.begin(), out.skipped.end());
    return out;
}

Outcome ByReader(std::string_view text) {
    Outcome out;
    out.read = LocalizationTable::Read(text, out.table, out.skipped);
    std::sort(out.skipped.begin(), out.skipped.end());
    return out;
}

// For a refused text the document side leaves table and skipped empty, so the reader must do so
// too. In {"a": "x" without its closing brace, the text already read for "a" may not remain in the
// table.
void ExpectSame(std::string_view text) {
    const Outcome expected = ByDocument(text), got = ByReader(text);
    EXPECT_EQ(got.read, expected.read) << text;
    EXPECT_EQ(got.table, expected.table) << text;
    EXPECT_EQ(got.skipped, expected.skipped) << text;
}

TEST(A_LocalizationTable, ReadsTheShippedTablesAsAGeneralParserDoes) {
    const std::filesystem::path folder = platform::ResourceFolder::Resolve("localization");
    for (const char* name : {"en.json", "es.json"}) {
        const std::optional<std::string> text = platform::Files::ReadAll(folder / name);
        ASSERT_TRUE(text.has_value()) << (folder / name);
        const Outcome got = ByReader(*text);
        // Two readers that both refused the file would agree as well, so success and a fair number
        // of texts are checked first.
        EXPECT_TRUE(got.read) << name;
        EXPECT_GT(got.table.size(), 100u) << name;
        ExpectSame(*text);
    }
}

TEST(A_LocalizationTable, AgreesWithAGeneralParserOnTheCornersOfJson) {
    // Limits come in pairs: the bytes ED 9F BF (U+D7FF) and F4 8F BF BF (U+10FFFF) are read, while
    // ED A0 80 and F4 90 80 80, the next code points, are refused. A 24-digit number is read, but
    // 1e999 exceeds a double and is not. Texts holding a zero byte are given with their length, as
    // a plain literal would end at that byte: {"a": "x"} has 10 characters, 11 with the zero.
    const std::vector<std::string> cases = {
        // Read: nesting, escapes, UTF-8, members that are not texts, white space, a byte order mark.
        R"({})",
        R"( { "a" : "x" , "b" : { "c" : "y", "d": {} } } )",
        R"({"e": "\" \\ \/ \b \f \n \r \t \u0041 \u00e9 \u20ac \ud83d\ude00 \u0000"})",
        "{\"u\": \"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xED\x9F\xBF \xF4\x8F\xBF\xBF\"}",
        R"({"n": 1, "m": -0.5e+3, "z": 0, "t": true, "f": false, "x": null, "big": 123456789012345678901234})",
        R"({"l": [1, "a", {"in": "b"}, [[]], {}], "after": "c", "o": {"deep": {"deeper": "d"}}})",
        "\xEF\xBB\xBF{\"bom\": \"yes\"}",
        "\t\r\n{\"ws\": \"ok\"}\n\n",
        R"({"dup": "first", "dup": "second"})",
        R"({"": "empty key", "s": ""})",
        // Refused: not an object, broken texts, bad numbers, bad escapes, bad UTF-8, trailing text.
        "",
        "   ",
        R"([])",
        R"("text")",
        R"(42)",
        R"(null)",
        "{ broken",
        R"({"a": "x",})",
        R"({"a" "x"})",
        R"({a: "x"})",
        R"({"a": 'x'})",
        R"({"a": "x"} {})",
        R"({"a": "x"} // note)",
        R"({"a": 01})",
        R"({"a": 1.})",
        R"({"a": .5})",
        R"({"a": -})",
        R"({"a": 1e})",
        R"({"a": +1})",
        R"({"a": 1e999})",
        R"({"a": -1e400})",
        "{\"a\": 1" + std::string(400, '0') + "}",
        R"({"a": tru})",
        R"({"a": nul})",
        R"({"a": "\x"})",
        R"({"a": "\u12"})",
        R"({"a": "\u12g4"})",
        R"({"a": "\ud83d"})",
        R"({"a": "\ud83d\u0041"})",
        R"({"a": "\ude00"})",
        "{\"a\": \"tab\there\"}",
        "{\"a\": \"line\nbreak\"}",
        "{\"a\": \"\xC3\"}",
        "{\"a\": \"\xC0\xAF\"}",
        "{\"a\": \"\xE0\x80\xAF\"}",
        "{\"a\": \"\xED\xA0\x80\"}",
        "{\"a\": \"\xF4\x90\x80\x80\"}",
        "{\"a\": \"\xFF\"}",
        "{\"a\": \"\x80\"}",
        "\xEF\xBB{}",
        R"({"a": "x")",
        R"({"a": [1, 2})",
        R"({"a": [1, 2,]})",
        std::string("{\"a\": \"x\"}\0", 11),
        std::string("{\"a\": \"x\"} \0 junk", 16),
        std::string("\0{}", 3),
        std::string("{\"a\": \0}", 8),
        std::string("{\"a\": \"x\0\"}", 11),
        "{\"a\": \"unterminated",
    };
    for (const std::string& text : cases)
        ExpectSame(text);
}

TEST(A_LocalizationTable, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    // The brackets are balanced and the text is well formed, so depth is the only reason to refuse
    // it. A reader that called itself for each of the 100000 levels without a limit could run out
    // of stack.
    const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    LocalizationTable::Table table;
    std::vector<std::string> skipped;
    EXPECT_FALSE(LocalizationTable::Read(deep, table, skipped));
    EXPECT_TRUE(table.empty());
}

}  // namespace
