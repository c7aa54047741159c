/*
 * Turns a SaveTable into compact tagged JSON text and back. Writing visits each value and wraps
 * lists and records in an object that carries their tag. Reading checks size, depth and the
 * table's tag, then rebuilds the entries one by one; the first that fails rejects the whole text.
 * Two JSON kinds are in play: the ordered one for writing and for the records' own ReadJson, a
 * map-based one for parsing, with ToOrdered as the bridge. Number types are not kept exactly:
 * integers come back as int64 where they fit and fractions as double.
 */
#include "framework/calyx/persistence/SaveTableJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "framework/calyx/persistence/SerializableData.h"

namespace calyx {

namespace {

// Merges several lambdas into one callable, so std::visit picks the handler by ordinary overload
// resolution.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets the compiler deduce the lambda types, which can't be written out by hand.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// A float goes out as the shortest decimal that reads back as the same float, so 0.1f is
// written "0.1" and not the digits of its widened double.
Json FloatJson(float f) {
    // JSON has no NaN or infinity. A lone float of that kind becomes null, which ReadValue turns
    // into an empty monostate entry.
    if (!std::isfinite(f)) return nullptr;
    // The shortest form of a float stays near 15 characters, as in -1.17549435e-38, so 32 are
    // enough and the error code needs no check.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
    double d = 0.0;
    // Json stores doubles, so the short text is parsed as one: "0.1" gives the double that prints
    // as 0.1, while widening 0.1f would print 0.10000000149011612.
    std::from_chars(buf, end, d);
    return d;
}

template <class T>
Json ListJson(const SaveList<T>& list) {
    Json values = Json::array();
    // A null list is written with an empty $values array, so it reads back as an empty list rather
    // than null.
    if (list) {
        for (const T& v : *list) {
            if constexpr (std::is_same_v<T, float>)
                values.push_back(FloatJson(v));
            else
                values.push_back(static_cast<T>(v));  // vector<bool> hands out proxies
        }
    }
    Json out = Json::object();
    out[SaveTableJson::kTypeMember] = SaveTableJson::ListTag<T>();
    out[SaveTableJson::kValuesMember] = std::move(values);
    return out;
}

Json ValueJson(const SaveValue& value) {
    // The float handler must stay separate: the generic one at the end would widen the value and
    // write the long digits. Non-template handlers win on an exact match, and the list template is
    // more specialised than the generic one, so the order of the lambdas doesn't matter.
    return std::visit(
        Overloaded{
            [](std::monostate) -> Json { return nullptr; },
            [](float f) -> Json { return FloatJson(f); },
            [](const std::shared_ptr<SerializableData>& data) -> Json {
                // A null record is written as plain null and reads back as monostate, without a
                // type.
                if (!data) return nullptr;
                Json out = Json::object();
                // The tag goes in before WriteJson adds the record's members to the same object,
                // so a record must not use "$type" as a member of its own.
                out[SaveTableJson::kTypeMember] = data->TypeTag();
                data->WriteJson(out);
                return out;
            },
            []<class T>(const SaveList<T>& list) -> Json { return ListJson(list); },
            [](const auto& scalar) -> Json { return scalar; },
        },
        value);
}

// Read side: a std::map object keeps parsing n keys at n log n; the ordered kind the writer
// uses looks every key up linearly, which made a save of 100,000 keys take seconds.
using ReadJson = nlohmann::json;

constexpr int kMaxDepth = 64;
constexpr std::size_t kMaxElements = 100'000;  // per list, and keys per object

// A record's members in the writer's JSON kind, in one linear pass (the keys come from a
// map, so they are unique already).
Json ToOrdered(const ReadJson& j) {
    switch (j.type()) {
        case ReadJson::value_t::object: {
            Json out = Json::object();
            // The ordered object is a vector of pairs underneath. Appending to that base skips its
            // search for an existing key on each insert, which would make the copy quadratic.
            // Members arrive in key order, not in the order of the text, so a record must look
            // them up by name.
            auto& members = static_cast<std::vector<std::pair<const std::string, Json>>&>(out.get_ref<Json::object_t&>());
            members.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) members.emplace_back(it.key(), ToOrdered(it.value()));
            return out;
        }
        case ReadJson::value_t::array: {
            Json out = Json::array();
            for (const ReadJson& e : j) out.push_back(ToOrdered(e));
            return out;
        }
        case ReadJson::value_t::string: return j.get<std::string>();
        case ReadJson::value_t::boolean: return j.get<bool>();
        case ReadJson::value_t::number_integer: return j.get<std::int64_t>();
        case ReadJson::value_t::number_unsigned: return j.get<std::uint64_t>();
        case ReadJson::value_t::number_float: return j.get<double>();
        default: return nullptr;
    }
}

// Reads one list element as T without converting between kinds: text is not taken for a number,
// nor a number for a bool. Gives nullopt on a mismatch or an integer outside T's range.
template <class T>
std::optional<T> Element(const ReadJson& j) {
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) return j.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) return j.get<std::string>();
    } else if constexpr (std::is_same_v<T, float>) {
        if (j.is_number()) return static_cast<float>(j.get<double>());
    } else {
        // The unsigned test comes first because is_number_integer is also true for unsigned
        // values. For int16, 40000 fails here against 32767, and -40000 fails below against
        // -32768.
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(u);
        } else if (j.is_number_integer()) {
            auto i = j.get<std::int64_t>();
            if (i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max()) return static_cast<T>(i);
        }
    }
    return std::nullopt;
}

