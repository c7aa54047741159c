// The SDL back end is loaded from modules beside the executable, and only from there.

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A run that needs a module the executable's folder lacks fails with the path it looked at,
// even when the working directory holds one; a headless run carries on without its font.
TEST(BackendModules, ComeOnlyFromBesideTheExecutableAndTheirAbsenceIsSaid) {
    const fs::path dir = testsupport::FreshTempDir("modules");
    const fs::path lone = dir / "duskmere";
    std::error_code ec;
    fs::create_hard_link(DUSKMERE_BINARY, lone, ec);
    if (ec) fs::copy_file(DUSKMERE_BINARY, lone);
    const fs::path shot = dir / "shot.png";
    // The working directory is the build's, where the real modules are.
    const std::string prefix = "cd " + fs::path(DUSKMERE_BINARY).parent_path().string() +
                               " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + lone.string() + " --data-dir " +
                               (dir / "data").string() + " ";
    const std::string wanted = "can't load the back end " + (dir / "duskmere-sdl.so").string();
    for (const std::string& args : {"--level 0 --frames 1 --screenshot " + shot.string(),
                                   "--frames 1 --screenshot " + shot.string(), std::string("--level 0 --frames 1"),
                                   std::string("--frames 1")}) {
        const auto r = testsupport::RunCaptured(prefix + args, dir);
        EXPECT_EQ(r.exitCode, 1) << args;
        EXPECT_NE(r.err.find(wanted), std::string::npos) << args << "\n" << r.err;
        EXPECT_FALSE(fs::exists(shot)) << args;
    }
    const auto headless = testsupport::RunCaptured(prefix + "--headless --level 0 --max-minutes 0.01", dir);
    EXPECT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_NE(headless.out.find("\"level\":0"), std::string::npos) << headless.out;
    EXPECT_NE(headless.err.find((dir / "duskmere-text.so").string()), std::string::npos) << headless.err;
    fs::remove_all(dir);
}

}  // namespace
