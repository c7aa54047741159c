#include "framework/calyx/persistence/SerializableData.h"

#include <map>

namespace calyx {

namespace {
std::map<std::string, std::function<std::shared_ptr<SerializableData>()>, std::less<>>& Registry() {
    static std::map<std::string, std::function<std::shared_ptr<SerializableData>()>, std::less<>> r;
    return r;
}
}  // namespace

std::string SerializableData::Serialize() const { return Serialize(*this); }

std::string SerializableData::Serialize(const SerializableData& data) {
    Json json = Json::object();
    data.WriteJson(json);
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool SerializableData::ParseInto(std::string_view text, SerializableData& record) {
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("SerializableData - Deserialize(). The text is not a JSON object");
        return false;
    }
    bool ok = false;
    try {
        ok = record.ReadJson(json);
    } catch (const Json::exception&) {
        ok = false;  // a record reading with at() on a missing member
    }
    if (!ok) {
        engine::Log::Error("SerializableData - Deserialize(). The JSON does not fit {}", record.TypeTag());
        return false;
    }
    return true;
}

std::shared_ptr<SerializableData> SerializableData::Create(std::string_view tag) {
    auto it = Registry().find(tag);
    return it == Registry().end() ? nullptr : it->second();
}

void SerializableData::RegisterFactory(std::string_view tag, Factory factory) {
    Registry()[std::string(tag)] = std::move(factory);
}

}  // namespace calyx
