#include "framework/calyx/persistence/Encrypt.h"

#include "duskmere/BuildConfig.h"
#include "engine/platform/Crypto.h"

namespace calyx {

namespace {

constexpr int kIterations = 100;

std::string AsBytes(const engine::Crypto::Sha1Digest& d) {
    return std::string(reinterpret_cast<const char*>(d.data()), d.size());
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

std::string_view Encrypt::InitVector() { return duskmere::build::kSaveInitVector; }

std::string Encrypt::EncryptString(std::string_view plainText, std::string_view passPhrase) {
    auto cipher = engine::Crypto::AesCbcEncrypt(plainText, DeriveKey(passPhrase), InitVector());
    return cipher ? engine::Crypto::Base64Encode(*cipher) : std::string();
}

std::string Encrypt::DecryptString(std::string_view cipherText, std::string_view passPhrase) {
    auto bytes = engine::Crypto::Base64Decode(cipherText);
    if (!bytes) return {};
    auto plain = engine::Crypto::AesCbcDecrypt(*bytes, DeriveKey(passPhrase), InitVector());
    return plain ? std::move(*plain) : std::string();
}

}  // namespace calyx
