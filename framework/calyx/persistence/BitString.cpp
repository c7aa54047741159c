#include "framework/calyx/persistence/BitString.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Crypto.h"

namespace calyx {

void BitString::SetString(std::string text) {
    m_sString = std::move(text);
    m_bytes.reset();
}

const std::string& BitString::Bytes() const {
    if (!m_bytes) {
        m_bytes = engine::Crypto::Base64Decode(m_sString);
        if (!m_bytes) {
            engine::Log::Warning("BitString - IsBitSet(). \"{}\" is not Base64; reading it as no bits", m_sString);
            m_bytes.emplace();
        }
    }
    return *m_bytes;
}

bool BitString::IsBitSet(std::uint32_t position) const {
    const std::string& bytes = Bytes();
    const std::size_t index = position / 8;
    return index < bytes.size() && (static_cast<std::uint8_t>(bytes[index]) >> (position % 8) & 1u);
}

bool BitString::SetBit(std::uint32_t position) {
    if (IsBitSet(position)) return false;
    std::string& bytes = *m_bytes;
    const std::size_t index = position / 8;
    if (bytes.size() < index + 1) bytes.resize(index + 1, '\0');
    bytes[index] = static_cast<char>(static_cast<std::uint8_t>(bytes[index]) | (1u << (position % 8)));
    m_sString = engine::Crypto::Base64Encode(bytes);
    return true;
}

}  // namespace calyx
