#pragma once
// The value kinds a save-table entry can hold. Lists and objects are held by shared
// pointer: the table keeps the caller's object itself, so later changes to it are seen
// by the next save.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace calyx {

class SerializableData;

template <class T>
using SaveList = std::shared_ptr<std::vector<T>>;

// std::monostate is a JSON null read back from a file: an empty value.
// double is what a JSON number with a fraction reads back as.
using SaveValue = std::variant<std::monostate, std::string, std::int64_t, std::uint64_t, std::int32_t,
                               std::uint32_t, float, double, bool, SaveList<bool>, SaveList<std::int16_t>,
                               SaveList<std::int32_t>, SaveList<std::int64_t>, SaveList<float>,
                               SaveList<std::string>, std::shared_ptr<SerializableData>>;

// Sorted, so the file text is the same for the same contents.
using SaveTable = std::map<std::string, SaveValue, std::less<>>;

// Element types a list entry may have.
template <class T>
inline constexpr bool kIsSaveListElement =
    std::is_same_v<T, bool> || std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> ||
    std::is_same_v<T, std::int64_t> || std::is_same_v<T, float> || std::is_same_v<T, std::string>;

}  // namespace calyx
