// OpenSSL 3's AES block and SHA functions behind the crypto primitives; the modes, the padding, HMAC and
// PBKDF2 are done here. libcrypto is opened on the first call rather than bound at start, so a program that
// never enciphers (the store generator solving a puzzle) does not load it, and nothing is fetched from a
// provider: a first fetch builds the provider's tables, milliseconds of a start that reads one preference.
#include "platform/Crypto.h"

#include <dlfcn.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <openssl/aes.h>
#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>

namespace platform::crypto {
namespace {

// The functions used, resolved from libcrypto once.
struct Library {
    decltype(&::ERR_get_error) ERR_get_error = nullptr;
    decltype(&::ERR_error_string_n) ERR_error_string_n = nullptr;
    decltype(&::ERR_clear_error) ERR_clear_error = nullptr;
    decltype(&::RAND_bytes) RAND_bytes = nullptr;
    // The plain SHA-1 functions (kept by OpenSSL 3 beside EVP): PBKDF2 below is built on them.
    int (*SHA1_Init)(SHA_CTX*) = nullptr;
    int (*SHA1_Update)(SHA_CTX*, const void*, std::size_t) = nullptr;
    int (*SHA1_Final)(unsigned char*, SHA_CTX*) = nullptr;
    void (*SHA1_Transform)(SHA_CTX*, const unsigned char*) = nullptr;
    int (*SHA256_Init)(SHA256_CTX*) = nullptr;
    int (*SHA256_Update)(SHA256_CTX*, const void*, std::size_t) = nullptr;
    int (*SHA256_Final)(unsigned char*, SHA256_CTX*) = nullptr;
    // The block functions of AES: with the modes and the padding done here, no algorithm is fetched from
    // a provider, whose tables a first fetch builds (a few milliseconds of every start that reads a
    // preference).
    int (*AES_set_encrypt_key)(const unsigned char*, int, AES_KEY*) = nullptr;
    int (*AES_set_decrypt_key)(const unsigned char*, int, AES_KEY*) = nullptr;
    void (*AES_encrypt)(const unsigned char*, unsigned char*, const AES_KEY*) = nullptr;
    void (*AES_decrypt)(const unsigned char*, unsigned char*, const AES_KEY*) = nullptr;
};

// The soname of OpenSSL 3, whose ABI these declarations follow.
constexpr const char* kSoname = "libcrypto.so.3";

// libcrypto is bound at open (it is linked to be), four thousand references most of them to itself: looked
// up in its own scope first, each is found at once rather than after a walk through every library of the
// program (40% of the open). A sanitizer's runtime must see libcrypto's calls to libc, and refuses that.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL;
#else
constexpr int kOpenFlags = RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND;
#endif

template <typename Function>
void Resolve(void* handle, const char* name, Function* slot, std::string* missing) {
    *slot = reinterpret_cast<Function>(::dlsym(handle, name));
    if (*slot == nullptr && missing->empty())
        *missing = name;
}

// The library, opened on first use; throws CryptoError when it cannot be (then every call throws).
const Library& Lib() {
    static Library library;
    static std::string failure;
    static std::once_flag once;
    std::call_once(once, [] {
        void* handle = ::dlopen(kSoname, kOpenFlags);
        if (handle == nullptr) {
            const char* text = ::dlerror();
            failure = std::string("libcrypto could not be opened: ") + (text != nullptr ? text : kSoname);
            return;
        }
        std::string missing;
        Resolve(handle, "ERR_get_error", &library.ERR_get_error, &missing);
        Resolve(handle, "ERR_error_string_n", &library.ERR_error_string_n, &missing);
        Resolve(handle, "ERR_clear_error", &library.ERR_clear_error, &missing);
        Resolve(handle, "RAND_bytes", &library.RAND_bytes, &missing);
        Resolve(handle, "SHA1_Init", &library.SHA1_Init, &missing);
        Resolve(handle, "SHA1_Update", &library.SHA1_Update, &missing);
        Resolve(handle, "SHA1_Final", &library.SHA1_Final, &missing);
        Resolve(handle, "SHA1_Transform", &library.SHA1_Transform, &missing);
        Resolve(handle, "SHA256_Init", &library.SHA256_Init, &missing);
        Resolve(handle, "SHA256_Update", &library.SHA256_Update, &missing);
        Resolve(handle, "SHA256_Final", &library.SHA256_Final, &missing);
        Resolve(handle, "AES_set_encrypt_key", &library.AES_set_encrypt_key, &missing);
        Resolve(handle, "AES_set_decrypt_key", &library.AES_set_decrypt_key, &missing);
        Resolve(handle, "AES_encrypt", &library.AES_encrypt, &missing);
        Resolve(handle, "AES_decrypt", &library.AES_decrypt, &missing);
        if (!missing.empty())
            failure = "libcrypto lacks " + missing;  // Left open: OpenSSL may have started threads.
    });
    if (!failure.empty())
        throw CryptoError(failure);
    return library;
}

[[noreturn]] void Throw(const std::string& what) {
    unsigned long code = Lib().ERR_get_error();
    std::string message = what;
    if (code != 0) {
        std::array<char, 256> buffer{};
        Lib().ERR_error_string_n(code, buffer.data(), buffer.size());
        message += ": ";
        message += buffer.data();
    }
    Lib().ERR_clear_error();
    throw CryptoError(message);
}

std::atomic<std::uint64_t> pbkdf2Calls{0};

// Key material is not left in memory that is given back.
void Wipe(void* data, std::size_t size) {
    ::explicit_bzero(data, size);  // Kept by the compiler, unlike a plain memset of memory about to go.
}

// The processor's AES instructions where it has them: a few instructions a block against some three hundred
// for the table code, and a key schedule of fifteen instructions. Standard AES either way, so the cipher
// texts are the same bytes.
#if defined(__x86_64__)
#define PEXLA_HARDWARE_AES 1
bool hardwareAesAllowed = true;

bool HardwareAes() {
    static const bool present = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse2");
    return present && hardwareAesAllowed;
}

// Each word of the previous round key xored with all the words before it, then with the assist word.
__attribute__((target("aes,sse2"))) __m128i ChainRoundKey(__m128i previous, __m128i assist) {
    previous = _mm_xor_si128(previous, _mm_slli_si128(previous, 4));
    previous = _mm_xor_si128(previous, _mm_slli_si128(previous, 4));
    previous = _mm_xor_si128(previous, _mm_slli_si128(previous, 4));
    return _mm_xor_si128(previous, assist);
}

template <int Round>
__attribute__((target("aes,sse2"))) __m128i NextEvenRoundKey(__m128i previous, __m128i last) {
    return ChainRoundKey(previous, _mm_shuffle_epi32(_mm_aeskeygenassist_si128(last, Round), 0xff));
}

__attribute__((target("aes,sse2"))) __m128i NextOddRoundKey(__m128i previous, __m128i last) {
    return ChainRoundKey(previous, _mm_shuffle_epi32(_mm_aeskeygenassist_si128(last, 0), 0xaa));
}

// The fifteen round keys of AES-256; for deciphering, in reverse order through InvMixColumns.
__attribute__((target("aes,sse2"))) void HardwareSchedule(const std::uint8_t* key, bool encrypt,
                                                          __m128i* rounds) {
    __m128i k[15];
    k[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    k[1] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16));
    k[2] = NextEvenRoundKey<0x01>(k[0], k[1]);
    k[3] = NextOddRoundKey(k[1], k[2]);
    k[4] = NextEvenRoundKey<0x02>(k[2], k[3]);
    k[5] = NextOddRoundKey(k[3], k[4]);
    k[6] = NextEvenRoundKey<0x04>(k[4], k[5]);
    k[7] = NextOddRoundKey(k[5], k[6]);
    k[8] = NextEvenRoundKey<0x08>(k[6], k[7]);
    k[9] = NextOddRoundKey(k[7], k[8]);
    k[10] = NextEvenRoundKey<0x10>(k[8], k[9]);
    k[11] = NextOddRoundKey(k[9], k[10]);
    k[12] = NextEvenRoundKey<0x20>(k[10], k[11]);
    k[13] = NextOddRoundKey(k[11], k[12]);
    k[14] = NextEvenRoundKey<0x40>(k[12], k[13]);
    if (encrypt) {
        for (int i = 0; i < 15; ++i)
            rounds[i] = k[i];
    } else {
        rounds[0] = k[14];
        for (int i = 1; i < 14; ++i)
            rounds[i] = _mm_aesimc_si128(k[14 - i]);
        rounds[14] = k[0];
    }
    Wipe(k, sizeof k);
}

// Every block in place; chain is the IV (CBC) or null (ECB).
__attribute__((target("aes,sse2"))) void HardwareBlocks(const std::uint8_t* key, std::uint8_t* chain,
                                                        std::uint8_t* data, std::size_t size, bool encrypt) {
    __m128i rounds[15];
    HardwareSchedule(key, encrypt, rounds);
    __m128i previous =
        chain != nullptr ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(chain)) : _mm_setzero_si128();
    for (std::size_t at = 0; at < size; at += 16) {
        __m128i* slot = reinterpret_cast<__m128i*>(data + at);
        const __m128i input = _mm_loadu_si128(slot);
        __m128i block = input;
        if (encrypt) {
            if (chain != nullptr)
                block = _mm_xor_si128(block, previous);
            block = _mm_xor_si128(block, rounds[0]);
            for (int r = 1; r < 14; ++r)
                block = _mm_aesenc_si128(block, rounds[r]);
            block = _mm_aesenclast_si128(block, rounds[14]);
            previous = block;
        } else {
            block = _mm_xor_si128(block, rounds[0]);
            for (int r = 1; r < 14; ++r)
                block = _mm_aesdec_si128(block, rounds[r]);
            block = _mm_aesdeclast_si128(block, rounds[14]);
            if (chain != nullptr)
                block = _mm_xor_si128(block, previous);
            previous = input;
        }
        _mm_storeu_si128(slot, block);
    }
    Wipe(rounds, sizeof rounds);
}
#endif

