#include "framework/calyx/persistence/SerializableData.h"

#include <gtest/gtest.h>

namespace calyx {
namespace {

struct Settings : SerializableData {
    static constexpr std::string_view kTypeTag = "Duskmere.Tests.Settings";
    std::string name;
    int level = 0;
    std::string_view TypeTag() const override { return kTypeTag; }
    void WriteJson(Json& json) const override {
        json["name"] = name;
        json["level"] = level;
    }
    bool ReadJson(const Json& json) override {
        name = json.at("name").get<std::string>();
        level = json.at("level").get<int>();
        return true;
    }
};

TEST(SerializableData, SerializesWithoutTagsAndParsesBack) {
    Settings s;
    s.name = "dusk";
    s.level = 4;
    EXPECT_EQ(s.Serialize(), R"({"name":"dusk","level":4})");
    EXPECT_EQ(SerializableData::Serialize(s), s.Serialize());
    auto back = SerializableData::Deserialize<Settings>(s.Serialize());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "dusk");
    EXPECT_EQ(back->level, 4);
}

TEST(SerializableData, BadTextIsLoggedNotThrown) {
    for (const char* text : {"", "{", "[1]", R"({"name":"x"})", R"({"name":1,"level":2})"}) {
        engine::LogCapture log;
        EXPECT_FALSE(SerializableData::Deserialize<Settings>(text)) << text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SerializableData - Deserialize()")) << text;
    }
}

TEST(SerializableData, OnlyRegisteredTagsCreateRecords) {
    EXPECT_FALSE(SerializableData::Create("Duskmere.Tests.Settings.Unregistered"));
    SerializableData::Register<Settings>();
    auto made = SerializableData::Create(Settings::kTypeTag);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->TypeTag(), Settings::kTypeTag);
}

}  // namespace
}  // namespace calyx
