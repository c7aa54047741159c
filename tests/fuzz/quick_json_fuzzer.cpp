// Fuzz target for the quick JSON reader: on any input it gives json::parse's document, kind
// for kind, or nothing; and it gives nothing only where json::parse fails or reads the text in
// a way of its own (a byte-order mark, a NUL byte ending the text, nesting past its depth).
// The flat tree, read from the text or made from json::parse's document, holds that document
// too, and refuses exactly what the quick document refuses.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <string>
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

bool SameTree(const calyx::JsonValue& a, const json& b) {
    using T = calyx::JsonValue::Type;
    switch (b.type()) {
        case json::value_t::object: {
            if (!a.IsObject() || a.Size() != b.size()) return false;
            // Both in key order.
            const calyx::JsonValue* m = a.begin();
            for (auto it = b.begin(); it != b.end(); ++it, ++m)
                if (m->Key() != it.key() || !SameTree(*m, *it) || a.Find(it.key()) != m) return false;
            return true;
        }
        case json::value_t::array: {
            if (!a.IsArray() || a.Size() != b.size()) return false;
            for (std::size_t i = 0; i < b.size(); ++i)
                if (!SameTree(a[i], b[i])) return false;
            return true;
        }
        case json::value_t::string: return a.IsString() && a.Str() == b.get_ref<const std::string&>();
        case json::value_t::number_unsigned: return a.GetType() == T::Unsigned && a.As<std::uint64_t>() == b.get<std::uint64_t>();
        case json::value_t::number_integer: return a.GetType() == T::Integer && a.As<std::int64_t>() == b.get<std::int64_t>();
        case json::value_t::number_float: {
            const double x = a.As<double>(), y = b.get<double>();
            return a.GetType() == T::Float && std::memcmp(&x, &y, sizeof x) == 0;
        }
        case json::value_t::boolean: return a.IsBool() && a.Bool() == b.get<bool>();
        case json::value_t::null: return a.IsNull();
        default: return false;
    }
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
    std::string copy(text);
    const auto tree = calyx::JsonTree::Parse(copy);
    if (tree.has_value() != quick.has_value() || (tree && !SameTree(tree->Root(), *quick))) std::abort();
    if (!tree && copy != text) std::abort();  // refused text is left for the general parser
    if (!general.is_discarded() && Depth(general) <= 256 && !SameTree(calyx::JsonTree(general).Root(), general))
        std::abort();
    // Refused but read by the general parser: only for its own readings.
    if (!quick && !general.is_discarded()) {
        const bool bom = text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF";
        // The general parser takes a NUL byte as the end of its input.
        const bool nul = text.find('\0') != std::string_view::npos;
        if (!bom && !nul && Depth(general) <= 256) std::abort();
    }
    return 0;
}
