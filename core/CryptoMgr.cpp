// The string cipher over the platform's primitives; every failure is thrown to the caller, which decides.
#include "core/CryptoMgr.h"

#include <memory>

#include <stdexcept>
#include <vector>

#include "core/RunState.h"
#include "core/TavrinTools.h"
#include "platform/Settings.h"
#include "platform/Utf8.h"

namespace {

// Reads deciphered bytes as UTF-8 the forgiving way: a leading byte-order mark is dropped and every
// ill-formed sequence becomes U+FFFD. A wrong passphrase that happens to pass the padding check then
// gives a harmless garbage text rather than bytes that later writers (JSON) would refuse.
std::string ReadUtf8(const platform::Bytes& bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // The mark is well-formed UTF-8 itself, so replacing ill-formed sequences would not take it
    // out; it has to be cut off first.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return platform::Utf8::Sanitize(text);
}

}  // namespace

std::string CryptoMgr::encryptionKey() {
    // Read again only when the settings changed: every cipher text needs it.
    struct Known {
        std::mutex mutex;
        // Tells a first call apart from a cached read, since generation 0 could also be a real
        // value of the settings counter.
        bool read = false;
        std::uint64_t generation = 0;
        std::string key;
    };
    static Known known;
    // Taken before the setting is read: if the settings change in between, the key is stored under
    // the older number and the next call reads it again. The other order could keep an outdated
    // key.
    const std::uint64_t generation = platform::Settings::Generation();
    std::string key;
    {
        std::lock_guard<std::mutex> lock(known.mutex);
        if (!known.read || known.generation != generation) {
            static const std::string kSetting = "encryptionKey";
            known.key = platform::Settings::GetString(kSetting);
            known.generation = generation;
            known.read = true;
        }
        // Copied while the lock is held, because another thread may be replacing known.key after a
        // settings change.
        key = known.key;
    }
    // An empty value is cached like any other, so a missing setting throws here on each call until
    // the settings generation moves on.
    if (key.empty())
        throw platform::CryptoError("The setting encryptionKey is missing.");
    return key;
}

namespace {

std::unique_ptr<CryptoMgr>& CryptoMgrSlot() {
    static std::unique_ptr<CryptoMgr> slot;
    return slot;
}

}  // namespace

CryptoMgr& CryptoMgr::Instance() {
    std::unique_ptr<CryptoMgr>& slot = CryptoMgrSlot();
    if (!slot)
        slot.reset(new CryptoMgr());
    return *slot;
}

// Destroys the instance with its derived keys and its random pool, so a reference obtained from
// Instance() earlier must not be used afterwards. The passphrase cached in encryptionKey() stays
// and follows the settings generation.
void CryptoMgr::ResetForTest() {
    CryptoMgrSlot().reset();
}

std::string CryptoMgr::Encrypt(std::string_view plainText) const {
    if (plainText.empty())
        return std::string(plainText);
    // A new salt has no key in memory yet, so each call pays for a full derivation. Callers that
    // write many texts avoid that with EncryptWithKey or EncryptWithSalt.
    const platform::Bytes salt = GetRandomBytes(saltLength);
    return EncryptWithKey(plainText, salt, GetSecretKey(salt, encryptionKey()));
}

// The key must be the one derived from this very salt and the current passphrase. Nothing checks
// it here, and Decrypt derives its key from the salt in the text, so a mismatched pair gives a
// text that cannot be read back.
std::string CryptoMgr::EncryptWithKey(std::string_view plainText, const platform::Bytes& salt,
                                      const platform::Bytes& key) const {
    if (plainText.empty())
        return std::string(plainText);
    const platform::Bytes iv = GetRandomBytes(iVLength);
    const platform::Bytes cipher = EncryptStringToBytes(plainText, key, iv);
    std::string text;
    // Base64 turns each started group of 3 bytes into 4 characters. A salt of 32 bytes takes 44,
    // the vector of 16 takes 24 and a cipher of 16 takes 24; with the two separators that is 94.
    text.reserve((salt.size() + 2) / 3 * 4 + (iv.size() + 2) / 3 * 4 + (cipher.size() + 2) / 3 * 4 + 2);
    platform::crypto::AppendBase64(text, salt);
    // The bracket is not in the base64 alphabet, so Decrypt can split at it without any escaping.
    text += ']';
    platform::crypto::AppendBase64(text, iv);
    text += ']';
    platform::crypto::AppendBase64(text, cipher);
    return text;
}

std::string CryptoMgr::EncryptWithSalt(std::string_view plainText, const platform::Bytes& salt) const {
    if (salt.empty())
        return Encrypt(plainText);
    if (plainText.empty())
        return std::string(plainText);
    return EncryptWithKey(plainText, salt, GetSecretKey(salt, encryptionKey()));
}

std::string CryptoMgr::Decrypt(std::string_view cipherText) const {
    return Decrypt(cipherText, nullptr);
}