template <class T>
std::optional<SaveValue> ReadList(const ReadJson& object) {
    auto values = object.find(SaveTableJson::kValuesMember);
    // The size is checked before reserve, so an oversized list is refused without allocating room
    // for it.
    if (values == object.end() || !values->is_array() || values->size() > kMaxElements) return std::nullopt;
    auto list = std::make_shared<std::vector<T>>();
    list->reserve(values->size());
    for (const ReadJson& j : *values) {
        auto e = Element<T>(j);
        // One bad element refuses the whole list. Skipping it would shift the later elements to
        // other indexes.
        if (!e) return std::nullopt;
        list->push_back(*e);
    }
    return SaveValue(std::move(list));
}

std::optional<SaveValue> ReadTagged(const ReadJson& object, std::string& why) {
    auto tagIt = object.find(SaveTableJson::kTypeMember);
    if (tagIt == object.end() || !tagIt->is_string()) {
        why = "an object without a type tag";
        return std::nullopt;
    }
    const auto& tag = tagIt->get_ref<const std::string&>();
    std::optional<SaveValue> list;
    // List tags are matched before the record classes, so a record class must not use one of them
    // as its own tag.
    if (tag == SaveTableJson::ListTag<bool>()) list = ReadList<bool>(object);
    else if (tag == SaveTableJson::ListTag<std::int16_t>()) list = ReadList<std::int16_t>(object);
    else if (tag == SaveTableJson::ListTag<std::int32_t>()) list = ReadList<std::int32_t>(object);
    else if (tag == SaveTableJson::ListTag<std::int64_t>()) list = ReadList<std::int64_t>(object);
    else if (tag == SaveTableJson::ListTag<float>()) list = ReadList<float>(object);
    else if (tag == SaveTableJson::ListTag<std::string>()) list = ReadList<std::string>(object);
    else {
        auto data = SerializableData::Create(tag);
        if (!data) {
            why = "the unknown type tag \"" + tag + "\"";
            return std::nullopt;
        }
        bool ok = false;
        try {
            // The record gets the whole object, "$type" included. Json accessors throw when a
            // member is missing or of another kind, and the catch below turns that into a refused
            // record instead of letting it escape from Read.
            ok = data->ReadJson(ToOrdered(object));
        } catch (const Json::exception&) {
            ok = false;
        }
        if (!ok) {
            why = "a " + tag + " that does not read";
            return std::nullopt;
        }
        return SaveValue(std::move(data));
    }
    if (!list) why = "a malformed " + tag;
    return list;
}

