// The remote settings against a server on this machine: only a well-formed answer replaces
// the built-in record; every bad one is logged and leaves it in force, and the boot goes on.

#include "game/profile/GameSettingManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/calyx/boot/Boot.h"
#include "framework/calyx/persistence/Zip.h"
#include "tests/framework/persistence/SaveStoreFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace duskmere {
namespace {

using namespace std::chrono_literals;
using testsupport::LocalHttpServer;

class GameSettingManagerTest : public calyx::test::SaveStoreFixture {
protected:
    void SetUp() override {
        SaveStoreFixture::SetUp();
        GameSettingManager::ResetForTests();
        m_previous = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            m_lines.push_back({level, std::string(text)});
        });
    }
    void TearDown() override {
        engine::Log::SetSink(m_previous);
        GameSettingManager::ResetForTests();
        SaveStoreFixture::TearDown();
    }

    // A boot scene with the manager; steps until the download has finished (wall clock bounded).
    GameSettingManager* Boot(engine::Engine& e, const std::string& url, long timeoutMs = 5000) {
        calyx::SaveLoad::Load();
        m_boot = e.CreateGameObject("Boot")->AddComponent<calyx::Boot>();
        return Make(e, url, timeoutMs);
    }
    // Fields are authored before the component wakes up.
    static GameSettingManager* Make(engine::Engine& e, const std::string& url, long timeoutMs = 5000) {
        engine::GameObject* o = e.CreateGameObject("GameSettingManager");
        o->SetActive(false);
        auto* m = o->AddComponent<GameSettingManager>();
        m->m_sUrl = url;
        m->m_lTimeoutMs = timeoutMs;
        o->SetActive(true);
        return m;
    }
    void StepUntilFetched(engine::Engine& e, GameSettingManager* m) {
        auto until = std::chrono::steady_clock::now() + 15s;
        while (m->IsFetching() && std::chrono::steady_clock::now() < until) {
            EXPECT_TRUE(m_boot->WaitConditions()) << "the boot must wait while the download runs";
            e.Step();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_FALSE(m->IsFetching());
        e.Step();
    }
    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& l : m_lines) n += l.level == level;
        return n;
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : m_lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::size_t LongestLine() const {
        std::size_t n = 0;
        for (const auto& l : m_lines) n = std::max(n, l.text.size());
        return n;
    }

    struct Line {
        engine::LogLevel level;
        std::string text;
    };
    std::vector<Line> m_lines;
    engine::Log::Sink m_previous;
    calyx::Boot* m_boot = nullptr;
};

TEST_F(GameSettingManagerTest, AGoodAnswerReplacesTheBuiltInSettings) {
    LocalHttpServer server(200, calyx::Zip::CompressToString("{}") + "\n");
    engine::Engine e;
    GameSettingManager* m = Boot(e, server.Url());
    StepUntilFetched(e, m);
    EXPECT_EQ(m->Settings().m_sName, "FetchedGameSettings");
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_FALSE(m_boot->WaitConditions());
    EXPECT_TRUE(Logged("FetchData requested from " + server.Url()));
}

struct BadAnswer {
    const char* name;
    int status;
    std::string body;
    engine::LogLevel level;  // what the failure is logged as
    const char* logged;
};

TEST_F(GameSettingManagerTest, BadAnswersLeaveTheBuiltInSettingsAndTheBootGoesOn) {
    const std::string bomb = calyx::Zip::CompressToString(std::string(5u << 20, ' '));
    const std::vector<BadAnswer> cases = {
        {"not found", 404, "nothing here", engine::LogLevel::Warning, "with code 404"},
        {"server error", 500, calyx::Zip::CompressToString("{}"), engine::LogLevel::Warning, "with code 500"},
        {"three letters", 200, "abc", engine::LogLevel::Error, "Not Base64 of a zlib stream"},
        {"base64 of no zlib stream", 200, "aGVsbG8gd29ybGQ=", engine::LogLevel::Error, "Not Base64 of a zlib stream"},
        {"not json", 200, calyx::Zip::CompressToString("settings: yes"), engine::LogLevel::Warning, "Impossible to convert JSON"},
        {"json but no object", 200, calyx::Zip::CompressToString("[1, 2]"), engine::LogLevel::Warning, "Impossible to convert JSON"},
        {"empty after decoding", 200, calyx::Zip::CompressToString(""), engine::LogLevel::Warning, "Impossible to convert JSON"},
        {"inflates past 4 MiB", 200, bomb, engine::LogLevel::Error, "Not Base64 of a zlib stream"},
        {"body over 1 MiB", 200, std::string((1u << 20) + 1, 'A'), engine::LogLevel::Warning, "larger than 1048576 bytes"},
    };
    ASSERT_LT(bomb.size(), 64u * 1024) << "the over-inflating body must itself be small";
    for (const BadAnswer& c : cases) {
        SCOPED_TRACE(c.name);
        GameSettingManager::ResetForTests();
        m_lines.clear();
        LocalHttpServer server(c.status, c.body);
        engine::Engine e;
        GameSettingManager* m = Boot(e, server.Url());
        StepUntilFetched(e, m);
        EXPECT_EQ(m->Settings().m_sName, "GameSettings");
        EXPECT_FALSE(m_boot->WaitConditions());
        EXPECT_GE(Count(c.level), 1);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_LT(LongestLine(), 400u) << "a body is never logged whole";
    }
}

