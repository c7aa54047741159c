#include "engine/platform/Crypto.h"

#include <dlfcn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Sanitizer.h"

namespace engine {

namespace {

// libcrypto is loaded on first use: most runs (a headless start, a replay check) never
// encrypt, and linking it up front costs every process about as much as its first frame.
// Its functions keep their declared types, so a changed signature fails to compile.
struct Library {
    decltype(&EVP_MD_fetch) mdFetch = nullptr;
    decltype(&EVP_MD_free) mdFree = nullptr;
    decltype(&EVP_Digest) digest = nullptr;
    decltype(&EVP_CIPHER_fetch) cipherFetch = nullptr;
    decltype(&EVP_CIPHER_free) cipherFree = nullptr;
    decltype(&EVP_CIPHER_CTX_new) ctxNew = nullptr;
    decltype(&EVP_CIPHER_CTX_free) ctxFree = nullptr;
    decltype(&EVP_CipherInit_ex) cipherInit = nullptr;
    decltype(&EVP_CipherUpdate) cipherUpdate = nullptr;
    decltype(&EVP_CipherFinal_ex) cipherFinal = nullptr;
    // The cipher and the digest, fetched once: a fetch by name (what EVP_sha1() and
    // EVP_aes_256_cbc() do on every use) costs a provider look-up each time.
    EVP_MD* sha1 = nullptr;
    EVP_CIPHER* aes = nullptr;

    Library() {
        // Never unloaded: OpenSSL's global state lives as long as the process.
        void* handle = dlopen("libcrypto.so.3", RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            Log::Error("Crypto - Load(). Can't load libcrypto.so.3 ({}); saves can't be read or written",
                       why ? why : "not found");
            return;
        }
        // The process's end takes OpenSSL's memory back; its own clean-up at exit would first
        // walk every provider and method store (about a million instructions). Sanitizer builds
        // keep it, so that they see OpenSSL's memory freed.
        decltype(&OPENSSL_init_crypto) init = nullptr;
        if (!kUnderAddressSanitizer && Bind(handle, "OPENSSL_init_crypto", init)) init(OPENSSL_INIT_NO_ATEXIT, nullptr);
        if (!Bind(handle, "EVP_MD_fetch", mdFetch) || !Bind(handle, "EVP_MD_free", mdFree) ||
            !Bind(handle, "EVP_Digest", digest) || !Bind(handle, "EVP_CIPHER_fetch", cipherFetch) ||
            !Bind(handle, "EVP_CIPHER_free", cipherFree) || !Bind(handle, "EVP_CIPHER_CTX_new", ctxNew) ||
            !Bind(handle, "EVP_CIPHER_CTX_free", ctxFree) || !Bind(handle, "EVP_CipherInit_ex", cipherInit) ||
            !Bind(handle, "EVP_CipherUpdate", cipherUpdate) || !Bind(handle, "EVP_CipherFinal_ex", cipherFinal)) {
            Log::Error("Crypto - Load(). libcrypto.so.3 lacks a function this game uses; saves can't be read or written");
            mdFetch = nullptr;
            return;
        }
        sha1 = mdFetch(nullptr, "SHA1", nullptr);
        aes = cipherFetch(nullptr, "AES-256-CBC", nullptr);
        if (!sha1 || !aes) Log::Error("Crypto - Load(). libcrypto offers no SHA-1 or AES-256-CBC; saves can't be read or written");
    }
    ~Library() {
        if (aes) cipherFree(aes);
        if (sha1) mdFree(sha1);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool Ok() const { return sha1 && aes; }

private:
    template <typename F>
    static bool Bind(void* handle, const char* name, F& out) {
        out = reinterpret_cast<F>(dlsym(handle, name));
        return out != nullptr;
    }
};

const Library& Lib() {
    static const Library library;  // thread-safe first use
    return library;
}

const unsigned char* Bytes(std::string_view s) { return reinterpret_cast<const unsigned char*>(s.data()); }

std::optional<std::string> RunCipher(bool encrypt, std::string_view in, std::string_view key,
                                     std::string_view iv) {
    if (key.size() != Crypto::kAesKeySize || iv.size() != Crypto::kAesBlockSize) return std::nullopt;
    if (in.size() > static_cast<std::size_t>(INT_MAX) - Crypto::kAesBlockSize) return std::nullopt;
    const Library& lib = Lib();
    if (!lib.Ok()) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(lib.ctxFree)> ctx(lib.ctxNew(), lib.ctxFree);
    if (!ctx) return std::nullopt;
    if (lib.cipherInit(ctx.get(), lib.aes, nullptr, Bytes(key), Bytes(iv), encrypt ? 1 : 0) != 1)
        return std::nullopt;

    std::string out(in.size() + Crypto::kAesBlockSize, '\0');
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int tail = 0;
    if (lib.cipherUpdate(ctx.get(), dst, &written, Bytes(in), static_cast<int>(in.size())) != 1)
        return std::nullopt;
    if (lib.cipherFinal(ctx.get(), dst + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::optional<std::string> Crypto::AesCbcEncrypt(std::string_view plain, std::string_view key,
                                                 std::string_view iv) {
    return RunCipher(true, plain, key, iv);
}

std::optional<std::string> Crypto::AesCbcDecrypt(std::string_view cipher, std::string_view key,
                                                 std::string_view iv) {
    if (cipher.empty() || cipher.size() % kAesBlockSize != 0) return std::nullopt;
    return RunCipher(false, cipher, key, iv);
}

void Crypto::Prepare() { static_cast<void>(Lib()); }

Crypto::Sha1Digest Crypto::Sha1(std::string_view data) {
    Sha1Digest digest{};
    unsigned int size = 0;
    const Library& lib = Lib();
    if (lib.Ok()) lib.digest(data.data(), data.size(), digest.data(), &size, lib.sha1, nullptr);
    return digest;
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = std::uint32_t(std::uint8_t(bytes[i])) << 16 |
                                std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 | std::uint8_t(bytes[i + 2]);
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t v = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            int s = k >= 4 - pad ? 0 : Sextet(text[i + static_cast<std::size_t>(k)]);
            if (s < 0) return std::nullopt;
            v = v << 6 | static_cast<std::uint32_t>(s);
        }
        // Non-canonical encodings (stray bits under the padding) are rejected too.
        if ((pad == 1 && (v & 0xFF) != 0) || (pad == 2 && (v & 0xFFFF) != 0)) return std::nullopt;
        out += static_cast<char>(v >> 16 & 0xFF);
        if (pad < 2) out += static_cast<char>(v >> 8 & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    return out;
}

}  // namespace engine
