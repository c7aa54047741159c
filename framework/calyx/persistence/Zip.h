#pragma once
// zlib streams (RFC 1950) of UTF-8 text, raw or as Base64. Decompression refuses to inflate
// past a cap, so a small hostile stream can't expand into all of memory.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace calyx {

class Zip {
public:
    static constexpr std::size_t kMaxInflatedBytes = 4u << 20;

    static std::string Compress(std::string_view sText);
    static std::string CompressToString(std::string_view sText);
    // None for a broken or truncated stream, or one that inflates past iMaxBytes.
    static std::optional<std::string> Decompress(std::string_view abBytes, std::size_t iMaxBytes = kMaxInflatedBytes);
    // None also when the text is not Base64.
    static std::optional<std::string> DecompressFromString(std::string_view sBase64,
                                                           std::size_t iMaxBytes = kMaxInflatedBytes);
};

}  // namespace calyx
