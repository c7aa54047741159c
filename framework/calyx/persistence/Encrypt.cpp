#include "framework/calyx/persistence/Encrypt.h"

#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"

namespace calyx {

namespace {

constexpr int kIterations = 100;
constexpr std::size_t kInitVectorSize = 16;

struct KeyMaterial {
    std::string passPhrase;
    std::string initVector;
    // The last key derived and the phrase it came from: every save and load uses the same one.
    std::string derivedFrom;
    std::string derivedKey;
};

KeyMaterial& Keys() {
    static KeyMaterial keys;
    return keys;
}

std::string AsBytes(const engine::Crypto::Sha1Digest& d) {
    return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

const std::string& CachedKey(std::string_view passPhrase) {
    KeyMaterial& keys = Keys();
    if (keys.derivedKey.empty() || keys.derivedFrom != passPhrase) {
        keys.derivedKey = Encrypt::DeriveKey(passPhrase);
        keys.derivedFrom = passPhrase;
    }
    return keys.derivedKey;
}

}  // namespace

std::string Encrypt::DeriveKey(std::string_view passPhrase) {
    std::string base(passPhrase);
    for (int i = 0; i < kIterations - 1; ++i) base = AsBytes(engine::Crypto::Sha1(base));
    std::string key = AsBytes(engine::Crypto::Sha1(base));
    for (int counter = 1; key.size() < keysize / 8; ++counter)
        key += AsBytes(engine::Crypto::Sha1(std::to_string(counter) + base));
    key.resize(keysize / 8);
    return key;
}

void Encrypt::SetKeyMaterial(std::string_view passPhrase, std::string_view initVector) {
    KeyMaterial& keys = Keys();
    if (initVector.size() != kInitVectorSize) {
        engine::Log::Error("Encrypt - SetKeyMaterial(). The vector has {} bytes instead of {}; no key installed",
                           initVector.size(), kInitVectorSize);
        keys = {};
        return;
    }
    keys = {};
    keys.passPhrase = passPhrase;
    keys.initVector = initVector;
}

bool Encrypt::HasKeyMaterial() { return Keys().initVector.size() == kInitVectorSize; }

std::string_view Encrypt::PassPhrase() { return Keys().passPhrase; }

std::string_view Encrypt::InitVector() { return Keys().initVector; }

std::string Encrypt::EncryptString(std::string_view plainText, std::string_view passPhrase) {
    if (!HasKeyMaterial()) {
        engine::Log::Error("Encrypt - EncryptString(). No key material is installed");
        return {};
    }
    auto cipher = engine::Crypto::AesCbcEncrypt(plainText, CachedKey(passPhrase), InitVector());
    return cipher ? engine::Crypto::Base64Encode(*cipher) : std::string();
}

std::string Encrypt::DecryptString(std::string_view cipherText, std::string_view passPhrase) {
    if (!HasKeyMaterial()) {
        engine::Log::Error("Encrypt - DecryptString(). No key material is installed");
        return {};
    }
    auto bytes = engine::Crypto::Base64Decode(cipherText);
    if (!bytes) return {};
    auto plain = engine::Crypto::AesCbcDecrypt(*bytes, CachedKey(passPhrase), InitVector());
    return plain ? std::move(*plain) : std::string();
}

}  // namespace calyx
