#pragma once
// Name tables for the kind enumerations: content files and template paths name kinds by
// these texts, never by number.

#include <array>
#include <optional>
#include <string_view>

namespace duskmere {

// The name of value v of an enumeration whose names are listed in value order from 0;
// empty for INVALID, COUNT and anything out of range.
template <class E, std::size_t N>
constexpr std::string_view EnumName(const std::array<std::string_view, N>& names, E v) {
    auto i = static_cast<int>(v);
    return i >= 0 && static_cast<std::size_t>(i) < N ? names[static_cast<std::size_t>(i)] : std::string_view{};
}

template <class E, std::size_t N>
constexpr std::optional<E> EnumFromName(const std::array<std::string_view, N>& names, std::string_view s) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == s) return static_cast<E>(i);
    return std::nullopt;
}

}  // namespace duskmere
