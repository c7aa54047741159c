#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "duskmere/BuildConfig.h"
#include "engine/core/Log.h"
#include "framework/calyx/localization/LocalizationManager.h"

using calyx::LanguageCode;
using calyx::LocalizationManager;
using engine::LogCapture;
using engine::LogLevel;

namespace {

const char* kTowers = R"({
    "sheet": "TOWERS",
    "texts": {
        "NAME": {"EN": "Pebbler", "IT": "Sassolino", "PT": "Pedrinha"},
        "ONLY_EN": {"EN": "Range"},
        "BRITISH": {"EN": "Armor", "EN_GB": "Armour"}
    }
})";

class Localization : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tables.LoadSheet("TOWERS", kTowers, "TOWERS.json")); }
    LocalizationManager tables;
};

TEST_F(Localization, LooksUpTextsAndFallsBackToEnglish) {
    struct Case {
        LanguageCode language;
        const char* key;
        const char* expected;
    } cases[] = {
        {LanguageCode::EN, "NAME", "Pebbler"},       {LanguageCode::IT, "NAME", "Sassolino"},
        {LanguageCode::IT, "ONLY_EN", "Range"},      {LanguageCode::PT_BR, "NAME", "Pedrinha"},  // base language
        {LanguageCode::EN_GB, "BRITISH", "Armour"},  {LanguageCode::EN_US, "BRITISH", "Armor"},
        {LanguageCode::N, "NAME", "Pebbler"},        {LanguageCode::DE, "NAME", "Pebbler"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        tables.SetLanguage(c.language);
        EXPECT_EQ(tables.GetText(c.key, "TOWERS"), c.expected) << calyx::ToString(c.language) << " " << c.key;
    }
    EXPECT_EQ(log.Records().size(), 0u);
    EXPECT_EQ(tables.FindText("ONLY_EN", "TOWERS", LanguageCode::IT), std::nullopt);
    EXPECT_EQ(tables.Languages(), (std::vector<LanguageCode>{LanguageCode::EN, LanguageCode::EN_GB,
                                                             LanguageCode::IT, LanguageCode::PT}));
}

TEST_F(Localization, AMissingKeyOrSheetGivesTheKeyAndWarnsOncePerKey) {
    LogCapture log;
    EXPECT_EQ(tables.GetText("NOPE", "TOWERS"), "NOPE");
    EXPECT_EQ(tables.GetText("NOPE", "TOWERS"), "NOPE");
    EXPECT_EQ(tables.GetText("NAME", "ENEMIES"), "NAME");  // same key, other (unloaded) sheet
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "LocalizationManager - GetText(). No text for key \"NOPE\" in sheet \"TOWERS\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"NAME\" in sheet \"ENEMIES\""));
}

TEST_F(Localization, SwitchingTheLanguageRaisesTheEventOnlyOnAChange) {
    struct Label {
        LocalizationManager* tables;
        std::vector<std::string> shown;
        void UpdateLabel() { shown.push_back(tables->GetText("NAME", "TOWERS")); }
    } label{&tables, {}};
    tables.OnLanguageChanged.Subscribe(&label, &Label::UpdateLabel);
    tables.SetLanguage(LanguageCode::IT);
    tables.SetLanguage(LanguageCode::IT);
    tables.SetLanguage(LanguageCode::EN);
    {
        LogCapture log;
        tables.SetLanguage(static_cast<LanguageCode>(999));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Unknown language code 999"));
    }
    EXPECT_EQ(tables.CurrentLanguage(), LanguageCode::EN);
    tables.OnLanguageChanged.Unsubscribe(&label, &Label::UpdateLabel);
    tables.SetLanguage(LanguageCode::PT);
    EXPECT_EQ(label.shown, (std::vector<std::string>{"Sassolino", "Pebbler"}));
}

