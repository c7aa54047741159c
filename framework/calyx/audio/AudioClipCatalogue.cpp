#include "framework/calyx/audio/AudioClipCatalogue.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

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
};

}  // namespace

bool AudioClipCatalogue::Parse(std::string_view sJson, std::string_view sSourceName, std::string& sError) {
    m_aClips.clear();
    Checker c{sSourceName, sError};
    json kRoot = json::parse(sJson, nullptr, false);
    if (kRoot.is_discarded()) return c.Fail("(file)", "is not valid JSON");
    if (!kRoot.is_object()) return c.Fail("(root)", "must be an object");
    if (!c.OnlyKeys(kRoot, "", {"version", "clips"})) return false;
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
        if (!c.OnlyKeys(j, sPath, {"name", "file", "synth", "length"})) return false;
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
            if (s.contains("volume")) {
                if (!s["volume"].is_number() || s["volume"].get<double>() < 0 || s["volume"].get<double>() > 1)
                    return c.Fail(sSynth + ".volume", "must be a number from 0 to 1");
                k.m_fVolume = s["volume"].get<float>();
            }
            e.m_oSynth = k;
        }
        aClips.push_back(std::move(e));
    }
    m_aClips = std::move(aClips);
    return true;
}

bool AudioClipCatalogue::LoadFile(const std::string& sContentDir, std::string& sError) {
    const std::filesystem::path p = std::filesystem::path(sContentDir) / mk_sDefaultFile;
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        m_aClips.clear();
        sError = fmt::format("{}: can't be read", p.string());
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), p.string(), sError);
}

void AudioClipCatalogue::RegisterAll(engine::AudioSystem& kAudio) const {
    for (const AudioClipEntry& e : m_aClips) {
        std::string sPath = e.m_sFile;
        if (e.m_oSynth)
            sPath = fmt::format("synth:{}:{}:{}", e.m_oSynth->m_sWave, e.m_oSynth->m_fFrequency, e.m_oSynth->m_fVolume);
        kAudio.RegisterClip(e.m_sName, e.m_fLength, std::move(sPath));
    }
}

const AudioClipEntry* AudioClipCatalogue::Find(std::string_view sName) const {
    for (const AudioClipEntry& e : m_aClips)
        if (e.m_sName == sName) return &e;
    return nullptr;
}

}  // namespace calyx
