// The string cipher: text form, lengths, interoperability with independently made cipher texts, failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/CryptoMgr.h"
#include "platform/Crypto.h"
#include "platform/Settings.h"

namespace {

// Cuts the text at each ']' and then adds whatever follows the last one, so there is always at
// least one part: "plain" gives one, and "a]b]" gives "a", "b" and an empty third. The Base64
// alphabet has no ']', so the cut can't fall inside a part.
std::vector<std::string> SplitParts(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(']', start)) != std::string::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Made outside this code (Python's PBKDF2 and the openssl tool) with the tests' passphrase, salt bytes 1 to
// 32 and vector bytes 101 to 116: proves the format that the carried puzzle store and old data rely on.
constexpr const char* kForeignCipherText =
    "AQIDBAUGBwgJCgsMDQ4PEBESExQVFhcYGRobHB0eHyA=]ZWZnaGlqa2xtbm9wcXJzdA==]Y+tPyyo9jJUxIdXfnayj+g==";
// Twelve bytes in UTF-8 (two each for ü and ß, four for the emoji), so the padded text fills one
// 16-byte block and the third part above has 24 characters. The comparison is by bytes, so this
// source must stay saved as UTF-8.
constexpr const char* kForeignPlainText = "Grüße 🙂";
// This mode carries no salt or vector, so the whole cipher text can be compared. Its 18 bytes are
// padded to 32, which makes 44 Base64 characters.
constexpr const char* kForeignEcb = "00WVy3B7XulVKPjxCVEwk8vhXWo1PqRJxHUqbGaGQPI=";  // "player@example.com".

}  // namespace

TEST(CryptoMgr, EmptyTextsPassThroughBothModes) {
    CryptoMgr& crypto = CryptoMgr::Instance();
    EXPECT_EQ(crypto.Encrypt(""), "");
    EXPECT_EQ(crypto.Decrypt(""), "");
    EXPECT_EQ(CryptoMgr::EncryptECB(""), "");
    EXPECT_EQ(CryptoMgr::DecryptECB(""), "");
}

TEST(CryptoMgr, RandomisedModeHasFreshSaltAndTheDocumentedLengths) {
    CryptoMgr& crypto = CryptoMgr::Instance();
    // The expected length follows from the padding: n bytes grow to (n / 16 + 1) * 16, and Base64
    // turns every started group of three bytes into four characters. Fifteen bytes become 16 and
    // then 24 characters; 16 become 32 and then 44. The count is of bytes, not letters, which the
    // last two cases show.
    struct Case {
        std::string text;
        std::size_t cipherChars;  // Base64 length of the third part.
    };
    const std::vector<Case> cases = {
        {"a", 24},
        {std::string(15, 'x'), 24},
        {std::string(16, 'x'), 44},   // A whole block gets one more block.
        {std::string(81, '0'), 128},  // A puzzle half: 96 bytes.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 44},  // 8 letters, 16 bytes.
        {"\xF0\x9F\x99\x82", 24},                                                  // One emoji, four bytes.
    };
    for (const Case& c : cases) {
        const std::string first = crypto.Encrypt(c.text);
        const std::string second = crypto.Encrypt(c.text);
        // The same text must not give the same cipher text twice. Both results still decrypt
        // below, because each carries the salt and vector it was made with.
        EXPECT_NE(first, second) << c.text;
        const std::vector<std::string> parts = SplitParts(first);
        // An ASSERT, since the lines below index the third part and would read past the end of a
        // shorter list.
        ASSERT_EQ(parts.size(), 3u);
        // 44 characters hold the 32 salt bytes and 24 hold the 16 vector bytes, whatever the
        // length of the text.
        EXPECT_EQ(parts[0].size(), 44u);
        EXPECT_EQ(parts[1].size(), 24u);
        EXPECT_EQ(parts[2].size(), c.cipherChars) << c.text;
        EXPECT_EQ(crypto.Decrypt(first), c.text);
        EXPECT_EQ(crypto.Decrypt(second), c.text);
    }
}

TEST(CryptoMgr, RandomBytesAndCarriedSaltsAreNeverZero) {
    CryptoMgr& crypto = CryptoMgr::Instance();
    // Large enough to be telling: evenly spread bytes would hold about 8192 / 256 = 32 zeros, so a
    // generator that lets zeros through has practically no chance of passing.
    const platform::Bytes bytes = crypto.GetRandomBytes(8192);
    ASSERT_EQ(bytes.size(), 8192u);
    for (std::uint8_t b : bytes)
        ASSERT_NE(b, 0);
    for (int i = 0; i < 20; ++i) {
        const std::vector<std::string> parts = SplitParts(crypto.Encrypt("x"));
        // Checks the salt and the vector but leaves out the third part, because cipher bytes may
        // well be zero.
        for (int p = 0; p < 2; ++p) {
            for (std::uint8_t b : platform::crypto::Base64Decode(parts[p]))
                ASSERT_NE(b, 0);
        }
    }
}

TEST(CryptoMgr, ReadsCipherTextsMadeElsewhere) {
    // The randomised mode can be checked against foreign text in the reading direction only, since
    // Encrypt picks a new salt each time. The ECB mode is checked both ways.
    EXPECT_EQ(CryptoMgr::Instance().Decrypt(kForeignCipherText), kForeignPlainText);
    EXPECT_EQ(CryptoMgr::EncryptECB("player@example.com"), kForeignEcb);
    EXPECT_EQ(CryptoMgr::DecryptECB(kForeignEcb), "player@example.com");
}

TEST(CryptoMgr, ExtraPartsAreIgnoredAndMalformedTextsThrow) {
    CryptoMgr& crypto = CryptoMgr::Instance();
    EXPECT_EQ(crypto.Decrypt(std::string(kForeignCipherText) + "]anything"), kForeignPlainText);

    const std::vector<std::string> parts = SplitParts(kForeignCipherText);
    // Each entry damages one thing in a cipher text that otherwise reads. The last keeps 90
    // characters: 70 for the salt, the vector and their separators, then 20 that are still good
    // Base64 but decode to 15 bytes, short of a block.
    const std::vector<std::string> malformed = {
        parts[0] + "]" + parts[1],                                     // Two parts.
        "plain text",                                                  // No cipher text at all.
        parts[0] + "]" + parts[1] + "]" + "Y+tPyyo9jJUx!dXfnayj+g==",  // Bad base64.
        parts[0] + "]" + "AQID" + "]" + parts[2],                      // A vector of three bytes.
        parts[0] + "]" + parts[1] + "]",                               // No cipher bytes.
        std::string(kForeignCipherText).substr(0, 90),                 // Truncated.
    };
    for (const std::string& text : malformed)
        EXPECT_ANY_THROW(crypto.Decrypt(text)) << text;
}

TEST(CryptoMgr, AnotherPassphraseNeverGivesTheTextBack) {
    CryptoMgr& crypto = CryptoMgr::Instance();
    // The two literals join into "kvx.m_UM_10012345". Both cipher texts must be made before the
    // passphrase changes, or they would decrypt normally.
    const std::string cipher = crypto.Encrypt(
        "kvx.m_UM_100"
        "12345");
    const std::string ecb = CryptoMgr::EncryptECB("player@example.com");
    platform::Settings::SetForTest("encryptionKey", "fedcba9876543210fedcba9876543210");
    // Two outcomes are accepted. A wrong key mostly leaves bad padding, which throws, but now and
    // then the garbage ends in bytes that pass as padding, and then the text returned must at
    // least differ.
    try {
        EXPECT_NE(crypto.Decrypt(cipher), "kvx.m_UM_10012345");
    } catch (const std::exception&) {
        // The usual outcome: the padding does not check out.
    }
    try {
        EXPECT_NE(CryptoMgr::DecryptECB(ecb), "player@example.com");
    } catch (const std::exception&) {
    }
}

TEST(CryptoMgr, MissingPassphraseIsRefusedRatherThanUsedEmpty) {
    platform::Settings::SetForTest("encryptionKey", "");
    EXPECT_THROW(CryptoMgr::Instance().Encrypt("x"), platform::CryptoError);
    EXPECT_THROW(CryptoMgr::EncryptECB("x"), platform::CryptoError);
}

TEST(CryptoMgr, DeterministicModeIsStableWithBlockLengths) {
    EXPECT_EQ(CryptoMgr::EncryptECB("a@b.co"), CryptoMgr::EncryptECB("a@b.co"));
    // 15 and 31 bytes leave room for one byte of padding and stay at one and two blocks, while 16
    // bytes already need a second block just for the padding.
    EXPECT_EQ(CryptoMgr::EncryptECB(std::string(15, 'a')).size(), 24u);
    EXPECT_EQ(CryptoMgr::EncryptECB(std::string(16, 'a')).size(), 44u);
    EXPECT_EQ(CryptoMgr::EncryptECB(std::string(31, 'a')).size(), 44u);
    EXPECT_EQ(CryptoMgr::Encrypt("a@b.co", "k1"), CryptoMgr::Encrypt("a@b.co", "k1"));
    EXPECT_NE(CryptoMgr::Encrypt("a@b.co", "k1"), CryptoMgr::Encrypt("a@b.co", "k2"));
    // The Encrypt overload that takes a key writes the same format as EncryptECB, so DecryptECB
    // reads it when given that key.
    EXPECT_EQ(CryptoMgr::DecryptECB(CryptoMgr::Encrypt("a@b.co", "k1"), "k1"), "a@b.co");
    EXPECT_ANY_THROW(CryptoMgr::DecryptECB("not base64!"));
}

TEST(CryptoMgr, BareCbcStepsNameTheMissingArgument) {
    CryptoMgr& crypto = CryptoMgr::Instance();
    const platform::Bytes key(32, 7), iv(16, 9);
    // Turns a call into the text of its std::invalid_argument, so that each check can name the
    // argument it expects. An exception of another type isn't caught here and fails the test.
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no throw");
    };
    // Each call leaves exactly one argument empty, so the name returned can't depend on the order
    // in which the arguments are checked.
    EXPECT_EQ(message([&] { crypto.EncryptStringToBytes("", key, iv); }), "plainText");
    EXPECT_EQ(message([&] { crypto.EncryptStringToBytes("x", {}, iv); }), "Key");
    EXPECT_EQ(message([&] { crypto.EncryptStringToBytes("x", key, {}); }), "IV");
    EXPECT_EQ(message([&] { crypto.DecryptStringFromBytes({}, key, iv); }), "cipherText");
    EXPECT_EQ(crypto.DecryptStringFromBytes(crypto.EncryptStringToBytes("x", key, iv), key, iv), "x");
}