TEST(LocalizationFiles, BadSheetsNameTheFileAndTheProblem) {
    struct Case {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({"sheet": "TOWERS", "texts": {)", "TOWERS.json: not valid JSON (parse error at line 1"},
        {R"([])", "TOWERS.json: expected an object with \"sheet\" and \"texts\""},
        {R"({"sheet": "ENEMIES", "texts": {}})", "TOWERS.json: sheet: \"ENEMIES\" does not match the file's sheet \"TOWERS\""},
        {R"({"texts": {}})", "TOWERS.json: sheet: expected the sheet's name"},
        {R"({"sheet": "TOWERS", "text": {}})", "TOWERS.json: unknown field \"text\""},
        {R"({"sheet": "TOWERS", "texts": []})", "TOWERS.json: texts: expected an object of keys"},
        {R"({"sheet": "TOWERS", "texts": {"A": "Pebbler"}})", "TOWERS.json: texts.A: expected an object of languages"},
        {R"({"sheet": "TOWERS", "texts": {"A": {"EN": "a", "XX": "b"}}})", "TOWERS.json: texts.A: unknown language \"XX\""},
        {R"({"sheet": "TOWERS", "texts": {"A": {"EN": 3}}})", "TOWERS.json: texts.A.EN: expected a text"},
        {R"({"sheet": "TOWERS", "texts": {"A": {"IT": "a"}}})", "TOWERS.json: texts.A: no English (\"EN\") text"},
    };
    for (const Case& c : cases) {
        LocalizationManager tables;
        LogCapture log;
        std::string problem;
        EXPECT_FALSE(tables.LoadSheet("TOWERS", c.text, "TOWERS.json", &problem)) << c.text;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << "got: " << problem;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.problem));
        EXPECT_FALSE(tables.HasSheet("TOWERS"));
    }
}

// Sheets read the same whichever reader takes them: keys out of order, a key or language
// given twice (the last one counts, as JSON readers do), escapes, "texts" before "sheet".
TEST(LocalizationFiles, RepeatsOrderAndEscapesReadAsJsonMeansThem) {
    struct Case {
        const char* text;
        const char* key;
        LanguageCode language;
        const char* expected;  // null: no such text
    } cases[] = {
        {R"({"texts": {"B": {"EN": "b"}, "A": {"EN": "a"}}, "sheet": "TOWERS"})", "A", LanguageCode::EN, "a"},
        {R"({"sheet": "TOWERS", "texts": {"A": {"EN": "old"}, "A": {"EN": "new", "IT": "nuovo"}}})", "A", LanguageCode::IT, "nuovo"},
        {R"({"sheet": "TOWERS", "texts": {"A": {"EN": "x", "IT": 3}, "A": {"EN": "y"}}})", "A", LanguageCode::EN, "y"},
        {R"({"sheet": "TOWERS", "texts": {"A": {"EN": "one", "EN": "two"}}})", "A", LanguageCode::EN, "two"},
        {R"({"sheet": "TOWERS", "texts": {"A": {"EN": "x", "FR": "\u00e9t\u00e9 \"q\""}}})", "A", LanguageCode::FR, "été \"q\""},
        {R"({"sheet": "X", "sheet": "TOWERS", "texts": {"A": {"EN": "a"}}})", "A", LanguageCode::EN, "a"},
        {R"({"sheet": "TOWERS", "texts": {"A": {"EN": "a"}}})", "A", LanguageCode::DE, nullptr},
    };
    for (const Case& c : cases) {
        LocalizationManager tables;
        std::string problem;
        ASSERT_TRUE(tables.LoadSheet("TOWERS", c.text, "TOWERS.json", &problem)) << c.text << ": " << problem;
        const auto text = tables.FindText(c.key, "TOWERS", c.language);
        if (c.expected)
            EXPECT_EQ(text, std::optional<std::string>(c.expected)) << c.text;
        else
            EXPECT_FALSE(text) << c.text;
    }
    LocalizationManager tables;
    ASSERT_TRUE(tables.LoadSheet("TOWERS", R"({"sheet": "TOWERS", "texts": {"b": {"EN": "1"}, "C": {"EN": "2"}, "a": {"EN": "3"}}})",
                                 "TOWERS.json"));
    EXPECT_EQ(tables.Keys("TOWERS"), (std::vector<std::string>{"C", "a", "b"}));
}

TEST(LocalizationFiles, LoadingIsAllOrNothingAndAMissingSheetIsAnError) {
    auto dir = testsupport::FreshTempDir("localization");
    std::ofstream(dir / "TOWERS.json") << kTowers;
    std::ofstream(dir / "ENEMIES.json") << R"({"sheet": "ENEMIES", "texts": {"A": {"EN": "a"}}})";

    LocalizationManager tables;
    std::vector<std::string> problems;
    {
        LogCapture log;
        EXPECT_FALSE(tables.Load(dir, {"TOWERS", "SOCIAL", "ENEMIES"}, &problems));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "LocalizationManager - Load()"));
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], (dir / "SOCIAL.json").string() + ": missing sheet file for sheet \"SOCIAL\"");
    EXPECT_TRUE(tables.Sheets().empty());  // the good sheets were not taken either

    EXPECT_TRUE(tables.Load(dir, {"TOWERS", "ENEMIES"}));
    EXPECT_EQ(tables.Sheets(), (std::vector<std::string>{"ENEMIES", "TOWERS"}));
    EXPECT_EQ(tables.GetText("A", "ENEMIES"), "a");
    std::filesystem::remove_all(dir);
}

