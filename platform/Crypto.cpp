// OpenSSL 3 EVP behind the crypto primitives. libcrypto is opened on the first call rather than bound at
// start, so a program that never enciphers (the store generator solving a puzzle) does not load it. The
// cipher and digest implementations are fetched once and kept for the process (a fetch looks the algorithm
// up in the provider tables, the costly part of a first call); the contexts live for one call.
#include "platform/Crypto.h"

#include <dlfcn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>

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
    decltype(&::EVP_CIPHER_fetch) EVP_CIPHER_fetch = nullptr;
    decltype(&::EVP_MD_fetch) EVP_MD_fetch = nullptr;
    decltype(&::EVP_CIPHER_CTX_new) EVP_CIPHER_CTX_new = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) EVP_CIPHER_CTX_free = nullptr;
    decltype(&::EVP_CIPHER_CTX_set_padding) EVP_CIPHER_CTX_set_padding = nullptr;
    decltype(&::EVP_CipherInit_ex2) EVP_CipherInit_ex2 = nullptr;
    decltype(&::EVP_CipherUpdate) EVP_CipherUpdate = nullptr;
    decltype(&::EVP_CipherFinal_ex) EVP_CipherFinal_ex = nullptr;
    decltype(&::EVP_Digest) EVP_Digest = nullptr;
    decltype(&::RAND_bytes) RAND_bytes = nullptr;
    // The plain SHA-1 functions (kept by OpenSSL 3 beside EVP): PBKDF2 below is built on them.
    int (*SHA1_Init)(SHA_CTX*) = nullptr;
    int (*SHA1_Update)(SHA_CTX*, const void*, std::size_t) = nullptr;
    int (*SHA1_Final)(unsigned char*, SHA_CTX*) = nullptr;
};

// The soname of OpenSSL 3, whose ABI these declarations follow.
constexpr const char* kSoname = "libcrypto.so.3";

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
        void* handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* text = ::dlerror();
            failure = std::string("libcrypto could not be opened: ") + (text != nullptr ? text : kSoname);
            return;
        }
        std::string missing;
        Resolve(handle, "ERR_get_error", &library.ERR_get_error, &missing);
        Resolve(handle, "ERR_error_string_n", &library.ERR_error_string_n, &missing);
        Resolve(handle, "ERR_clear_error", &library.ERR_clear_error, &missing);
        Resolve(handle, "EVP_CIPHER_fetch", &library.EVP_CIPHER_fetch, &missing);
        Resolve(handle, "EVP_MD_fetch", &library.EVP_MD_fetch, &missing);
        Resolve(handle, "EVP_CIPHER_CTX_new", &library.EVP_CIPHER_CTX_new, &missing);
        Resolve(handle, "EVP_CIPHER_CTX_free", &library.EVP_CIPHER_CTX_free, &missing);
        Resolve(handle, "EVP_CIPHER_CTX_set_padding", &library.EVP_CIPHER_CTX_set_padding, &missing);
        Resolve(handle, "EVP_CipherInit_ex2", &library.EVP_CipherInit_ex2, &missing);
        Resolve(handle, "EVP_CipherUpdate", &library.EVP_CipherUpdate, &missing);
        Resolve(handle, "EVP_CipherFinal_ex", &library.EVP_CipherFinal_ex, &missing);
        Resolve(handle, "EVP_Digest", &library.EVP_Digest, &missing);
        Resolve(handle, "RAND_bytes", &library.RAND_bytes, &missing);
        Resolve(handle, "SHA1_Init", &library.SHA1_Init, &missing);
        Resolve(handle, "SHA1_Update", &library.SHA1_Update, &missing);
        Resolve(handle, "SHA1_Final", &library.SHA1_Final, &missing);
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

// An explicitly fetched algorithm, fetched on first use (thread-safe) and never freed: it is shared by
// every later call, and freeing it at exit would race OpenSSL's own clean-up.
template <class T>
const T* Fetched(T* (*fetch)(OSSL_LIB_CTX*, const char*, const char*), const char* name) {
    T* fetched = fetch(nullptr, name, nullptr);
    if (fetched == nullptr)
        Throw(std::string("OpenSSL has no ") + name);
    return fetched;
}

