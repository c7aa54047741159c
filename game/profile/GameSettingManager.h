#pragma once
// The remote settings: at boot, one HTTP GET of a Base64 zlib JSON file, which replaces the
// built-in settings record when it decodes. Nothing is asked of the network unless an
// endpoint is configured (a build setting or settings.json; empty by default). The request
// is bounded (5 s, a 1 MiB body, 4 MiB inflated), the body is never logged whole, and any
// bad answer leaves the built-in settings in force. The boot waits while the request runs.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class HttpRequest;
}

namespace duskmere {

// The game's settings record: it has no members, only its name.
struct GameSettings {
    std::string m_sName = "GameSettings";

    // A new record named "FetchedGameSettings", or none for empty text, bad JSON or JSON
    // that is not an object (logged).
    static std::optional<GameSettings> Deserialize(std::string_view sJson);
    static std::string Serialize(const GameSettings* kSettings);
};

struct GameSettingsS3Data {
    std::string m_sBucket;
    std::string m_sFileName;
    const std::string& Bucket() const { return m_sBucket; }
    const std::string& FileName() const { return m_sFileName; }
};

class GameSettingManager : public engine::Component {
public:
    // {0} bucket, {1} file name, {2} the storage service's endpoint host.
    static constexpr std::string_view ms_sS3Path = "http://{0}.{2}/{1}";
    static constexpr long kTimeoutMs = 5000;
    static constexpr std::size_t kMaxBodyBytes = 1u << 20;
    // How much of a body a log line shows.
    static constexpr std::size_t kLogPrefix = 64;

    GameSettingManager();
    ~GameSettingManager() override;

    static GameSettingManager* Instance() { return ms_kInstance; }
    static void ResetForTests();
    // "http://bucket.host/file", or empty when any part is missing.
    static std::string S3Url(const GameSettingsS3Data& kData, std::string_view sEndpointHost);
    // Length and the first few characters, for logs.
    static std::string Describe(std::string_view sBody);

    // Authored, before creation. An explicit URL wins over the bucket form.
    bool m_bOnlineFetch = true;
    GameSettings m_kSettings;
    GameSettingsS3Data m_kSettingsS3;
    std::string m_sEndpointHost;
    std::string m_sUrl;
    long m_lTimeoutMs = kTimeoutMs;

    const GameSettings& Settings() const { return m_kSettingsInForce; }
    bool IsFetching() const { return m_bFetching; }
    bool RequestSent() const { return m_bRequestSent; }
    // Decodes and applies a body as a download would; false when it left the settings as they were.
    bool ApplyBody(std::string_view sBody);
    static void ComputeSettings() {}

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine FetchRoutine(std::string sUrl);

    static inline GameSettingManager* ms_kInstance = nullptr;
    static inline bool ms_bStarted = false;  // one fetch per run, even from later copies
    GameSettings m_kSettingsInForce;
    bool m_bFetching = false;
    bool m_bRequestSent = false;
    std::unique_ptr<engine::HttpRequest> m_kRequest;
};

}  // namespace duskmere
