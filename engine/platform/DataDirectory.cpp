#include "engine/platform/DataDirectory.h"

#include <cstdlib>
#include <utility>

namespace engine {

namespace {
std::string& Override() {
    static std::string s;
    return s;
}
}  // namespace

std::string DataDirectory::Path() {
    if (!Override().empty()) return Override();
    // XDG says a relative value is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/duskmere";
    if (const char* home = std::getenv("HOME"); home && home[0] != '\0')
        return std::string(home) + "/.local/share/duskmere";
    return ".duskmere";
}

void DataDirectory::SetOverride(std::string path) { Override() = std::move(path); }

bool DataDirectory::HasOverride() { return !Override().empty(); }

}  // namespace engine