const EVP_CIPHER* Aes256Cbc() {
    static const EVP_CIPHER* const cipher = Fetched(Lib().EVP_CIPHER_fetch, "AES-256-CBC");
    return cipher;
}
const EVP_CIPHER* Aes256Ecb() {
    static const EVP_CIPHER* const cipher = Fetched(Lib().EVP_CIPHER_fetch, "AES-256-ECB");
    return cipher;
}
const EVP_MD* Sha256Digest() {
    static const EVP_MD* const md = Fetched(Lib().EVP_MD_fetch, "SHA256");
    return md;
}

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { Lib().EVP_CIPHER_CTX_free(ctx); }
};

Bytes RunCipher(const EVP_CIPHER* cipher, const Bytes& key, const Bytes* iv, const Bytes& input,
                bool encrypt) {
    if (key.size() != 32)
        throw CryptoError("AES-256 needs a 32-byte key, got " + std::to_string(key.size()));
    if (iv != nullptr && iv->size() != 16) {
        throw CryptoError("AES-CBC needs a 16-byte IV, got " + std::to_string(iv->size()));
    }
    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(Lib().EVP_CIPHER_CTX_new());
    if (!ctx)
        Throw("cannot create cipher context");
    if (Lib().EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv != nullptr ? iv->data() : nullptr,
                                 encrypt ? 1 : 0, nullptr) != 1) {
        Throw("cannot initialise AES");
    }
    Lib().EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    if (input.size() > static_cast<std::size_t>(INT32_MAX - 32))
        throw CryptoError("input too long");
    Bytes output(input.size() + 16);
    int written = 0;
    if (Lib().EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(),
                               static_cast<int>(input.size())) != 1) {
        Throw(encrypt ? "AES encryption failed" : "AES decryption failed");
    }
    int finalWritten = 0;
    if (Lib().EVP_CipherFinal_ex(ctx.get(), output.data() + written, &finalWritten) != 1) {
        Throw(encrypt ? "AES encryption failed" : "AES decryption failed (bad padding or length)");
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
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

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string ToString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

Bytes AesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& plain) {
    return RunCipher(Aes256Cbc(), key, &iv, plain, true);
}

Bytes AesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& cipher) {
    return RunCipher(Aes256Cbc(), key, &iv, cipher, false);
}

Bytes AesEcbEncrypt(const Bytes& key, const Bytes& plain) {
    return RunCipher(Aes256Ecb(), key, nullptr, plain, true);
}

Bytes AesEcbDecrypt(const Bytes& key, const Bytes& cipher) {
    return RunCipher(Aes256Ecb(), key, nullptr, cipher, false);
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
        for (int i = 1; i < iterations; ++i) {
            hmac(u.data(), kDigest, nullptr, 0, u.data());
            for (std::size_t j = 0; j < kDigest; ++j)
                t[j] ^= u[j];
        }
        const std::size_t take = std::min(kDigest, out.size() - done);
        std::copy_n(t.begin(), take, out.begin() + static_cast<std::ptrdiff_t>(done));
        done += take;
    }
    // The key material is not left on the stack.
    std::fill(key.begin(), key.end(), 0);
    std::fill(pad.begin(), pad.end(), 0);
    if (!ok)
        Throw("PBKDF2 failed");
    return out;
}

Bytes Sha256(const Bytes& data) {
    Bytes out(32);
    unsigned int size = 0;
    static const unsigned char kEmpty = 0;
    if (Lib().EVP_Digest(data.empty() ? &kEmpty : data.data(), data.size(), out.data(), &size, Sha256Digest(),
                         nullptr) != 1 ||
        size != 32) {
        Throw("SHA-256 failed");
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
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    std::size_t rest = data.size() - i;
    if (rest == 1) {
        std::uint32_t n = data[i] << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        std::uint32_t n = (data[i] << 16) | (data[i + 1] << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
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