std::optional<SaveValue> ReadValue(const ReadJson& j, std::string& why) {
    switch (j.type()) {
        // A null keeps its key in the table with an empty value, so it is not the same as a
        // missing key.
        case ReadJson::value_t::null: return SaveValue(std::monostate{});
        case ReadJson::value_t::boolean: return SaveValue(j.get<bool>());
        case ReadJson::value_t::string: return SaveValue(j.get<std::string>());
        case ReadJson::value_t::number_integer: return SaveValue(j.get<std::int64_t>());
        case ReadJson::value_t::number_unsigned: {
            // Integers read back as signed 64-bit; only those beyond its range stay unsigned.
            auto u = j.get<std::uint64_t>();
            // The parser reports non-negative integers as unsigned, so 120 arrives here and is
            // stored as int64, while 9223372036854775808 is one past the signed range and stays
            // uint64.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return SaveValue(static_cast<std::int64_t>(u));
            return SaveValue(u);
        }
        case ReadJson::value_t::number_float: return SaveValue(j.get<double>());
        case ReadJson::value_t::object:
            if (j.size() > kMaxElements) {
                why = "an object of more than " + std::to_string(kMaxElements) + " members";
                return std::nullopt;
            }
            return ReadTagged(j, why);
        // A bare array carries no tag to say what its elements are, so it can't be matched to a
        // list type.
        default: why = "an untagged array"; return std::nullopt;
    }
}

}  // namespace

std::string SaveTableJson::Write(const SaveTable& table) {
    Json root = Json::object();
    // The ordered object keeps insertion order, so the tag opens the text and the entries follow
    // in the table's order. Read finds the tag by name and doesn't depend on its place.
    root[kTypeMember] = kTableTag;
    for (const auto& [key, value] : table) root[key] = ValueJson(value);
    // Texts are meant to be UTF-8; a stray invalid byte must not cost the whole save.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<SaveTable> SaveTableJson::Read(std::string_view text) {
    if (text.size() > kMaxTextBytes) {
        engine::Log::Error("SaveTableJson - Read(). The text is larger than {} bytes", kMaxTextBytes);
        return std::nullopt;
    }
    // Anything nested deeper than a save ever is gets dropped while parsing, not built.
    bool tooDeep = false;
    // The final false turns parse exceptions off: malformed text yields a discarded value, which
    // is checked below.
    ReadJson root = ReadJson::parse(
        text,
        [&tooDeep](int depth, nlohmann::json::parse_event_t event, ReadJson&) {
            if (depth > kMaxDepth && (event == nlohmann::json::parse_event_t::object_start ||
                                      event == nlohmann::json::parse_event_t::array_start))
                tooDeep = true;
            return !tooDeep;
        },
        false);
    // This check must come before the root is used: dropping the deep part can leave a root that
    // looks valid but lacks data.
    if (tooDeep) {
        engine::Log::Error("SaveTableJson - Read(). The JSON is nested deeper than {}", kMaxDepth);
        return std::nullopt;
    }
    if (root.is_discarded()) {
        engine::Log::Error("SaveTableJson - Read(). The text is not JSON");
        return std::nullopt;
    }
    // The extra one is for the "$type" member: 100,000 entries plus the tag pass, one more is
    // refused.
    if (root.is_object() && root.size() > kMaxElements + 1) {
        engine::Log::Error("SaveTableJson - Read(). The table has more than {} entries", kMaxElements);
        return std::nullopt;
    }
    // A root that is not an object is given end(), so it gets the same refusal as a missing or
    // different tag.
    auto tag = root.is_object() ? root.find(kTypeMember) : root.end();
    if (tag == root.end() || *tag != kTableTag) {
        engine::Log::Error("SaveTableJson - Read(). The JSON is not a {}", kTableTag);
        return std::nullopt;
    }
    SaveTable table;
    for (auto it = root.begin(); it != root.end(); ++it) {
        // The tag belongs to the format, not to the table; Write adds it again.
        if (it.key() == kTypeMember) continue;
        std::string why;
        auto value = ReadValue(it.value(), why);
        // Returns instead of skipping the entry: Write puts out the whole table, so a skipped
        // entry would be lost from the file at the next save.
        if (!value) {
            engine::Log::Error("SaveTableJson - Read(). Entry \"{}\" holds {}", it.key(), why);
            return std::nullopt;
        }
        table.insert_or_assign(it.key(), std::move(*value));
    }
    return table;
}

}  // namespace calyx
