#pragma once
// Seedable random source with the same sequence on every platform (xoshiro128** seeded by
// splitmix64; floats built from explicit bits, no standard distributions).

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5DEECE66Dull) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min(a,b), max(a,b)], both ends included.
    float Range(float a, float b);
    // Uniform integer in [a, b); a >= b returns a.
    int Range(int a, int b);

    struct State {
        std::uint32_t s[4];
    };
    State GetState() const { return {{m_s[0], m_s[1], m_s[2], m_s[3]}}; }
    void SetState(const State& st);

private:
    std::uint32_t m_s[4];
};

}  // namespace engine
