// The string cipher: a randomised mode for everything kept on the device and a deterministic mode that
// turns an e-mail address into the player's stable alternative id. Holds nothing between calls but the
// keys it derived, kept in memory for the run (the passphrase is there already), and random bytes drawn
// ahead for the vectors.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Crypto.h"

class CryptoMgr {
  public:
    static constexpr int iterationCount = 200;  // PBKDF2 iterations of the randomised mode.
    static constexpr int saltLength = 32;       // Bytes of salt per cipher text.
    static constexpr int iVLength = 16;         // Bytes of initialisation vector per cipher text.

    // The passphrase both modes use: the deployment setting "encryptionKey". Throws CryptoError when the
    // setting is missing, so nothing is ever enciphered with an empty passphrase.
    static std::string encryptionKey();

    // The one instance, created on first use; the randomised mode is reached through it.
    static CryptoMgr& Instance();

    // Randomised mode: base64(salt) + "]" + base64(iv) + "]" + base64(AES-256-CBC of the UTF-8 text).
    // An empty text comes back as it is. Throws when the random source or the cipher fails.
    std::string Encrypt(std::string_view plainText) const;
    // The same with a salt and its key (GetSecretKey of the passphrase) that the caller derived once for
    // several texts written together; each text still gets a fresh initialisation vector.
    std::string EncryptWithKey(std::string_view plainText, const platform::Bytes& salt,
                               const platform::Bytes& key) const;
    // The reverse; an empty input comes back as it is. Throws on anything that is not a valid cipher text
    // (fewer than three parts, bad base64, a vector of the wrong length, a padding that does not check out).
    std::string Decrypt(std::string_view cipherText) const;
    // The same, also giving the cipher text's salt, so that the next text of the same entry can be
    // written under it without a new derivation.
    std::string Decrypt(std::string_view cipherText, platform::Bytes* salt) const;
    // Randomised mode under a salt that an earlier cipher text of the same entry used: a fresh
    // initialisation vector, the derived key from memory. An empty salt draws a new one.
    std::string EncryptWithSalt(std::string_view plainText, const platform::Bytes& salt) const;

    // Bytes from the system's cryptographic random source, none of them 0.
    platform::Bytes GetRandomBytes(int length) const;
    // PBKDF2-HMAC-SHA1 over the UTF-8 bytes of key, iterationCount iterations, 32 bytes. Each salt is
    // derived once per passphrase for the run: a preference read or written again derives nothing.
    platform::Bytes GetSecretKey(const platform::Bytes& salt, std::string_view key) const;

    // The AES-CBC steps on their own; an empty argument is refused with std::invalid_argument naming it.
    platform::Bytes EncryptStringToBytes(std::string_view plainText, const platform::Bytes& Key,
                                         const platform::Bytes& IV) const;
    std::string DecryptStringFromBytes(const platform::Bytes& cipherText, const platform::Bytes& Key,
                                       const platform::Bytes& IV) const;

    // Deterministic mode with the passphrase encryptionKey(): base64 of AES-256-ECB of the UTF-8 text.
    // Empty input comes back as it is; the deciphering direction throws on invalid input.
    static std::string EncryptECB(std::string_view plainText);
    static std::string DecryptECB(std::string_view cipherText);
    // The same for any passphrase.
    static std::string Encrypt(std::string_view plainText, std::string_view key);
    static std::string DecryptECB(std::string_view cipherText, std::string_view key);

    // SHA-256 of the UTF-8 bytes of key: the key of the deterministic mode.
    static platform::Bytes GenerateKey(std::string_view key);

    static void ResetForTest();  // A fresh launch in the same process: what the run kept is forgotten.

  private:
    CryptoMgr() = default;

    static constexpr std::size_t kMaxDerivedKeys = 4096;  // About one per stored entry; cleared past it.
    // Random bytes drawn ahead from the system's source, one call for many vectors; each byte is handed
    // out once and cleared.
    mutable std::mutex randomMutex;
    mutable std::array<std::uint8_t, 256> randomPool{};
    mutable std::size_t randomLeft = 0;
    mutable std::mutex derivedMutex;
    mutable std::string derivedFor;  // The passphrase the kept keys belong to.
    // Looked up by the salt's bytes as they stand, without a copy.
    struct SaltHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view salt) const { return std::hash<std::string_view>{}(salt); }
    };
    mutable std::unordered_map<std::string, platform::Bytes, SaltHash, std::equal_to<>> derivedBySalt;
};
