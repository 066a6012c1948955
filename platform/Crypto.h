// Cryptographic primitives over OpenSSL 3: AES-256 (CBC, ECB) with PKCS#7, PBKDF2-HMAC-SHA1, SHA-256,
// random bytes and strict standard base64. Stateless; every failure throws CryptoError.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

class CryptoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace crypto {

Bytes ToBytes(std::string_view text);  // The text's bytes as they stand (UTF-8 in, UTF-8 out).
std::string ToString(const Bytes& bytes);

// key: 32 bytes, iv: 16 bytes. Decryption throws on a padding that does not check out.
Bytes AesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain);
Bytes AesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher);
Bytes AesEcbEncrypt(const Bytes& key, const Bytes& plain);
Bytes AesEcbDecrypt(const Bytes& key, const Bytes& cipher);

Bytes Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations, int length);
Bytes Sha256(const Bytes& data);
std::uint64_t Pbkdf2Count();    // Derivations made so far in this process; for the benchmarks.
Bytes RandomBytes(int length);  // From the system's cryptographic random source.

// The processor's AES instructions are used where present; false makes every call use libcrypto's AES
// functions instead (the two give the same bytes; a test compares them).
void UseHardwareAesForTest(bool use);

std::string Base64Encode(const Bytes& data);             // Standard alphabet, "=" padding, no line breaks.
void AppendBase64(std::string& out, const Bytes& data);  // The same, added to the end of out.
Bytes Base64Decode(std::string_view text);               // Strict: throws on any character or padding fault.

}  // namespace crypto
}  // namespace platform
