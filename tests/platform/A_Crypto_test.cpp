// Crypto primitives against published known-answer vectors, and the strictness of base64.
#include <gtest/gtest.h>

#include <string>

#include "platform/Crypto.h"

namespace {

using platform::Bytes;
using platform::CryptoError;
namespace crypto = platform::crypto;

// Reads two digits per byte, so "2b7e" gives 0x2b and 0x7e. An odd last digit is dropped without
// an error, so the constants below need an even number of digits.
Bytes Hex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// Writes the high four bits first and in lower case, the form of the expected constants; they are
// compared as text, so upper case would not match.
std::string ToHex(const Bytes& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// NIST SP 800-38A, F.1.5 / F.2.5 (AES-256).
const Bytes kNistKey = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes kNistIv = Hex("000102030405060708090a0b0c0d0e0f");
// Four blocks of 16 bytes. A text of several blocks is needed to see that CBC chains each block to
// the one before it.
const Bytes kNistPlain =
    Hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
        "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const std::string kNistCbc =
    "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
    "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b";
const std::string kNistEcb =
    "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
    "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7";

TEST(A_Crypto, AesCbcMatchesNistAndAddsOnePaddingBlock) {
    Bytes cipher = crypto::AesCbcEncrypt(kNistKey, kNistIv, kNistPlain);
    ASSERT_EQ(cipher.size(), 80u);  // 64 bytes of text are a whole number of blocks: one more of padding.
    // The padding block comes last, so the first 64 bytes can be held against the published text,
    // which has none.
    EXPECT_EQ(ToHex(Bytes(cipher.begin(), cipher.begin() + 64)), kNistCbc);
    EXPECT_EQ(crypto::AesCbcDecrypt(kNistKey, kNistIv, cipher), kNistPlain);
    // The bare NIST cipher text has no PKCS#7 padding: its last block does not check out.
    EXPECT_THROW(crypto::AesCbcDecrypt(kNistKey, kNistIv, Hex(kNistCbc)), CryptoError);
}

TEST(A_Crypto, AesEcbMatchesNistAndIsDeterministic) {
    Bytes cipher = crypto::AesEcbEncrypt(kNistKey, kNistPlain);
    ASSERT_EQ(cipher.size(), 80u);
    EXPECT_EQ(ToHex(Bytes(cipher.begin(), cipher.begin() + 64)), kNistEcb);
    // ECB takes no initialisation vector, so the same key and text must give the same bytes on
    // each call.
    EXPECT_EQ(crypto::AesEcbEncrypt(kNistKey, kNistPlain), cipher);
    EXPECT_EQ(crypto::AesEcbDecrypt(kNistKey, cipher), kNistPlain);
}

// The processor's AES instructions and libcrypto's AES functions give the same bytes, for every length of
// text, both modes and both directions, and each reads the other's cipher texts.
TEST(A_Crypto, HardwareAndLibraryAesGiveTheSameBytes) {
    // The choice of implementation outlives the call that sets it. The destructor puts the
    // hardware back even when the test leaves early through an exception, so later tests do not
    // run with the library by accident.
    struct Restore {
        ~Restore() { crypto::UseHardwareAesForTest(true); }
    } restore;
    // A fixed seed gives the same keys and texts in each run, so a length that fails can be
    // reproduced.
    std::uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after very few
        // steps.
        return static_cast<std::uint8_t>(state >> 24);
    };
    // Lengths 0 to 69 take in the empty text, the exact multiples 16, 32, 48 and 64, and the
    // partial blocks around them, up to five blocks of cipher text.
    for (std::size_t length = 0; length < 70; ++length) {
        Bytes key(32), iv(16), plain(length);
        for (auto* bytes : {&key, &iv, &plain})
            for (std::uint8_t& b : *bytes)
                b = next();
        crypto::UseHardwareAesForTest(true);
        const Bytes cbc = crypto::AesCbcEncrypt(key, iv, plain);
        const Bytes ecb = crypto::AesEcbEncrypt(key, plain);
        // From here the library has to produce the bytes made above and also decrypt them;
        // afterwards the switch goes back and the same cipher texts are decrypted the other way.
        crypto::UseHardwareAesForTest(false);
        EXPECT_EQ(crypto::AesCbcEncrypt(key, iv, plain), cbc) << length;
        EXPECT_EQ(crypto::AesEcbEncrypt(key, plain), ecb) << length;
        EXPECT_EQ(crypto::AesCbcDecrypt(key, iv, cbc), plain) << length;
        EXPECT_EQ(crypto::AesEcbDecrypt(key, ecb), plain) << length;
        crypto::UseHardwareAesForTest(true);
        EXPECT_EQ(crypto::AesCbcDecrypt(key, iv, cbc), plain) << length;
        EXPECT_EQ(crypto::AesEcbDecrypt(key, ecb), plain) << length;
    }
    // Agreement alone would not show a mistake shared by both, so each is also held against the
    // published vector.
    for (bool hardware : {true, false}) {
        crypto::UseHardwareAesForTest(hardware);
        Bytes cipher = crypto::AesCbcEncrypt(kNistKey, kNistIv, kNistPlain);
        EXPECT_EQ(ToHex(Bytes(cipher.begin(), cipher.begin() + 64)), kNistCbc) << hardware;
        // Changing one bit of the last cipher block scrambles that whole block when it is
        // decrypted. Key and text are fixed, so the result is the same in each run.
        cipher.back() ^= 1;  // The padding no longer checks out.
        EXPECT_THROW(crypto::AesCbcDecrypt(kNistKey, kNistIv, cipher), CryptoError) << hardware;
    }
}

// PKCS#7 adds 1 to 16 bytes and never none: 15 bytes fill up to 16, 16 grow to 32, and 81 take 15
// more to reach 96.
TEST(A_Crypto, PaddingFollowsTheByteCount) {
    EXPECT_EQ(crypto::AesCbcEncrypt(kNistKey, kNistIv, {}).size(), 16u);
    EXPECT_EQ(crypto::AesCbcEncrypt(kNistKey, kNistIv, Bytes(15, 'a')).size(), 16u);
    EXPECT_EQ(crypto::AesCbcEncrypt(kNistKey, kNistIv, Bytes(16, 'a')).size(), 32u);
    EXPECT_EQ(crypto::AesEcbEncrypt(kNistKey, Bytes(81, 'a')).size(), 96u);
    // Padding counts bytes, not characters: these 8 characters are 12 bytes in UTF-8, so 4 bytes
    // of padding are added.
    std::string text = "Café ☕ ñ";
    Bytes round = crypto::AesCbcDecrypt(kNistKey, kNistIv,
                                        crypto::AesCbcEncrypt(kNistKey, kNistIv, crypto::ToBytes(text)));
    EXPECT_EQ(crypto::ToString(round), text);
}

TEST(A_Crypto, BadKeysLengthsAndCipherTextsThrow) {
    // A key of 16 bytes would suit AES-128, but only AES-256 with its 32 bytes is accepted; the
    // vector must be 16 bytes.
    EXPECT_THROW(crypto::AesCbcEncrypt(Bytes(16), kNistIv, kNistPlain), CryptoError);
    EXPECT_THROW(crypto::AesCbcEncrypt(kNistKey, Bytes(8), kNistPlain), CryptoError);
    EXPECT_THROW(crypto::AesEcbDecrypt(kNistKey, Bytes(15)), CryptoError);  // Not a whole block.
    // Even an empty text encrypts to one block of padding, so an empty cipher text cannot be
    // genuine and is refused.
    EXPECT_THROW(crypto::AesEcbDecrypt(kNistKey, {}), CryptoError);
    Bytes cipher = crypto::AesCbcEncrypt(kNistKey, kNistIv, crypto::ToBytes("secret text"));
    Bytes otherKey = kNistKey;
    otherKey[0] ^= 1;
    // A wrong key gives a padding failure nearly always; garbage is the rare alternative.
    try {
        Bytes garbage = crypto::AesCbcDecrypt(otherKey, kNistIv, cipher);
        // Either outcome passes, an exception or other bytes; only getting the original text back
        // would fail.
        EXPECT_NE(crypto::ToString(garbage), "secret text");
    } catch (const CryptoError&) {
    }
}

TEST(A_Crypto, Pbkdf2HmacSha1MatchesRfc6070) {
    struct Case {
        std::string password;
        std::string salt;
        int iterations;
        int length;
        std::string expected;
    };
    // SHA-1 gives 20 bytes a block, so 25 bytes need a second block cut short and 16 cut the
    // first. The last case states its lengths, 9 and 5, because a plain literal would end at the
    // zero byte and leave "pass" and "sa".
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToHex(crypto::Pbkdf2HmacSha1(crypto::ToBytes(c.password), crypto::ToBytes(c.salt),
                                               c.iterations, c.length)),
                  c.expected)
            << c.password << " / " << c.iterations;
    }
    // At least one iteration is required; zero throws instead of returning a key.
    EXPECT_THROW(crypto::Pbkdf2HmacSha1(crypto::ToBytes("p"), crypto::ToBytes("s"), 0, 32), CryptoError);
}

