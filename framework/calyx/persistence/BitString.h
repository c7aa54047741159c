#pragma once
// A bit set that persists as text: String is the Base64 of its bytes, bit n in byte n / 8
// at bit n mod 8, least significant first.

#include <cstdint>
#include <optional>
#include <string>

namespace calyx {

class BitString {
public:
    const std::string& String() const { return m_sString; }
    // Replaces the persisted form; the bytes are decoded again on next use.
    void SetString(std::string text);

    // False if the bit was already set.
    bool SetBit(std::uint32_t position);
    bool IsBitSet(std::uint32_t position) const;

private:
    const std::string& Bytes() const;

    std::string m_sString;
    mutable std::optional<std::string> m_bytes;
};

}  // namespace calyx
