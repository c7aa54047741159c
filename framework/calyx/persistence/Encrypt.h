#pragma once
// The save file's cipher: AES-256-CBC with PKCS#7 padding under a key derived from a pass
// phrase, Base64 outside. The pass phrase and the vector are build settings shared by every
// file; the app installs them at start, so the framework itself holds no key.

#include <string>
#include <string_view>

namespace calyx {

class Encrypt {
public:
    // Key length in bits.
    static constexpr int keysize = 256;

    // Base64 of the cipher text, or "" on failure (also while no key material is installed).
    static std::string EncryptString(std::string_view plainText, std::string_view passPhrase);
    // The plain text, or "" on failure (bad Base64, other key or vector, broken padding).
    static std::string DecryptString(std::string_view cipherText, std::string_view passPhrase);

    // keysize / 8 key bytes from the pass phrase: PBKDF1-SHA1 with 100 iterations for bytes
    // 0-19, continued by hashing "1" + the 99th digest for the rest.
    static std::string DeriveKey(std::string_view passPhrase);
    // Installs the key material every save file uses. A vector that is not 16 bytes is
    // refused (logged) and leaves none installed, so nothing is written under a wrong key.
    static void SetKeyMaterial(std::string_view passPhrase, std::string_view initVector);
    static bool HasKeyMaterial();
    // The installed pass phrase and 16-byte vector; empty before SetKeyMaterial.
    static std::string_view PassPhrase();
    static std::string_view InitVector();
};

}  // namespace calyx