TEST(LocalizationFiles, TheFirstManagerIsTheProcessWideOne) {
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
    EXPECT_EQ(LocalizationManager::Localize("NAME", "TOWERS"), "NAME");  // nothing loaded: the key
    {
        LocalizationManager first;
        LocalizationManager second;
        EXPECT_EQ(LocalizationManager::Instance(), &first);
        ASSERT_TRUE(first.LoadSheet("TOWERS", kTowers, "TOWERS.json"));
        first.SetLanguage(LanguageCode::IT);
        EXPECT_EQ(LocalizationManager::Localize("NAME", "TOWERS"), "Sassolino");
        LogCapture log;
        EXPECT_EQ(LocalizationManager::Localize("NAME", "SOCIAL"), "NAME");  // sheet not loaded: no warning
        EXPECT_EQ(log.Records().size(), 0u);
    }
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
}

// The shipped sheets load, and every key the content records name has English text.
TEST(LocalizationFiles, ShippedSheetsCoverEveryKeyTheContentUses) {
    const std::filesystem::path content = duskmere::build::kSourceContentDir;
    LocalizationManager tables;
    std::vector<std::string> problems;
    ASSERT_TRUE(tables.Load(content / "localization", LocalizationManager::GameSheets(), &problems))
        << (problems.empty() ? "" : problems[0]);

    struct Source {
        const char* file;
        const char* root;
        const char* sheet;
        std::vector<const char*> fields;
    } sources[] = {
        {"enemies.json", "enemies", "ENEMIES", {"localizationName", "localizationDescription", "localizationType"}},
        {"towers.json", "towers", "TOWERS", {"localizationName", "localizationDescription", "localizationLongDescription"}},
        {"powerups.json", "powerUps", "POWER_UP", {"localizationName", "localizationDescription"}},
    };
    std::set<std::string> names;
    for (const Source& s : sources) {
        std::ifstream in(content / s.file);
        auto records = nlohmann::json::parse(in).at(s.root);
        for (const auto& record : records) {
            for (const char* field : s.fields) {
                std::string key = record.at(field).get<std::string>();
                auto text = tables.FindText(key, s.sheet, LanguageCode::EN);
                ASSERT_TRUE(text) << s.file << ": " << key << " is not in " << s.sheet;
                EXPECT_NE(*text, key);
                if (std::string(field) == "localizationName") {
                    EXPECT_TRUE(names.insert(*text).second) << "two records named " << *text;
                }
            }
        }
    }
    EXPECT_EQ(names.size(), 23u + 9u + 6u);

    // Keys the screens ask for by name.
    std::pair<const char*, const char*> fixed[] = {
        {"ADV_OPS", "TUT_BUTTONS"},       {"ADV_UNUSED_TOWER_SLOTS", "TUT_BUTTONS"}, {"LOADING", "TUT_BUTTONS"},
        {"ENE_WIKI_TYPE", "ENEMIES"},     {"ENE_WIKI_ENERGY", "ENEMIES"},            {"ENE_WIKI_DAMAGE", "ENEMIES"},
        {"ENE_WIKI_BARRIER", "ENEMIES"},  {"ENE_WIKI_SPEED", "ENEMIES"},             {"ENE_WIKI_TOWERS", "ENEMIES"},
        {"TOW_WIKI_FREQ", "TOWERS"},      {"TOW_WIKI_RANGE", "TOWERS"},              {"TOW_WIKI_COST", "TOWERS"},
        {"TOW_WIKI_DAMAGE", "TOWERS"},    {"UI_PLAY", "UI"},                         {"UI_LEVEL", "UI"},
    };
    for (auto [key, sheet] : fixed) EXPECT_TRUE(tables.HasKey(key, sheet)) << key;
    for (const std::string& sheet : LocalizationManager::GameSheets()) EXPECT_FALSE(tables.Keys(sheet).empty()) << sheet;
}

}  // namespace