TEST_F(GameSettingManagerTest, ASlowServerIsCutOffByTheTimeout) {
    LocalHttpServer server(200, calyx::Zip::CompressToString("{}"), 3000ms);
    engine::Engine e;
    GameSettingManager* m = Boot(e, server.Url(), 200);
    auto start = std::chrono::steady_clock::now();
    StepUntilFetched(e, m);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
    EXPECT_EQ(m->Settings().m_sName, "GameSettings");
    EXPECT_TRUE(Logged("FetchData error"));
}

TEST_F(GameSettingManagerTest, NoEndpointMeansNoRequestAndNoWait) {
    LocalHttpServer server(200, calyx::Zip::CompressToString("{}"));
    engine::Engine e;
    GameSettingManager* m = Boot(e, "");
    e.Run(3);
    EXPECT_FALSE(m->RequestSent());
    EXPECT_FALSE(m->IsFetching());
    EXPECT_FALSE(m_boot->WaitConditions());
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(m->Settings().m_sName, "GameSettings");
    EXPECT_EQ(GameSettingManager().m_lTimeoutMs, 5000);
}

TEST_F(GameSettingManagerTest, ALaterCopyNeverFetchesAgain) {
    LocalHttpServer server(200, calyx::Zip::CompressToString("{}"));
    engine::Engine e;
    GameSettingManager* first = Boot(e, server.Url());
    StepUntilFetched(e, first);
    e.Destroy(first->GetGameObject());
    e.Step();
    GameSettingManager* second = Make(e, server.Url());
    e.Run(3);
    EXPECT_FALSE(second->RequestSent());
    EXPECT_EQ(server.Requests(), 1);
}

TEST(GameSettingsUrl, BucketFormNeedsEveryPart) {
    EXPECT_EQ(GameSettingManager::S3Url({"bucket", "settings.txt"}, "s3.example.net"),
              "http://bucket.s3.example.net/settings.txt");
    EXPECT_EQ(GameSettingManager::S3Url({"", "settings.txt"}, "s3.example.net"), "");
    EXPECT_EQ(GameSettingManager::S3Url({"bucket", ""}, "s3.example.net"), "");
    EXPECT_EQ(GameSettingManager::S3Url({"bucket", "settings.txt"}, ""), "");
}

TEST(Zip, RoundTripsTextAndRefusesBrokenStreams) {
    const std::string text = "{\"a\": \"\xc3\xa9t\xc3\xa9\"}";
    EXPECT_EQ(calyx::Zip::DecompressFromString(calyx::Zip::CompressToString(text)), text);
    const std::string z = calyx::Zip::Compress(text);
    EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x78) << "a zlib header";
    EXPECT_FALSE(calyx::Zip::Decompress(z.substr(0, z.size() - 3)).has_value()) << "truncated";
    EXPECT_FALSE(calyx::Zip::Decompress(z + "junk").has_value()) << "bytes after the end";
    EXPECT_FALSE(calyx::Zip::Decompress(calyx::Zip::Compress(std::string(100, 'x')), 99).has_value()) << "over the cap";
    EXPECT_TRUE(calyx::Zip::Decompress(calyx::Zip::Compress(std::string(100, 'x')), 100).has_value());
}

}  // namespace
}  // namespace duskmere
