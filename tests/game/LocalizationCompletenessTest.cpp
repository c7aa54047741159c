// Every text of the game exists in each of its five languages, in every sheet the game
// ships. A key added in English alone fails here with the key and the file named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"
#include "game/boot/DuskmereBoot.h"

namespace duskmere {
namespace {

namespace fs = std::filesystem;

TEST(LocalizationCompleteness, EveryKeyOfEverySheetIsInEveryGameLanguage) {
    const fs::path dir = fs::path(build::kSourceContentDir) / "localization";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        auto j = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << entry.path().filename() << " is not JSON";
        ASSERT_TRUE(j.contains("texts") && j["texts"].is_object()) << entry.path().filename() << " has no \"texts\"";
        for (const auto& [key, texts] : j["texts"].items()) {
            for (LanguageCode language : kGameLanguages) {
                const std::string code(ToString(language));
                const bool present = texts.is_object() && texts.contains(code) && texts[code].is_string() &&
                                     !texts[code].get<std::string>().empty();
                EXPECT_TRUE(present) << "content/localization/" << entry.path().filename().string() << ": key \"" << key
                                     << "\" has no " << code << " text";
            }
        }
    }
    EXPECT_GE(files, 7);
}

TEST(LocalizationCompleteness, FirstRunFollowsTheSystemLanguageWhenTheGameHasIt) {
    EXPECT_EQ(GameLanguageFor("DE"), LanguageCode::DE);
    EXPECT_EQ(GameLanguageFor("IT"), LanguageCode::IT);
    EXPECT_EQ(GameLanguageFor("EN"), LanguageCode::EN);
    EXPECT_EQ(GameLanguageFor("PT"), std::nullopt);
    EXPECT_EQ(GameLanguageFor(""), std::nullopt);
}

}  // namespace
}  // namespace duskmere