std::string CryptoMgr::Decrypt(std::string_view cipherText, platform::Bytes* saltOut) const {
    // An empty text has no salt to give, so saltOut keeps whatever the caller had in it.
    if (cipherText.empty())
        return std::string(cipherText);
    const std::vector<std::string_view> parts = TavrinTools::SplitKeepingEmpty(cipherText, ']');
    // Parts after the third are ignored rather than refused.
    if (parts.size() < 3)
        throw platform::CryptoError("The cipher text has fewer than three parts.");
    const platform::Bytes salt = platform::crypto::Base64Decode(parts[0]);
    const platform::Bytes iv = platform::crypto::Base64Decode(parts[1]);
    const platform::Bytes cipher = platform::crypto::Base64Decode(parts[2]);
    // Checked before the key is derived, so a malformed text does not cost the PBKDF2 rounds.
    if (iv.size() != static_cast<std::size_t>(iVLength)) {
        throw platform::CryptoError("The initialisation vector is not 16 bytes long.");
    }
    const platform::Bytes key = GetSecretKey(salt, encryptionKey());
    std::string text = DecryptStringFromBytes(cipher, key, iv);
    // Written after the deciphering succeeded; when anything above throws, the caller's salt is
    // unchanged.
    if (saltOut != nullptr)
        *saltOut = salt;
    return text;
}

platform::Bytes CryptoMgr::GetRandomBytes(int length) const {
    if (length <= 0)
        return {};
    platform::Bytes out;
    out.reserve(static_cast<std::size_t>(length));
    // Held for the whole loop, so two threads cannot be handed the same pool bytes.
    std::lock_guard<std::mutex> lock(randomMutex);
    // Zero bytes are drawn again rather than mapped, so the others stay evenly spread over 1 to 255.
    while (out.size() < static_cast<std::size_t>(length)) {
        if (randomLeft == 0) {
            // If the source throws, randomLeft is still 0 and the next call draws again instead of
            // using a half-filled pool.
            const platform::Bytes drawn = platform::crypto::RandomBytes(static_cast<int>(randomPool.size()));
            std::copy(drawn.begin(), drawn.end(), randomPool.begin());
            randomLeft = randomPool.size();
        }
        // The pool is consumed from the front: with 256 left this is index 0, with 1 left it is
        // index 255. The count drops for a rejected zero too, so each byte is looked at once.
        std::uint8_t& b = randomPool[randomPool.size() - randomLeft--];
        if (b != 0)
            out.push_back(b);
        b = 0;
    }
    return out;
}

platform::Bytes CryptoMgr::GetSecretKey(const platform::Bytes& salt, std::string_view key) const {
    const std::string_view saltKey(reinterpret_cast<const char*>(salt.data()), salt.size());
    {
        std::lock_guard<std::mutex> lock(derivedMutex);
        // The map is keyed by salt alone, so keys derived from another passphrase must go before
        // the lookup, or they would be returned for this one.
        if (derivedFor != key) {
            derivedBySalt.clear();
            derivedFor = std::string(key);
        }
        if (const auto it = derivedBySalt.find(saltKey); it != derivedBySalt.end())
            return it->second;
    }
    // Derived outside the lock, so a slow derivation does not hold up threads whose key is already
    // known. Two threads may derive the same new salt at once; both get equal keys and emplace
    // keeps the first.
    platform::Bytes derived =
        platform::crypto::Pbkdf2HmacSha1(platform::crypto::ToBytes(key), salt, iterationCount, 32);
    std::lock_guard<std::mutex> lock(derivedMutex);
    // Another thread may have switched the passphrase during the derivation. The key is then still
    // right for this caller but must not be stored among those of the other passphrase.
    if (derivedFor == key) {
        if (derivedBySalt.size() >= kMaxDerivedKeys)
            derivedBySalt.clear();
        derivedBySalt.emplace(std::string(saltKey), derived);
    }
    return derived;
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
    // Decrypt's split counts an empty third part as a part, so its size check does not catch a
    // text without cipher bytes.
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
    // The overload with a passphrase is the deterministic one; the member with one argument draws
    // a salt and would give a different id each time.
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
    // Without salt or vector, equal text and passphrase give equal output, which the stable id
    // depends on. Changing the key derivation or the mode would change every id.
    return platform::crypto::Base64Encode(
        platform::crypto::AesEcbEncrypt(GenerateKey(key), platform::crypto::ToBytes(plainText)));
}

std::string CryptoMgr::DecryptECB(std::string_view cipherText, std::string_view key) {
    if (cipherText.empty())
        return std::string(cipherText);
    const platform::Bytes cipher = platform::crypto::Base64Decode(cipherText);
    // Enciphering a non-empty text yields at least one block of 16 bytes, so an empty result here
    // cannot come from Encrypt.
    if (cipher.empty())
        throw platform::CryptoError("The cipher text is empty.");
    return ReadUtf8(platform::crypto::AesEcbDecrypt(GenerateKey(key), cipher));
}

platform::Bytes CryptoMgr::GenerateKey(std::string_view key) {
    // The digest is 32 bytes whatever the passphrase's length, which is the key size AES-256
    // needs.
    return platform::crypto::Sha256(platform::crypto::ToBytes(key));
}

namespace {
// The constant exists for the call's side effect: the reset is registered while the program's
// statics are initialised.
const bool kRunStateRegistered = RunState::Register(&CryptoMgr::ResetForTest);
}  // namespace
