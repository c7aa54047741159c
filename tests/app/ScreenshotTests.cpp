// `duskmere --level N --screenshot FILE --frames F`: a PNG of frame F written without a
// window, byte for byte the same on every run.

#include <gtest/gtest.h>

#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include "tests/support/GoldenImage.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadAll;

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = testsupport::FreshTempDir("shot-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Exit code of the binary; its output goes to files in the test's folder.
    int Run(const std::string& args) {
        std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(DUSKMERE_BINARY) +
                          " --data-dir " + (m_dir / "data").string() + " " + args + " >" + (m_dir / "out").string() +
                          " 2>" + (m_dir / "err").string();
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_dir;
};

TEST_F(Screenshot, TheSameFrameGivesTheSameFileEveryRun) {
    std::string a = (m_dir / "a.png").string(), b = (m_dir / "b.png").string();
    ASSERT_EQ(Run("--level 0 --frames 90 --seed 3 --size 320x180 --screenshot " + a), 0) << ReadAll(m_dir / "err");
    ASSERT_EQ(Run("--level 0 --frames 90 --seed 3 --size 320x180 --screenshot " + b), 0) << ReadAll(m_dir / "err");
    std::string bytes = ReadAll(a);
    EXPECT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bytes, ReadAll(b));
    SDL_Surface* s = IMG_Load(a.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 320);
    EXPECT_EQ(s->h, 180);
    SDL_FreeSurface(s);
}

TEST_F(Screenshot, FailsCleanlyOnABadLevelOrFile) {
    EXPECT_EQ(Run("--level 99 --frames 1 --screenshot " + (m_dir / "x.png").string()), 2);
    EXPECT_NE(ReadAll(m_dir / "err").find("is not a level of this content"), std::string::npos);
    EXPECT_FALSE(fs::exists(m_dir / "x.png"));
    // A folder where the file should go.
    fs::create_directories(m_dir / "taken.png");
    EXPECT_EQ(Run("--level 0 --frames 1 --screenshot " + (m_dir / "taken.png").string()), 1);
    EXPECT_NE(ReadAll(m_dir / "err").find("can't write the screenshot"), std::string::npos);
    // A device that takes no byte, and a folder that can't exist: never reported as written.
    EXPECT_EQ(Run("--level 0 --frames 1 --screenshot /dev/full"), 1);
    EXPECT_NE(ReadAll(m_dir / "err").find("can't write the screenshot /dev/full"), std::string::npos);
    std::ofstream(m_dir / "a-file") << "x";
    EXPECT_EQ(Run("--level 0 --frames 1 --screenshot " + (m_dir / "a-file" / "shot.png").string()), 1);
    EXPECT_FALSE(fs::exists(m_dir / "a-file" / "shot.png"));
}

// Level 0 played by the greedy bot, by eye: at frame 600 the dusk sky, ring 1 with its ticks
// and faint paths, Bodrin asleep in the middle and the bot's first towers on their bases
// (the first wave is still on its way); at frame 1800 the wave walks in, one enemy falling.
TEST_F(Screenshot, LevelZeroWithTheGreedyBotMatchesItsGoldens) {
    for (int frame : {600, 1800}) {
        const std::string name = "level0_greedy_frame" + std::to_string(frame) + ".png";
        std::string shot = (m_dir / name).string();
        ASSERT_EQ(Run("--level 0 --frames " + std::to_string(frame) + " --bot greedy --seed 1 --size 960x540 --screenshot " +
                      shot),
                  0)
            << ReadAll(m_dir / "err");
        EXPECT_EQ(ReadAll(m_dir / "err").find("placeholder"), std::string::npos) << ReadAll(m_dir / "err");
        SDL_Surface* s = IMG_Load(shot.c_str());
        ASSERT_NE(s, nullptr);
        duskmere::test::ImageDiff diff = duskmere::test::CompareWithGolden(s, name, 2, 50);
        EXPECT_TRUE(diff.ok) << name << ": " << diff.message;
        SDL_FreeSurface(s);
    }
}

}  // namespace
