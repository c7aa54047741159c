/*
 * Converts packed 0xRRGGBB numbers to engine colours at compile time, as constants for code and as
 * a table that Named searches for content.
 */
#pragma once
// The art's dusk palette (tools/art/palette.py) for what the game colours in code:
// particles, tints, the sky behind the board.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/math/Math.h"

namespace duskmere::palette {

// Each channel is shifted down, masked to 0-255 and divided by 255. For 0xd9623b the bytes are
// 217, 98 and 59, giving about 0.851, 0.384 and 0.231. Bits above the lowest 24 are ignored; alpha
// comes only from the second argument.
constexpr engine::Color Hex(unsigned rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}

constexpr engine::Color Ink = Hex(0x150f29);
constexpr engine::Color Night = Hex(0x1d1638);
constexpr engine::Color Indigo = Hex(0x2b2152);
constexpr engine::Color Violet = Hex(0x3d2f6e);
constexpr engine::Color Dusk = Hex(0x54428f);
constexpr engine::Color Mauve = Hex(0x7a63b3);
constexpr engine::Color Lilac = Hex(0xa78fd6);
constexpr engine::Color Haze = Hex(0xd4c6f0);
constexpr engine::Color Ember = Hex(0xd9623b);
constexpr engine::Color Amber = Hex(0xf2a93b);
constexpr engine::Color Gold = Hex(0xffc861);
constexpr engine::Color Lantern = Hex(0xffe3a3);
constexpr engine::Color Cream = Hex(0xf6ecd8);
constexpr engine::Color Teal = Hex(0x2fb8a8);
constexpr engine::Color Mint = Hex(0x7ee8d6);
constexpr engine::Color Rose = Hex(0xe58aa8);
constexpr engine::Color Wine = Hex(0x8c3a4f);
constexpr engine::Color Sky = Hex(0x7fc8f2);
constexpr engine::Color Ice = Hex(0xc8f2ff);
constexpr engine::Color Spark = Hex(0xfff27a);
constexpr engine::Color Leaf = Hex(0x8fd67a);

// The palette by name, for content that names its colours.
inline constexpr std::array<std::pair<std::string_view, engine::Color>, 21> kNamed = {{
    {"Ink", Ink},     {"Night", Night},   {"Indigo", Indigo}, {"Violet", Violet}, {"Dusk", Dusk},
    {"Mauve", Mauve}, {"Lilac", Lilac},   {"Haze", Haze},     {"Ember", Ember},   {"Amber", Amber},
    {"Gold", Gold},   {"Lantern", Lantern}, {"Cream", Cream}, {"Teal", Teal},     {"Mint", Mint},
    {"Rose", Rose},   {"Wine", Wine},     {"Sky", Sky},       {"Ice", Ice},       {"Spark", Spark},
    {"Leaf", Leaf},
}};

// Scans the table in order and needs an exact, case-sensitive match: "Ink" is found, "ink" gives
// nullopt, so the caller must handle a missing colour. A new constant can be found here only once
// it is also in kNamed, whose size of 21 must grow with it.
constexpr std::optional<engine::Color> Named(std::string_view sName) {
    for (const auto& [name, colour] : kNamed)
        if (name == sName) return colour;
    return std::nullopt;
}

}  // namespace duskmere::palette
