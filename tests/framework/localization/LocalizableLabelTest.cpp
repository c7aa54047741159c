#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/calyx/localization/LocalizableLabel.h"
#include "framework/calyx/localization/LocalizationManager.h"

namespace calyx {
namespace {

const char* kButtons = R"({
    "sheet": "TUT_BUTTONS",
    "texts": { "TUT_YES": {"EN": "Yes", "IT": "Si", "FR": "Oui"} }
})";

class Labels : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tables.LoadSheet("TUT_BUTTONS", kButtons, "TUT_BUTTONS.json"));
        ASSERT_EQ(LocalizationManager::Instance(), &tables);
        canvas = engine::Canvas::Create(e);
    }
    engine::Text* Make(const std::string& key, SheetType sheet, const std::string& authored = "Authored") {
        engine::GameObject* go = e.CreateGameObject("Label", canvas->GetTransform());
        go->SetActive(false);
        go->AddComponent<engine::RectTransform>();
        auto* text = go->AddComponent<engine::Text>();
        text->SetText(authored);
        auto* label = go->AddComponent<LocalizableLabel>();
        label->m_sLocalizationTag = key;
        label->m_eSheet = sheet;
        go->SetActive(true);
        return text;
    }
    LocalizationManager tables;
    engine::Engine e;
    engine::Canvas* canvas = nullptr;
};

TEST_F(Labels, FollowTheLanguageWhileEnabledAndCatchUpWhenEnabledAgain) {
    engine::Text* shown = Make("TUT_YES", SheetType::ADV_TUTORIAL);
    engine::Text* hidden = Make("TUT_YES", SheetType::ADV_TUTORIAL);
    EXPECT_EQ(shown->GetText(), "Yes");
    tables.SetLanguage(LanguageCode::IT);
    EXPECT_EQ(shown->GetText(), "Si");
    hidden->GetGameObject()->SetActive(false);
    tables.SetLanguage(LanguageCode::FR);
    EXPECT_EQ(shown->GetText(), "Oui");
    EXPECT_EQ(hidden->GetText(), "Si");
    hidden->GetGameObject()->SetActive(true);
    EXPECT_EQ(hidden->GetText(), "Oui");
    // No language chosen reads English.
    tables.SetLanguage(LanguageCode::N);
    EXPECT_EQ(shown->GetText(), "Yes");
}

TEST_F(Labels, NoSheetOrNoKeyKeepsTheAuthoredTextAndNoLabelIsReported) {
    EXPECT_EQ(Make("TUT_YES", SheetType::NONE)->GetText(), "Authored");
    EXPECT_EQ(Make("", SheetType::ADV_TUTORIAL)->GetText(), "Authored");

    engine::LogCapture log;
    engine::GameObject* go = e.CreateGameObject("Bare", canvas->GetTransform());
    auto* label = go->AddComponent<LocalizableLabel>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No Text attached to this gameobject found"));
    label->UpdateLabel();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Text null"));
}

}  // namespace
}  // namespace calyx
