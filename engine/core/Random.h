#pragma once
// Seedable random source with the same sequence on every platform (xoshiro128** seeded by
// splitmix64; floats built from explicit bits, no standard distributions).

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5DEECE66Dull) { Seed(seed); }

    void Seed(std::uint64_t seed);
    // Inline: particles and effects draw several of these per emitted particle.
    std::uint32_t NextUInt() {
        const std::uint32_t result = Rotl(m_s[1] * 5u, 7) * 9u;
        const std::uint32_t t = m_s[1] << 9;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = Rotl(m_s[3], 11);
        return result;
    }
    // Uniform in [0, 1], both ends included.
    float Value() {
        // 24 bits fit a float exactly; dividing by 2^24 - 1 reaches both 0 and 1.
        return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
    }
    // Uniform in [min(a,b), max(a,b)], both ends included.
    float Range(float a, float b) {
        const float v = a + (b - a) * Value();
        const float lo = b < a ? b : a, hi = a < b ? b : a;
        return v < lo ? lo : (hi < v ? hi : v);
    }
    // Uniform integer in [a, b); a >= b returns a.
    int Range(int a, int b);

    struct State {
        std::uint32_t s[4];
    };
    State GetState() const { return {{m_s[0], m_s[1], m_s[2], m_s[3]}}; }
    void SetState(const State& st);

private:
    static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

    std::uint32_t m_s[4];
};

}  // namespace engine
