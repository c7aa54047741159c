#include "framework/calyx/audio/AudioClipCatalogue.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "framework/calyx/persistence/QuickJson.h"

namespace calyx {
namespace {

using nlohmann::json;

const std::set<std::string, std::less<>> kWaves = {"sine", "square", "triangle", "saw", "noise"};

// Stops at the first problem: the message names the source, the field and what is wrong.
struct Checker {
    std::string_view sSource;
    std::string& sError;

    bool Fail(const std::string& sPath, std::string_view sWhat) {
        sError = fmt::format("{}: {}: {}", sSource, sPath, sWhat);
        return false;
    }
    bool OnlyKeys(const json& j, const std::string& sPath, std::initializer_list<std::string_view> aKeys) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool bKnown = false;
            for (std::string_view k : aKeys) bKnown = bKnown || it.key() == k;
            if (!bKnown) return Fail(sPath.empty() ? it.key() : sPath + "." + it.key(), "is not a known field");
        }
        return true;
    }
    bool PositiveNumber(const json& j, const std::string& sPath, float& fOut) {
        if (!j.is_number()) return Fail(sPath, "must be a number");
        const double d = j.get<double>();
        if (!std::isfinite(d) || d <= 0) return Fail(sPath, "must be greater than 0");
        fOut = static_cast<float>(d);
        return true;
    }
    bool Volume(const json& j, const std::string& sPath, float& fOut) {
        if (!j.is_number() || !(j.get<double>() >= 0 && j.get<double>() <= 1))
            return Fail(sPath, "must be a number from 0 to 1");
        fOut = j.get<float>();
        return true;
    }
};

}  // namespace

bool AudioClipCatalogue::Parse(std::string_view sJson, std::string_view sSourceName, std::string& sError) {
    m_aClips.clear();
    m_aVariants.clear();
    Checker c{sSourceName, sError};
    std::optional<json> quick = QuickParseJson(sJson);
    json kRoot = quick ? std::move(*quick) : json::parse(sJson, nullptr, false);
    if (kRoot.is_discarded()) return c.Fail("(file)", "is not valid JSON");
    if (!kRoot.is_object()) return c.Fail("(root)", "must be an object");
    if (!c.OnlyKeys(kRoot, "", {"version", "clips", "variants"})) return false;
    if (!kRoot.contains("version")) return c.Fail("version", "is missing");
    if (!kRoot["version"].is_number_integer() || kRoot["version"].get<std::int64_t>() != mk_iVersion)
        return c.Fail("version", fmt::format("must be {}", mk_iVersion));
    if (!kRoot.contains("clips") || !kRoot["clips"].is_array()) return c.Fail("clips", "must be a list");

    std::vector<AudioClipEntry> aClips;
    std::set<std::string, std::less<>> aNames;
    const json& aList = kRoot["clips"];
    for (std::size_t i = 0; i < aList.size(); ++i) {
        const std::string sPath = fmt::format("clips[{}]", i);
        const json& j = aList[i];
        if (!j.is_object()) return c.Fail(sPath, "must be an object");
        if (!c.OnlyKeys(j, sPath, {"name", "file", "synth", "length", "loop", "volume"})) return false;
        AudioClipEntry e;
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            return c.Fail(sPath + ".name", "must be a non-empty text");
        e.m_sName = j["name"].get<std::string>();
        if (!aNames.insert(e.m_sName).second) return c.Fail(sPath + ".name", "repeats the clip \"" + e.m_sName + "\"");
        if (!j.contains("length")) return c.Fail(sPath + ".length", "is missing");
        if (!c.PositiveNumber(j["length"], sPath + ".length", e.m_fLength)) return false;
        const bool bFile = j.contains("file");
        const bool bSynth = j.contains("synth");
        if (bFile == bSynth) return c.Fail(sPath, "needs exactly one of \"file\" and \"synth\"");
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) return c.Fail(sPath + ".loop", "must be true or false");
            e.m_bLoop = j["loop"].get<bool>();
        }
        // One volume per clip: a synthesised clip carries it with its other synth parameters.
        if (j.contains("volume")) {
            if (bSynth) return c.Fail(sPath + ".volume", "belongs in synth for a synthesised clip");
            if (!c.Volume(j["volume"], sPath + ".volume", e.m_fVolume)) return false;
        }
        if (bFile) {
            if (!j["file"].is_string() || j["file"].get<std::string>().empty())
                return c.Fail(sPath + ".file", "must be a non-empty text");
            e.m_sFile = j["file"].get<std::string>();
            // Clip files stay inside the content folder.
            const std::filesystem::path p(e.m_sFile);
            bool bEscapes = p.is_absolute();
            for (const auto& part : p) bEscapes = bEscapes || part == "..";
            if (bEscapes) return c.Fail(sPath + ".file", "must be a path inside the content folder");
        } else {
            const json& s = j["synth"];
            const std::string sSynth = sPath + ".synth";
            if (!s.is_object()) return c.Fail(sSynth, "must be an object");
            if (!c.OnlyKeys(s, sSynth, {"wave", "frequency", "volume"})) return false;
            ClipSynthesis k;
            if (!s.contains("wave") || !s["wave"].is_string() || !kWaves.count(s["wave"].get<std::string>()))
                return c.Fail(sSynth + ".wave", "must be one of sine, square, triangle, saw, noise");
            k.m_sWave = s["wave"].get<std::string>();
            if (!s.contains("frequency")) return c.Fail(sSynth + ".frequency", "is missing");
            if (!c.PositiveNumber(s["frequency"], sSynth + ".frequency", k.m_fFrequency)) return false;
            if (s.contains("volume") && !c.Volume(s["volume"], sSynth + ".volume", k.m_fVolume)) return false;
            e.m_fVolume = k.m_fVolume;
            e.m_oSynth = k;
        }
        aClips.push_back(std::move(e));
    }

    std::vector<AudioVariantsEntry> aVariants;
    if (kRoot.contains("variants")) {
        const json& kGroups = kRoot["variants"];
        if (!kGroups.is_object()) return c.Fail("variants", "must be an object");
        for (auto it = kGroups.begin(); it != kGroups.end(); ++it) {
            const std::string sPath = "variants." + it.key();
            const json& g = it.value();
            if (it.key().empty()) return c.Fail("variants", "a group needs a non-empty name");
            if (aNames.count(it.key())) return c.Fail(sPath, "has the name of a clip");
            if (!g.is_object()) return c.Fail(sPath, "must be an object");
            if (!c.OnlyKeys(g, sPath, {"selection", "clips"})) return false;
            AudioVariantsEntry v;
            v.m_sName = it.key();
            const std::string sSelection = g.contains("selection") && g["selection"].is_string()
                                               ? g["selection"].get<std::string>()
                                               : std::string();
            if (sSelection == "Random") v.m_eSelection = eVariantsSelection::Random;
            else if (sSelection == "RoundRobin") v.m_eSelection = eVariantsSelection::RoundRobin;
            else return c.Fail(sPath + ".selection", "must be Random or RoundRobin");
            if (!g.contains("clips") || !g["clips"].is_array() || g["clips"].empty())
                return c.Fail(sPath + ".clips", "must be a list of at least one clip");
            for (std::size_t i = 0; i < g["clips"].size(); ++i) {
                const json& kClip = g["clips"][i];
                const std::string sClipPath = fmt::format("{}.clips[{}]", sPath, i);
                if (!kClip.is_string()) return c.Fail(sClipPath, "must be a text");
                if (!aNames.count(kClip.get<std::string>()))
                    return c.Fail(sClipPath, "names no clip \"" + kClip.get<std::string>() + "\"");
                v.m_asClips.push_back(kClip.get<std::string>());
            }
            aVariants.push_back(std::move(v));
        }
    }
    m_aClips = std::move(aClips);
    m_aVariants = std::move(aVariants);
    return true;
}