// The blocks through libcrypto's AES block functions.
void TableBlocks(const Bytes& key, std::uint8_t* chain, std::uint8_t* data, std::size_t size, bool encrypt) {
    constexpr std::size_t kBlock = 16;
    const Library& lib = Lib();
    AES_KEY schedule;
    if ((encrypt ? lib.AES_set_encrypt_key : lib.AES_set_decrypt_key)(key.data(), 256, &schedule) != 0)
        throw CryptoError("cannot initialise AES");
    std::array<unsigned char, kBlock> input{};
    for (std::size_t at = 0; at < size; at += kBlock) {
        unsigned char* block = data + at;
        if (encrypt) {
            if (chain != nullptr) {
                for (std::size_t k = 0; k < kBlock; ++k)
                    block[k] ^= chain[k];
            }
            lib.AES_encrypt(block, block, &schedule);
            if (chain != nullptr)
                std::copy_n(block, kBlock, chain);
        } else {
            std::copy_n(block, kBlock, input.begin());
            lib.AES_decrypt(block, block, &schedule);
            if (chain != nullptr) {
                for (std::size_t k = 0; k < kBlock; ++k)
                    block[k] ^= chain[k];
                std::copy_n(input.begin(), kBlock, chain);
            }
        }
    }
    Wipe(&schedule, sizeof schedule);
}

