#pragma once
// Base of records that turn themselves into JSON. A record stored in the save table is
// written as an object whose first member "$type" is its class tag; the reader rebuilds
// only classes registered here, so a file cannot make it build anything else.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace calyx {

using Json = nlohmann::ordered_json;

class SerializableData {
public:
    virtual ~SerializableData() = default;

    // The class tag written as "$type"; chosen once per class and never changed.
    virtual std::string_view TypeTag() const = 0;
    // Adds the record's members to `json` (an object).
    virtual void WriteJson(Json& json) const = 0;
    // Fills the record from `json`; false when a member is missing or of the wrong kind.
    virtual bool ReadJson(const Json& json) = 0;

    // The record as compact JSON without type tags.
    std::string Serialize() const;
    static std::string Serialize(const SerializableData& data);

    // The record parsed from `text`, or nullopt (logged) when it does not parse.
    template <class T>
    static std::optional<T> Deserialize(std::string_view text) {
        T record;
        if (!ParseInto(text, record)) return std::nullopt;
        return record;
    }

    // Lets the save reader rebuild T (default constructible, with a static kTypeTag).
    template <class T>
    static void Register() {
        RegisterFactory(T::kTypeTag, [] { return std::make_shared<T>(); });
    }
    // A fresh record of the class registered under `tag`, or null.
    static std::shared_ptr<SerializableData> Create(std::string_view tag);

private:
    using Factory = std::function<std::shared_ptr<SerializableData>()>;
    static void RegisterFactory(std::string_view tag, Factory factory);
    static bool ParseInto(std::string_view text, SerializableData& record);
};

}  // namespace calyx
