// Fuzz target for the quick JSON reader: on any input it gives json::parse's document, kind
// for kind, or nothing; and it gives nothing only where json::parse fails or reads the text in
// a way of its own (a byte-order mark, nesting past its depth).

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/calyx/persistence/QuickJson.h"

namespace {

using nlohmann::json;

bool Same(const json& a, const json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it)
            if (!b.contains(it.key()) || !Same(*it, b[it.key()])) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

int Depth(const json& j) {
    if (!j.is_structured()) return 0;
    int deepest = 0;
    for (const json& v : j) deepest = std::max(deepest, Depth(v));
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto quick = calyx::QuickParseJson(text);
    const json general = json::parse(text, nullptr, false);
    if (quick && (general.is_discarded() || !Same(*quick, general))) std::abort();
    // Refused but read by the general parser: only for its own readings.
    if (!quick && !general.is_discarded()) {
        const bool bom = text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF";
        if (!bom && Depth(general) <= 256) std::abort();
    }
    return 0;
}
