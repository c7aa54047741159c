#pragma once
// Whether this build runs under AddressSanitizer: memory shortcuts (recycled blocks, a
// process left to exit without tearing down) are switched off there so that it sees every
// allocation and every leak.

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace engine
