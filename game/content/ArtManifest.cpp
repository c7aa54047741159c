#include "game/content/ArtManifest.h"

#include <cctype>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "framework/calyx/persistence/QuickJson.h"
#include "game/content/ContentBounds.h"

namespace duskmere {
namespace {

using json = nlohmann::json;

namespace cb = content_bounds;

bool InRange(const json& j, double lo, double hi) {
    return j.is_number() && j.get<double>() >= lo && j.get<double>() <= hi;
}

bool ReadPair(const json& j, const char* sKey, engine::Vector2& v) {
    auto it = j.find(sKey);
    if (it == j.end()) return true;  // optional
    // Sizes and pivots far beyond any sprite are typing errors.
    if (!it->is_array() || it->size() != 2 || !InRange((*it)[0], cb::kArtPair.min, cb::kArtPair.max) ||
        !InRange((*it)[1], cb::kArtPair.min, cb::kArtPair.max))
        return false;
    v = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    return true;
}

// An optional positive scale; false when present and not one.
bool ReadScale(const json& j, const char* sKey, float& out) {
    auto it = j.find(sKey);
    if (it == j.end()) return true;
    if (!InRange(*it, cb::kPixelsPerUnit.min, cb::kPixelsPerUnit.max)) return false;
    out = it->get<float>();
    return true;
}

// The service each engine holds.
struct ArtService {
    ArtManifest kArt;
};

}  // namespace

std::string ArtManifest::Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string ArtManifest::LoadFile(const std::string& sContentDir) {
    const std::string sFile = "art/manifest.json";
    auto text = engine::FileSystem::ReadFile(sContentDir + "/" + sFile);
    if (!text) return sFile + ": file not found";
    return Parse(*text, sFile);
}

std::string ArtManifest::Parse(const std::string& sText, const std::string& sFile) {
    m_kSprites.clear();
    m_kSequences.clear();
    m_kDocument.reset();
    std::string sError = ParseInto(sText, sFile);
    // A broken file keeps nothing, so no half of it is ever drawn.
    if (!sError.empty()) {
        m_kSprites.clear();
        m_kSequences.clear();
        m_kDocument.reset();
    }
    return sError;
}

std::string ArtManifest::ParseInto(const std::string& sText, const std::string& sFile) {
    std::optional<json> quick = calyx::QuickParseJson(sText);
    json root = quick ? std::move(*quick) : json::parse(sText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return sFile + ": not a JSON object";
    float fDefaultPPU = 100.0f;
    if (!ReadScale(root, "pixelsPerUnit", fDefaultPPU))
        return sFile + ": pixelsPerUnit: must be a number above 0, at most 100000";
    const json* sprites = root.contains("sprites") ? &root["sprites"] : nullptr;
    if (!sprites || !sprites->is_array()) return sFile + ": sprites: must be a list";
    for (std::size_t i = 0; i < sprites->size(); ++i) {
        const json& s = (*sprites)[i];
        std::string field = fmt::format("sprites[{}]", i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return fmt::format("{}: {}.name: must be a text", sFile, field);
        engine::Vector2 size, pivot{0.5f, 0.5f};
        if (!ReadPair(s, "size", size)) return fmt::format("{}: {}.size: must be two numbers", sFile, field);
        if (!ReadPair(s, "pivot", pivot)) return fmt::format("{}: {}.pivot: must be two numbers", sFile, field);
        float fPPU = fDefaultPPU;
        if (!ReadScale(s, "pixelsPerUnit", fPPU))
            return fmt::format("{}: {}.pixelsPerUnit: must be a number above 0, at most 100000", sFile, field);
        std::string name = s["name"].get<std::string>();
        m_kSprites[Fold(name)] = engine::MakeSprite(name, pivot, fPPU, size);
    }
    if (root.contains("sequences")) {
        const json& seqs = root["sequences"];
        if (!seqs.is_array()) return sFile + ": sequences: must be a list";
        for (std::size_t i = 0; i < seqs.size(); ++i) {
            const json& q = seqs[i];
            std::string field = fmt::format("sequences[{}]", i);
            if (!q.is_object() || !q.contains("name") || !q["name"].is_string())
                return fmt::format("{}: {}.name: must be a text", sFile, field);
            if (!q.contains("frames") || !q["frames"].is_array() || q["frames"].empty())
                return fmt::format("{}: {}.frames: must be a list of sprite names", sFile, field);
            auto clip = std::make_shared<calyx::SpriteAnimationData>();
            for (const json& f : q["frames"]) {
                if (!f.is_string()) return fmt::format("{}: {}.frames: must be a list of sprite names", sFile, field);
                auto it = m_kSprites.find(Fold(f.get<std::string>()));
                if (it == m_kSprites.end())
                    return fmt::format("{}: {}.frames: \"{}\" is not a sprite of the manifest", sFile, field,
                                       f.get<std::string>());
                clip->m_asFrames.push_back(it->second);
            }
            auto fps = q.find("fps");
            if (fps == q.end() || !fps->is_number_integer() || !InRange(*fps, 1, 120))
                return fmt::format("{}: {}.fps: must be a whole number from 1 to 120", sFile, field);
            clip->m_iFPS = static_cast<std::int16_t>(fps->get<int>());
            auto loop = q.find("loop");
            if (loop != q.end() && !loop->is_boolean()) return fmt::format("{}: {}.loop: must be true or false", sFile, field);
            m_kSequences[Fold(q["name"].get<std::string>())] = {clip, loop != q.end() && loop->get<bool>()};
        }
    }
    m_kDocument = std::make_shared<const json>(std::move(root));
    return {};
}

engine::SpritePtr ArtManifest::Sprite(std::string_view sName) const {
    // Names are short: folded on the stack, so a sprite asked for mid-match does not allocate.
    char acFolded[128];
    if (sName.size() <= sizeof acFolded) {
        for (std::size_t i = 0; i < sName.size(); ++i)
            acFolded[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(sName[i])));
        auto it = m_kSprites.find(std::string_view(acFolded, sName.size()));
        if (it != m_kSprites.end()) return it->second;
        return engine::MakeSprite(std::string(sName));
    }
    auto it = m_kSprites.find(Fold(sName));
    if (it != m_kSprites.end()) return it->second;
    return engine::MakeSprite(std::string(sName));
}

bool ArtManifest::HasSprite(std::string_view sName) const { return m_kSprites.count(Fold(sName)) != 0; }

calyx::SpriteAnimationDataPtr ArtManifest::Clip(std::string_view sName) const {
    auto it = m_kSequences.find(Fold(sName));
    return it == m_kSequences.end() ? nullptr : it->second.kClip;
}

bool ArtManifest::Loops(std::string_view sName) const {
    auto it = m_kSequences.find(Fold(sName));
    return it != m_kSequences.end() && it->second.bLoop;
}

calyx::SpriteAnimationDataPtr ArtManifest::ClipOrStill(std::string_view sSequence, std::string_view sStill,
                                                       int iFPS) const {
    if (auto clip = Clip(sSequence)) return clip;
    auto still = std::make_shared<calyx::SpriteAnimationData>();
    still->m_asFrames.push_back(Sprite(sStill));
    still->m_iFPS = static_cast<std::int16_t>(iFPS > 0 ? iFPS : 8);
    return still;
}

ArtManifest& ArtManifest::Of(engine::Engine& kEngine) { return kEngine.Services().Get<ArtService>().kArt; }

void ArtManifest::Install(engine::Engine& kEngine, const ArtManifest& kArt) { Of(kEngine) = kArt; }

}  // namespace duskmere
