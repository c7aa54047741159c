#pragma once
// Lower-case hex of bytes, as the openssl command line takes keys and vectors.

#include <string>
#include <string_view>

namespace testsupport {

inline std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace testsupport
