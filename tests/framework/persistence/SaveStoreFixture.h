#pragma once
// Shared by the store and profile tests: a fresh store in a temporary data directory with
// both clocks fixed, plus small helpers for raw files and the openssl command line.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "duskmere/BuildConfig.h"
#include "framework/calyx/persistence/Encrypt.h"
#include "tests/support/Hex.h"
#include "framework/calyx/persistence/SaveLoad.h"

namespace calyx::test {

using testsupport::Hex;

// Runs a shell command, returns its standard output; status gets the exit status.
inline std::string Shell(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    int rc = ::pclose(pipe);
    if (status) *status = rc;
    return out;
}

inline void WriteRaw(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadRaw(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string PassPhrase() { return duskmere::build::kSavePassphrase; }
inline std::string KeyHex() { return Hex(Encrypt::DeriveKey(PassPhrase())); }
inline std::string IvHex() { return Hex(Encrypt::InitVector()); }

class SaveStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "duskmere-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        FreshProcess();
    }
    void TearDown() override {
        SaveLoad::ResetForTests();
        SaveLoad::SetDataDirectory("");
        std::filesystem::remove_all(m_dir);
    }

    // The store as a new run of the game finds it: uninitialised, same directory, same clocks.
    void FreshProcess() {
        SaveLoad::ResetForTests();
        SaveLoad::SetDataDirectory(m_dir.string());
        SaveLoad::SetRealTimeSource([this] { return m_dSeconds; });
        SaveLoad::SetUtcNowSource([this] { return m_iUtc; });
    }

    std::filesystem::path Saves() const { return m_dir / "Saves"; }
    std::filesystem::path SaveFile() const { return Saves() / "SaveData.sav"; }
    std::filesystem::path BackupFile() const { return Saves() / "SaveData.sav.bak"; }
    // Files in the save directory whose names begin with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::filesystem::path> found;
        if (!std::filesystem::exists(Saves())) return found;
        for (const auto& e : std::filesystem::directory_iterator(Saves()))
            if (e.path().filename().string().starts_with(prefix)) found.push_back(e.path());
        return found;
    }
    // Plain JSON of the file on disk, or "" if it does not decrypt.
    std::string PlainOfFile() const { return Encrypt::DecryptString(ReadRaw(SaveFile()), PassPhrase()); }
    void WritePlain(std::string_view json) const { WriteRaw(SaveFile(), Encrypt::EncryptString(json, PassPhrase())); }

    std::filesystem::path m_dir;
    double m_dSeconds = 0.0;
    // 2024-01-01 00:00:00 UTC.
    std::int64_t m_iUtc = 638'396'640'000'000'000;
};

}  // namespace calyx::test
