// libcrypto is loaded at the first save; a process that can't use it says so and never
// reports the profile as saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/RunBinary.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

TEST(CryptoLibrary, AWinWithoutAUsableLibcryptoIsReportedUnsaved) {
    const fs::path dir = testsupport::FreshTempDir("crypto");
    struct Case {
        const char* what;
        fs::path stand_in;  // copied in as libcrypto.so.3
        const char* said;
    };
    const fs::path empty = dir / "empty.so";
    std::ofstream(empty).close();
    const Case cases[] = {
        {"not a library", empty, "Can't load libcrypto.so.3"},
        {"a library without the cipher", fs::path(DUSKMERE_BINARY).parent_path() / "duskmere-text.so",
         "libcrypto.so.3 lacks a function"},
    };
    for (const Case& c : cases) {
        const fs::path libs = dir / "libs", data = dir / "data";
        // Both folders are cleared for each case: copy_file fails if its target exists, and a save
        // left behind would spoil the last check.
        fs::remove_all(libs);
        fs::remove_all(data);
        fs::create_directories(libs);
        fs::copy_file(c.stand_in, libs / "libcrypto.so.3");
        // Level 0 with the greedy bot is won.
        const auto r = testsupport::RunCaptured("LD_LIBRARY_PATH=" + libs.string() + " " + DUSKMERE_BINARY +
                                                    " --headless --level 0 --bot greedy --data-dir " + data.string(),
                                                dir);
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.out.find("\"result\":\"success\""), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find("the win could not be written to the profile"), std::string::npos) << c.what;
        EXPECT_FALSE(fs::exists(data / "Saves" / "SaveData.sav")) << c.what;
    }
    fs::remove_all(dir);
}

}  // namespace
