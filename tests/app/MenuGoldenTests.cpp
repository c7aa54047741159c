// Frames of the whole game from boot, clicked through by recorded input: the home screen,
// the wheel on world 1, a wiki entry, the settings in English and in Spanish.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/GoldenImage.h"
#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 640, kH = 360;

struct Click {
    int frame;
    float x, y;  // fractions of the screen from the bottom left
};

std::string Recording(const std::vector<Click>& clicks) {
    std::string s = "duskmere-input 1\n";
    for (const Click& c : clicks) {
        const std::string at = std::to_string(static_cast<int>(c.x * kW)) + " " + std::to_string(static_cast<int>(c.y * kH));
        s += std::to_string(c.frame) + " mouse " + at + "\n";
        s += std::to_string(c.frame + 1) + " button Left down\n";
        s += std::to_string(c.frame + 3) + " button Left up\n";
    }
    return s;
}

TEST(MenuGoldens, EveryScreenLooksAsRecorded) {
    const Click play{520, 0.5f, 0.49f}, settings{520, 0.5f, 0.402f};
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        int frame;
    };
    const std::vector<Case> cases = {
        {"menu_home.png", {}, 600},
        {"menu_wheel_world1.png", {play}, 700},
        {"menu_wiki_entry.png", {play, {640, 0.9f, 0.92f}, {760, 0.5f, 0.43f}}, 880},
        {"menu_settings_en.png", {settings}, 640},
        {"menu_settings_es.png", {settings, {600, 0.5f, 0.432f}}, 700},
    };
    for (const Case& c : cases) {
        const fs::path dir = testsupport::FreshTempDir(std::string("golden-") + c.name);
        const fs::path rec = dir / "input.rec", shot = dir / "shot.png";
        std::ofstream(rec) << Recording(c.clicks);
        auto r = testsupport::RunCaptured(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + DUSKMERE_BINARY +
                                              " --data-dir " + (dir / "data").string() + " --size " + std::to_string(kW) +
                                              "x" + std::to_string(kH) + " --screenshot " + shot.string() + " --frames " +
                                              std::to_string(c.frame) + " --replay " + rec.string(),
                                          dir);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err;
        SDL_Surface* s = IMG_Load(shot.string().c_str());
        ASSERT_NE(s, nullptr) << c.name;
        duskmere::test::ImageDiff diff = duskmere::test::CompareWithGolden(s, c.name, 2, 50);
        EXPECT_TRUE(diff.ok) << c.name << ": " << diff.message;
        SDL_FreeSurface(s);
        fs::remove_all(dir);
    }
}

}  // namespace
