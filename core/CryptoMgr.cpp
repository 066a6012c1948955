// The string cipher over the platform's primitives; every failure is thrown to the caller, which decides.
#include "core/CryptoMgr.h"

#include <stdexcept>
#include <vector>

#include "core/TavrinTools.h"
#include "platform/Settings.h"

namespace {

// Reads deciphered bytes as UTF-8 the forgiving way: a leading byte-order mark is dropped and every
// ill-formed sequence becomes U+FFFD. A wrong passphrase that happens to pass the padding check then
// gives a harmless garbage text rather than bytes that later writers (JSON) would refuse.
std::string ReadUtf8(const platform::Bytes& bytes) {
    static constexpr const char* kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        i = 3;
    while (i < bytes.size()) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        int length = 0;
        std::uint8_t low = 0x80, high = 0xBF;  // Allowed range of the second byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;  // No surrogates.
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        }
        if (length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        int taken = 1;
        while (taken < length && i + taken < bytes.size()) {
            const std::uint8_t b = bytes[i + taken];
            const bool ok = taken == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
            if (!ok)
                break;
            ++taken;
        }
        if (taken == length) {
            out.append(reinterpret_cast<const char*>(&bytes[i]), static_cast<std::size_t>(length));
        } else {
            out += kReplacement;  // One replacement per maximal ill-formed prefix.
        }
        i += static_cast<std::size_t>(taken);
    }
    return out;
}

}  // namespace

std::string CryptoMgr::encryptionKey() {
    std::string key = platform::Settings::GetString("encryptionKey");
    if (key.empty())
        throw platform::CryptoError("The setting encryptionKey is missing.");
    return key;
}

CryptoMgr& CryptoMgr::Instance() {
    static CryptoMgr instance;
    return instance;
}

std::string CryptoMgr::Encrypt(std::string_view plainText) const {
    if (plainText.empty())
        return std::string(plainText);
    const platform::Bytes salt = GetRandomBytes(saltLength);
    return EncryptWithKey(plainText, salt, GetSecretKey(salt, encryptionKey()));
}

std::string CryptoMgr::EncryptWithKey(std::string_view plainText, const platform::Bytes& salt,
                                      const platform::Bytes& key) const {
    if (plainText.empty())
        return std::string(plainText);
    const platform::Bytes iv = GetRandomBytes(iVLength);
    const platform::Bytes cipher = EncryptStringToBytes(plainText, key, iv);
    return platform::crypto::Base64Encode(salt) + "]" + platform::crypto::Base64Encode(iv) + "]" +
           platform::crypto::Base64Encode(cipher);
}

std::string CryptoMgr::Decrypt(std::string_view cipherText) const {
    if (cipherText.empty())
        return std::string(cipherText);
    const std::vector<std::string_view> parts = TavrinTools::SplitKeepingEmpty(cipherText, ']');
    if (parts.size() < 3)
        throw platform::CryptoError("The cipher text has fewer than three parts.");
    const platform::Bytes salt = platform::crypto::Base64Decode(parts[0]);
    const platform::Bytes iv = platform::crypto::Base64Decode(parts[1]);
    const platform::Bytes cipher = platform::crypto::Base64Decode(parts[2]);
    if (iv.size() != static_cast<std::size_t>(iVLength)) {
        throw platform::CryptoError("The initialisation vector is not 16 bytes long.");
    }
    const platform::Bytes key = GetSecretKey(salt, encryptionKey());
    return DecryptStringFromBytes(cipher, key, iv);
}

platform::Bytes CryptoMgr::GetRandomBytes(int length) const {
    if (length <= 0)
        return {};
    platform::Bytes out;
    out.reserve(static_cast<std::size_t>(length));
    // Zero bytes are drawn again rather than mapped, so the others stay evenly spread over 1 to 255.
    while (out.size() < static_cast<std::size_t>(length)) {
        const platform::Bytes drawn = platform::crypto::RandomBytes(length);
        for (std::uint8_t b : drawn) {
            if (b != 0 && out.size() < static_cast<std::size_t>(length))
                out.push_back(b);
        }
    }
    return out;
}

platform::Bytes CryptoMgr::GetSecretKey(const platform::Bytes& salt, std::string_view key) const {
    return platform::crypto::Pbkdf2HmacSha1(platform::crypto::ToBytes(key), salt, iterationCount, 32);
}

platform::Bytes CryptoMgr::EncryptStringToBytes(std::string_view plainText, const platform::Bytes& Key,
                                                const platform::Bytes& IV) const {
    if (plainText.empty())
        throw std::invalid_argument("plainText");
    if (Key.empty())
        throw std::invalid_argument("Key");
    if (IV.empty())
        throw std::invalid_argument("IV");
    return platform::crypto::AesCbcEncrypt(Key, IV, platform::crypto::ToBytes(plainText));
}

std::string CryptoMgr::DecryptStringFromBytes(const platform::Bytes& cipherText, const platform::Bytes& Key,
                                              const platform::Bytes& IV) const {
    if (cipherText.empty())
        throw std::invalid_argument("cipherText");
    if (Key.empty())
        throw std::invalid_argument("Key");
    if (IV.empty())
        throw std::invalid_argument("IV");
    return ReadUtf8(platform::crypto::AesCbcDecrypt(Key, IV, cipherText));
}

std::string CryptoMgr::EncryptECB(std::string_view plainText) {
    if (plainText.empty())
        return std::string(plainText);
    return Encrypt(plainText, encryptionKey());
}

std::string CryptoMgr::DecryptECB(std::string_view cipherText) {
    if (cipherText.empty())
        return std::string(cipherText);
    return DecryptECB(cipherText, encryptionKey());
}

std::string CryptoMgr::Encrypt(std::string_view plainText, std::string_view key) {
    if (plainText.empty())
        return std::string(plainText);
    return platform::crypto::Base64Encode(
        platform::crypto::AesEcbEncrypt(GenerateKey(key), platform::crypto::ToBytes(plainText)));
}

std::string CryptoMgr::DecryptECB(std::string_view cipherText, std::string_view key) {
    if (cipherText.empty())
        return std::string(cipherText);
    const platform::Bytes cipher = platform::crypto::Base64Decode(cipherText);
    if (cipher.empty())
        throw platform::CryptoError("The cipher text is empty.");
    return ReadUtf8(platform::crypto::AesEcbDecrypt(GenerateKey(key), cipher));
}

platform::Bytes CryptoMgr::GenerateKey(std::string_view key) {
    return platform::crypto::Sha256(platform::crypto::ToBytes(key));
}
