#include "framework/calyx/persistence/Zip.h"

#include <zlib.h>

#include "engine/platform/Crypto.h"

namespace calyx {

std::string Zip::Compress(std::string_view sText) {
    uLongf size = compressBound(static_cast<uLong>(sText.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(sText.data()),
                  static_cast<uLong>(sText.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

std::string Zip::CompressToString(std::string_view sText) { return engine::Crypto::Base64Encode(Compress(sText)); }

std::optional<std::string> Zip::Decompress(std::string_view abBytes, std::size_t iMaxBytes) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(abBytes.data()));
    z.avail_in = static_cast<uInt>(abBytes.size());
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const std::size_t produced = sizeof chunk - z.avail_out;
        if (out.size() + produced > iMaxBytes) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        // No input left and nothing produced: a truncated stream.
        if (rc == Z_OK && z.avail_in == 0 && produced == 0) {
            rc = Z_DATA_ERROR;
            break;
        }
    }
    // Bytes after the stream's end are not part of a valid file either.
    const bool ok = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::string> Zip::DecompressFromString(std::string_view sBase64, std::size_t iMaxBytes) {
    auto bytes = engine::Crypto::Base64Decode(sBase64);
    if (!bytes) return std::nullopt;
    return Decompress(*bytes, iMaxBytes);
}

}  // namespace calyx