bool AudioClipCatalogue::LoadFile(const std::string& sContentDir, std::string& sError) {
    const std::filesystem::path p = std::filesystem::path(sContentDir) / mk_sDefaultFile;
    std::optional<std::string> oText = engine::FileSystem::ReadFile(p.string());
    if (!oText) {
        m_aClips.clear();
        m_aVariants.clear();
        sError = fmt::format("{}: can't be read", p.string());
        return false;
    }
    return Parse(*oText, p.string(), sError);
}

void AudioClipCatalogue::RegisterAll(engine::AudioSystem& kAudio) const {
    for (const AudioClipEntry& e : m_aClips) {
        std::string sPath = e.m_sFile;
        if (e.m_oSynth)
            sPath = fmt::format("synth:{}:{}:{}", e.m_oSynth->m_sWave, e.m_oSynth->m_fFrequency, e.m_oSynth->m_fVolume);
        kAudio.RegisterClip(e.m_sName, e.m_fLength, std::move(sPath));
    }
}

std::optional<AudioClipVariants> AudioClipCatalogue::MakeVariants(std::string_view sName,
                                                                 const engine::AudioSystem& kAudio) const {
    AudioClipVariants kVariants;
    std::vector<std::string> aNames;
    if (const AudioVariantsEntry* v = FindVariants(sName)) {
        kVariants.m_eVariantsSelection = v->m_eSelection;
        aNames = v->m_asClips;
    } else if (Find(sName)) {
        aNames.emplace_back(sName);
    } else {
        engine::Log::Warning("AudioClipCatalogue - MakeVariants(). Unknown sound {}", sName);
        return std::nullopt;
    }
    for (const std::string& sClip : aNames)
        if (engine::AudioClipPtr kClip = kAudio.FindClip(sClip)) kVariants.m_akVariants.push_back(std::move(kClip));
    if (kVariants.m_akVariants.empty()) {
        engine::Log::Warning("AudioClipCatalogue - MakeVariants(). No clip of {} is registered", sName);
        return std::nullopt;
    }
    return kVariants;
}

const AudioClipEntry* AudioClipCatalogue::Find(std::string_view sName) const {
    for (const AudioClipEntry& e : m_aClips)
        if (e.m_sName == sName) return &e;
    return nullptr;
}

const AudioVariantsEntry* AudioClipCatalogue::FindVariants(std::string_view sName) const {
    for (const AudioVariantsEntry& v : m_aVariants)
        if (v.m_sName == sName) return &v;
    return nullptr;
}

}  // namespace calyx