TEST(A_Crypto, Sha256OfAbcAndOfNothing) {
    EXPECT_EQ(ToHex(crypto::Sha256(crypto::ToBytes("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ToHex(crypto::Sha256({})), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(A_Crypto, RandomBytesHaveTheLengthAndDiffer) {
    EXPECT_TRUE(crypto::RandomBytes(0).empty());
    Bytes a = crypto::RandomBytes(32);
    Bytes b = crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes have a chance of 1 in 2^256, so equality means the
    // generator repeats itself.
    EXPECT_NE(a, b);
    // The length is signed, so a negative one has to be refused before it can turn into a huge
    // size.
    EXPECT_THROW(crypto::RandomBytes(-1), CryptoError);
}

TEST(A_Crypto, Base64RoundTripsTheRfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(crypto::Base64Encode(crypto::ToBytes(plain)), encoded);
        EXPECT_EQ(crypto::ToString(crypto::Base64Decode(encoded)), plain);
    }
    // All byte values in order reach both special characters: the group starting at 249 begins
    // with +, the one starting at 252 with /. As 256 is 85 groups of three and one byte over, the
    // text also ends in padding.
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::string text = crypto::Base64Encode(all);
    // The decoder rejects line breaks and the URL-safe characters, so the encoder must not produce
    // them.
    EXPECT_EQ(text.find_first_of("\r\n-_"), std::string::npos);
    EXPECT_EQ(crypto::Base64Decode(text), all);
}

// Each byte string has exactly one accepted text. "Zg==" and "Zh==" differ only in bits that
// decoding would throw away, so a lenient decoder would read both as "f"; likewise "Zm8=" and
// "Zm9=" as "fo".
TEST(A_Crypto, Base64RejectsEveryMalformedText) {
    const char* bad[] = {
        "Zg=",            // Length not a multiple of four.
        "Zg",             // Padding missing.
        "Z===",           // Three padding characters.
        "====",           // Padding only.
        "Zm9v\n",         // Line break.
        "Zm 9v",          // Blank.
        "Zm9-",           // URL-safe alphabet.
        "Zm9_",           // URL-safe alphabet.
        "Zg==Zg==",       // Padding before the end.
        "Zm=v",           // Padding inside a quad.
        "Zm9vYg=a",       // Character after padding.
        "Zh==",           // Non-canonical: trailing bits set.
        "Zm9=",           // Non-canonical: trailing bits set.
        "Zm9v\xC3\xA9=",  // Byte outside the alphabet.
    };
    for (const char* text : bad)
        EXPECT_THROW(crypto::Base64Decode(text), CryptoError) << text;
}

}  // namespace
