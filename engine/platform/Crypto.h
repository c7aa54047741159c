#pragma once
// The cipher primitives of the save file: AES-256-CBC with PKCS#7 padding, SHA-1 and
// Base64 (RFC 4648, standard alphabet, padded). Byte strings travel as std::string.
// Nothing here throws; failures come back as nullopt.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Crypto {
public:
    static constexpr std::size_t kAesKeySize = 32;
    static constexpr std::size_t kAesBlockSize = 16;
    using Sha1Digest = std::array<std::uint8_t, 20>;

    // nullopt when the key is not 32 bytes or the IV not 16.
    static std::optional<std::string> AesCbcEncrypt(std::string_view plain, std::string_view key,
                                                    std::string_view iv);
    // nullopt also for a cipher text that is not whole blocks or has broken padding.
    static std::optional<std::string> AesCbcDecrypt(std::string_view cipher, std::string_view key,
                                                    std::string_view iv);

    static Sha1Digest Sha1(std::string_view data);

    // Loads libcrypto and fetches the cipher and digest now, so that a later save does not
    // wait for them (they cost about as much as a thousand match frames). Any thread.
    static void Prepare();

    static std::string Base64Encode(std::string_view bytes);
    // Strict: length a multiple of four, only alphabet characters, '=' only as the final
    // one or two, unused bits of the last group zero. Anything else gives nullopt.
    static std::optional<std::string> Base64Decode(std::string_view text);
};

}  // namespace engine
