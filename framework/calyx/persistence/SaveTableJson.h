#pragma once
// The JSON layer of the save file: the whole table as one compact, type-tagged object.
//
// Type tags. They are part of the file format: never change one, only add new ones.
//   the table            "Duskmere.SaveTable"
//   list of bool         "List<Bool>"
//   list of int16        "List<Int16>"
//   list of int32        "List<Int32>"
//   list of int64        "List<Int64>"
//   list of float        "List<Single>"
//   list of text         "List<String>"
//   a stored record      its class's kTypeTag (see SerializableData)
//
// {"$type":"Duskmere.SaveTable","Coins":120,"Towers":{"$type":"List<Bool>","$values":[true]}}
//
// The reader is a whitelist: it builds only these kinds. Anything else (an unknown tag, an
// array or untagged object as a value, a list element of the wrong kind) makes the whole
// text unreadable rather than half-read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/calyx/persistence/SaveValue.h"

namespace calyx {

class SaveTableJson {
public:
    static constexpr std::string_view kTableTag = "Duskmere.SaveTable";
    static constexpr std::string_view kTypeMember = "$type";
    static constexpr std::string_view kValuesMember = "$values";

    // The tag of a list of T.
    template <class T>
    static constexpr std::string_view ListTag();

    static std::string Write(const SaveTable& table);
    // nullopt (logged) when the text is not a table this build can read. Reading is linear
    // in the text; a text over 16 MiB, nesting deeper than 64 or a list (or object) of more
    // than 100,000 entries is unreadable.
    static constexpr std::size_t kMaxTextBytes = 16u << 20;
    static std::optional<SaveTable> Read(std::string_view text);
};

template <> constexpr std::string_view SaveTableJson::ListTag<bool>() { return "List<Bool>"; }
template <> constexpr std::string_view SaveTableJson::ListTag<std::int16_t>() { return "List<Int16>"; }
template <> constexpr std::string_view SaveTableJson::ListTag<std::int32_t>() { return "List<Int32>"; }
template <> constexpr std::string_view SaveTableJson::ListTag<std::int64_t>() { return "List<Int64>"; }
template <> constexpr std::string_view SaveTableJson::ListTag<float>() { return "List<Single>"; }
template <> constexpr std::string_view SaveTableJson::ListTag<std::string>() { return "List<String>"; }

}  // namespace calyx
