#include "backends/sdl/FreeTypeMeasurer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "backends/sdl/TextRenderer.h"
#include "duskmere/BuildConfig.h"

namespace engine::sdl {
namespace {

using namespace std::string_literals;

// Headless layout must put every button where the window puts it, so the direct measurer
// has to give SDL_ttf's numbers exactly, not nearly.
class FreeTypeMeasurerTest : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kWindowFontPath)) GTEST_SKIP() << "no " << kWindowFontPath;
        ASSERT_EQ(TTF_Init(), 0);
        m_window = std::make_unique<TextRenderer>(nullptr);
        ASSERT_TRUE(m_direct.Ok());
    }
    void TearDown() override {
        if (!m_window) return;
        m_window.reset();
        TTF_Quit();
    }

    // Counts mismatches and reports the first few, so one wrong glyph doesn't flood the log.
    void ExpectSame(const std::string& text, float size) {
        const float want = m_window->Width(text, size), got = m_direct.Width(text, size);
        if (want == got) return;
        if (++m_mismatches <= 10) ADD_FAILURE() << "width of \"" << text << "\" at " << size << ": SDL_ttf " << want << ", direct " << got;
    }

    std::unique_ptr<TextRenderer> m_window;
    FreeTypeMeasurer m_direct;
    int m_mismatches = 0;
};

std::vector<std::string> LocalisedTexts() {
    std::set<std::string> texts;
    const std::filesystem::path dir = std::filesystem::path(duskmere::build::kSourceContentDir) / "localization";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json sheet = nlohmann::json::parse(in);
        for (const auto& [key, languages] : sheet.at("texts").items())
            for (const auto& [language, text] : languages.items()) {
                const std::string s = text.get<std::string>();
                texts.insert(s);
                // Layout measures words with their spaces as well as whole lines.
                for (std::size_t i = 0, j; i < s.size(); i = j + 1) {
                    j = std::min(s.find(' ', i), s.size());
                    texts.insert(s.substr(i, j - i));
                    texts.insert(s.substr(i, std::min(j + 1, s.size()) - i));
                }
            }
    }
    return {texts.begin(), texts.end()};
}

TEST_F(FreeTypeMeasurerTest, EveryLocalisedTextHasTheWindowsWidthAtEverySize) {
    const std::vector<std::string> texts = LocalisedTexts();
    ASSERT_GT(texts.size(), 1000u);
    for (int size = 6; size <= 100; ++size)
        for (const std::string& t : texts) ExpectSame(t, static_cast<float>(size));
    EXPECT_EQ(m_mismatches, 0);
}

TEST_F(FreeTypeMeasurerTest, AwkwardTextsHaveTheWindowsWidth) {
    const std::vector<std::string> texts = {
        "", " ", "   ", "a ", " a", "\t", "a\nb", "0123456789", "1,234,567", "-12.5%", "x3",
        "Réessayer", "Ärger über Öl", "niño", "e\u0301", "ŒUVRE", "ß",
        "AV", "To", "WAVE", "LTA", "Yo", "T.", "ff fi fl ffi", "jj", "ƒ",  // kerning, ligatures, left overhang
        "漢字", "🙂", "\uE000", "\uFFFD", "a🙂b",                          // glyphs the font lacks
        "שלום", "مرحبا", "Привет", "Ελλάδα",                                // other scripts it has
        "\xff\xfe", "ab\xc3", "ab\0cd"s, "<size=90>big</size>",            // broken UTF-8, a NUL, raw tags
        std::string(300, 'W'),
    };
    for (float size : {1.0f, 6.0f, 13.4f, 13.6f, 14.0f, 22.0f, 36.0f, 46.0f, 90.0f, 200.0f, 0.0f, -5.0f, 5000.0f})
        for (const std::string& t : texts) ExpectSame(t, size);
    EXPECT_EQ(m_mismatches, 0);
}

TEST_F(FreeTypeMeasurerTest, LinesHaveTheWindowsHeightAndAscent) {
    for (float size : {0.0f, 1.0f, 7.0f, 13.5f, 14.0f, 36.0f, 46.0f, 90.0f, 1000.0f, 1001.0f})
        for (int i = 0; i < 2; ++i) {  // once opening the size, once from the open font
            EXPECT_EQ(m_direct.LineHeight(size), m_window->LineHeight(size)) << size;
            EXPECT_EQ(m_direct.Ascent(size), m_window->Ascent(size)) << size;
        }
    for (int size = 2; size <= 120; ++size) {
        EXPECT_EQ(m_direct.LineHeight(static_cast<float>(size)), m_window->LineHeight(static_cast<float>(size))) << size;
        EXPECT_EQ(m_direct.Ascent(static_cast<float>(size)), m_window->Ascent(static_cast<float>(size))) << size;
    }
}

TEST(FreeTypeMeasurer, AMissingFontIsNotOkAndMeasuresNothing) {
    const FreeTypeMeasurer m("/nonexistent/Font.ttf");
    EXPECT_FALSE(m.Ok());
    EXPECT_EQ(m.Width("Play", 20), 0);
    EXPECT_EQ(m.LineHeight(20), 24);
    EXPECT_EQ(m.Ascent(20), 18);
}

}  // namespace
}  // namespace engine::sdl
