#include "engine/platform/SystemLocale.h"

#include <cctype>
#include <cstdlib>

namespace engine {

std::string SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string v(value);
        if (v == "C" || v.rfind("C.", 0) == 0 || v == "POSIX") return {};
        if (v.size() < 2 || !std::isalpha(static_cast<unsigned char>(v[0])) ||
            !std::isalpha(static_cast<unsigned char>(v[1])))
            return {};
        if (v.size() > 2 && std::isalpha(static_cast<unsigned char>(v[2]))) return {};  // three-letter codes
        return {static_cast<char>(std::toupper(static_cast<unsigned char>(v[0]))),
                static_cast<char>(std::toupper(static_cast<unsigned char>(v[1])))};
    }
    return {};
}

}  // namespace engine