// AES-256 in CBC (with an IV) or ECB (without) and PKCS#7 padding, as EVP's AES-256-CBC and -ECB give.
Bytes RunCipher(const Bytes& key, const Bytes* iv, const Bytes& input, bool encrypt) {
    if (key.size() != 32)
        throw CryptoError("AES-256 needs a 32-byte key, got " + std::to_string(key.size()));
    if (iv != nullptr && iv->size() != 16) {
        throw CryptoError("AES-CBC needs a 16-byte IV, got " + std::to_string(iv->size()));
    }
    if (input.size() > static_cast<std::size_t>(INT32_MAX - 32))
        throw CryptoError("input too long");
    Lib();  // Without libcrypto every call fails alike, whichever AES does the blocks.
    constexpr std::size_t kBlock = 16;
    std::array<unsigned char, kBlock> chain{};
    if (iv != nullptr)
        std::copy(iv->begin(), iv->end(), chain.begin());
    Bytes output;
    if (encrypt) {
        const std::size_t pad = kBlock - input.size() % kBlock;
        output.reserve(input.size() + pad);
        output = input;
        output.insert(output.end(), pad, static_cast<std::uint8_t>(pad));
    } else {
        if (input.empty() || input.size() % kBlock != 0)
            throw CryptoError("AES decryption failed (bad padding or length)");
        output = input;
    }
    unsigned char* chainOrNull = iv != nullptr ? chain.data() : nullptr;
#ifdef PEXLA_HARDWARE_AES
    if (HardwareAes())
        HardwareBlocks(key.data(), chainOrNull, output.data(), output.size(), encrypt);
    else
#endif
        TableBlocks(key, chainOrNull, output.data(), output.size(), encrypt);
    if (!encrypt) {
        const std::size_t pad = output.back();
        bool padded = pad >= 1 && pad <= kBlock;
        for (std::size_t k = 0; padded && k < pad; ++k)
            padded = output[output.size() - 1 - k] == pad;
        if (!padded)
            throw CryptoError("AES decryption failed (bad padding or length)");
        output.resize(output.size() - pad);
    }
    return output;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

void UseHardwareAesForTest(bool use) {
#ifdef PEXLA_HARDWARE_AES
    hardwareAesAllowed = use;
#else
    (void)use;
#endif
}

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string ToString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes AesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain) {
    return RunCipher(key, &iv, plain, true);
}

