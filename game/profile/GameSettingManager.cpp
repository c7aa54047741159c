#include "game/profile/GameSettingManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpRequest.h"
#include "framework/calyx/boot/Boot.h"
#include "framework/calyx/persistence/Zip.h"

namespace duskmere {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\r' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<GameSettings> GameSettings::Deserialize(std::string_view sJson) {
    if (sJson.empty()) return std::nullopt;
    auto j = nlohmann::json::parse(sJson, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error("GameSettings - Deserialize(). Not a JSON object ({})", GameSettingManager::Describe(sJson));
        return std::nullopt;
    }
    // The record has no members: whatever the object holds is ignored.
    GameSettings kFetched;
    kFetched.m_sName = "FetchedGameSettings";
    return kFetched;
}

std::string GameSettings::Serialize(const GameSettings* kSettings) { return kSettings ? "{}" : ""; }

GameSettingManager::GameSettingManager() = default;
GameSettingManager::~GameSettingManager() = default;

void GameSettingManager::ResetForTests() {
    ms_kInstance = nullptr;
    ms_bStarted = false;
}

std::string GameSettingManager::S3Url(const GameSettingsS3Data& kData, std::string_view sEndpointHost) {
    if (kData.Bucket().empty() || kData.FileName().empty() || sEndpointHost.empty()) return {};
    return "http://" + kData.Bucket() + "." + std::string(sEndpointHost) + "/" + kData.FileName();
}

std::string GameSettingManager::Describe(std::string_view sBody) {
    std::string s = std::to_string(sBody.size()) + " bytes";
    if (sBody.empty()) return s;
    std::string prefix;
    for (char c : sBody.substr(0, kLogPrefix)) prefix += (c >= 32 && c < 127) ? c : '?';
    return s + ", \"" + prefix + (sBody.size() > kLogPrefix ? "...\"" : "\"");
}

void GameSettingManager::OnCreate() {
    if (ms_kInstance || ms_bStarted) return;
    ms_kInstance = this;
    ms_bStarted = true;
    m_kSettingsInForce = m_kSettings;
    if (!m_bOnlineFetch) return;
    std::string sUrl = m_sUrl.empty() ? S3Url(m_kSettingsS3, m_sEndpointHost) : m_sUrl;
    if (sUrl.empty()) {
        engine::Log::Message("GameSettingManager - Awake(). No settings endpoint configured; the built-in settings stay");
        return;
    }
    m_bFetching = true;
    if (calyx::Boot* kBoot = calyx::Boot::Find(GetEngine()))
        kBoot->AddExternalWaitCondition([this] { return m_bFetching; });
    StartRoutine(FetchRoutine(std::move(sUrl)));
}

void GameSettingManager::OnDestroy() {
    if (ms_kInstance == this) ms_kInstance = nullptr;
}

engine::Routine GameSettingManager::FetchRoutine(std::string sUrl) {
    m_bFetching = true;
    engine::Log::Message("FetchData requested from " + sUrl);
    m_kRequest = engine::HttpRequest::Get(sUrl, engine::HttpLimits{m_lTimeoutMs, kMaxBodyBytes});
    m_bRequestSent = true;
    auto done = [this] { return m_kRequest->IsDone(); };
    co_await engine::Until(done);
    const engine::HttpRequest& r = *m_kRequest;
    if (!r.Error().empty() || r.StatusCode() != 200) {
        engine::Log::Warning("GameSettingManager - FetchData error {} with code {}",
                             r.Error().empty() ? "HTTP error" : r.Error(), r.StatusCode());
    } else {
        engine::Log::Message("Data Fetched : " + Describe(r.Body()));
        ApplyBody(r.Body());
    }
    m_kRequest.reset();
    m_bFetching = false;
}

bool GameSettingManager::ApplyBody(std::string_view sBody) {
    auto decoded = calyx::Zip::DecompressFromString(Trim(sBody));
    if (!decoded) {
        engine::Log::Error("GameSettingManager - ApplyBody(). Not Base64 of a zlib stream within {} bytes ({})",
                           calyx::Zip::kMaxInflatedBytes, Describe(sBody));
        return false;
    }
    engine::Log::Message("Received {} Decompressed {}", Describe(sBody), Describe(*decoded));
    auto kFetched = GameSettings::Deserialize(*decoded);
    if (!kFetched) {
        engine::Log::Warning("GameSettingManager - Impossible to convert JSON {} to a GameSettings object", Describe(sBody));
        return false;
    }
    m_kSettingsInForce = *kFetched;
    return true;
}

}  // namespace duskmere