Bytes AesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher) {
    return RunCipher(key, &iv, cipher, false);
}

Bytes AesEcbEncrypt(const Bytes& key, const Bytes& plain) {
    return RunCipher(key, nullptr, plain, true);
}

Bytes AesEcbDecrypt(const Bytes& key, const Bytes& cipher) {
    return RunCipher(key, nullptr, cipher, false);
}

std::uint64_t Pbkdf2Count() {
    return pbkdf2Calls.load(std::memory_order_relaxed);
}

Bytes Pbkdf2HmacSha1(const Bytes& password, const Bytes& salt, int iterations, int length) {
    pbkdf2Calls.fetch_add(1, std::memory_order_relaxed);
    if (iterations < 1)
        throw CryptoError("PBKDF2 needs at least one iteration");
    if (length < 1)
        throw CryptoError("PBKDF2 needs a positive key length");
    // PBKDF2 (RFC 8018) with HMAC-SHA1 (RFC 2104) on the plain SHA-1 functions: the hash states after the
    // inner and outer pads are made once and copied for each of the iterations. Through EVP every HMAC
    // went through the provider's dispatch and context copies, which cost ten times the hashing (a
    // preference entry's first read or write is one derivation).
    const Library& lib = Lib();
    constexpr std::size_t kBlock = 64, kDigest = SHA_DIGEST_LENGTH;
    std::array<unsigned char, kBlock> key{};
    if (password.size() > kBlock) {
        SHA_CTX hashed;
        if (lib.SHA1_Init(&hashed) != 1 || lib.SHA1_Update(&hashed, password.data(), password.size()) != 1 ||
            lib.SHA1_Final(key.data(), &hashed) != 1)
            Throw("PBKDF2 failed");
    } else if (!password.empty()) {
        std::copy(password.begin(), password.end(), key.begin());
    }
    std::array<unsigned char, kBlock> pad{};
    SHA_CTX inner, outer;
    for (std::size_t i = 0; i < kBlock; ++i)
        pad[i] = static_cast<unsigned char>(key[i] ^ 0x36);
    bool ok = lib.SHA1_Init(&inner) == 1 && lib.SHA1_Update(&inner, pad.data(), kBlock) == 1;
    for (std::size_t i = 0; i < kBlock; ++i)
        pad[i] = static_cast<unsigned char>(key[i] ^ 0x5c);
    ok = ok && lib.SHA1_Init(&outer) == 1 && lib.SHA1_Update(&outer, pad.data(), kBlock) == 1;
    // HMAC of the two parts of a message (the second may be empty).
    const auto hmac = [&](const unsigned char* a, std::size_t aSize, const unsigned char* b,
                          std::size_t bSize, unsigned char* digest) {
        SHA_CTX ctx = inner;
        ok = ok && lib.SHA1_Update(&ctx, a, aSize) == 1 &&
             (bSize == 0 || lib.SHA1_Update(&ctx, b, bSize) == 1) && lib.SHA1_Final(digest, &ctx) == 1;
        ctx = outer;
        ok = ok && lib.SHA1_Update(&ctx, digest, kDigest) == 1 && lib.SHA1_Final(digest, &ctx) == 1;
    };
    Bytes out(static_cast<std::size_t>(length));
    static const unsigned char kEmpty = 0;
    for (std::size_t done = 0, block = 1; done < out.size(); ++block) {
        const std::array<unsigned char, 4> index = {
            static_cast<unsigned char>(block >> 24), static_cast<unsigned char>(block >> 16),
            static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        std::array<unsigned char, kDigest> u{}, t{};
        hmac(salt.empty() ? &kEmpty : salt.data(), salt.size(), index.data(), index.size(), u.data());
        t = u;
        // Each further HMAC hashes one digest after a pad's state: one block, padded here once, so each
        // of the two hashes is one compression (Update and Final copied and wiped their buffers each time).
        std::array<unsigned char, kBlock> message{};
        message[kDigest] = 0x80;
        constexpr std::uint32_t kBits = (kBlock + kDigest) * 8;
        message[kBlock - 2] = static_cast<unsigned char>(kBits >> 8);
        message[kBlock - 1] = static_cast<unsigned char>(kBits & 0xff);
        const auto digestOf = [&](const SHA_CTX& ctx) {
            const std::array<SHA_LONG, 5> words = {ctx.h0, ctx.h1, ctx.h2, ctx.h3, ctx.h4};
            for (std::size_t w = 0; w < words.size(); ++w) {
                for (std::size_t b = 0; b < 4; ++b)
                    message[w * 4 + b] = static_cast<unsigned char>(words[w] >> (24 - 8 * b));
            }
        };
        std::copy(u.begin(), u.end(), message.begin());
        for (int i = 1; i < iterations; ++i) {
            SHA_CTX ctx = inner;
            lib.SHA1_Transform(&ctx, message.data());
            digestOf(ctx);
            ctx = outer;
            lib.SHA1_Transform(&ctx, message.data());
            digestOf(ctx);
            for (std::size_t j = 0; j < kDigest; ++j)
                t[j] ^= message[j];
        }
        Wipe(message.data(), message.size());
        const std::size_t take = std::min(kDigest, out.size() - done);
        std::copy_n(t.begin(), take, out.begin() + static_cast<std::ptrdiff_t>(done));
        done += take;
    }
    Wipe(key.data(), key.size());
    Wipe(pad.data(), pad.size());
    Wipe(&inner, sizeof inner);
    Wipe(&outer, sizeof outer);
    if (!ok)
        Throw("PBKDF2 failed");
    return out;
}

Bytes Sha256(const Bytes& data) {
    Bytes out(32);
    const Library& lib = Lib();
    SHA256_CTX ctx;
    if (lib.SHA256_Init(&ctx) != 1 || lib.SHA256_Update(&ctx, data.data(), data.size()) != 1 ||
        lib.SHA256_Final(out.data(), &ctx) != 1) {
        throw CryptoError("SHA-256 failed");
    }
    return out;
}

Bytes RandomBytes(int length) {
    if (length < 0)
        throw CryptoError("negative random length");
    Bytes out(static_cast<std::size_t>(length));
    // The kernel's generator first: OpenSSL's own costs a start-up a few milliseconds to seed and set up,
    // for the few salts and IVs a run draws. RAND_bytes stays for a kernel that cannot answer.
    std::size_t filled = 0;
    while (filled < out.size()) {
        const ssize_t got = ::getrandom(out.data() + filled, out.size() - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled < out.size() && Lib().RAND_bytes(out.data(), length) != 1)
        Throw("random source failed");
    return out;
}

std::string Base64Encode(const Bytes& data) {
    std::string out;
    AppendBase64(out, data);
    return out;
}

void AppendBase64(std::string& out, const Bytes& data) {
    const std::size_t start = out.size();
    out.resize(start + (data.size() + 2) / 3 * 4, '=');
    char* at = out.data() + start;
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        at[0] = kAlphabet[(n >> 18) & 63];
        at[1] = kAlphabet[(n >> 12) & 63];
        at[2] = kAlphabet[(n >> 6) & 63];
        at[3] = kAlphabet[n & 63];
        at += 4;
    }
    const std::size_t rest = data.size() - i;
    if (rest != 0) {
        const std::uint32_t n = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
        at[0] = kAlphabet[(n >> 18) & 63];
        at[1] = kAlphabet[(n >> 12) & 63];
        if (rest == 2)
            at[2] = kAlphabet[(n >> 6) & 63];  // The rest stays "=".
    }
}

Bytes Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        throw CryptoError("base64: length is not a multiple of 4");
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        std::size_t padHere = last ? padding : 0;
        int s[4] = {0, 0, 0, 0};
        for (std::size_t j = 0; j < 4 - padHere; ++j) {
            s[j] = SextetOf(text[i + j]);
            if (s[j] < 0)
                throw CryptoError("base64: invalid character at " + std::to_string(i + j));
        }
        std::uint32_t n = (s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3];
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        if (padHere < 2)
            out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (padHere < 1)
            out.push_back(static_cast<std::uint8_t>(n));
        // The bits beyond the last whole byte must be zero, or two texts would decode to the same bytes.
        if ((padHere == 2 && (s[1] & 0x0F) != 0) || (padHere == 1 && (s[2] & 0x03) != 0)) {
            throw CryptoError("base64: non-canonical trailing bits");
        }
    }
    return out;
}

}  // namespace platform::crypto
