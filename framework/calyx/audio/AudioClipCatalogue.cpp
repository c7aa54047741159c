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

using json = JsonValue;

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
        for (const json& m : j) {
            bool bKnown = false;
            for (std::string_view k : aKeys) bKnown = bKnown || m.Key() == k;
            if (!bKnown) return Fail(sPath.empty() ? std::string(m.Key()) : sPath + "." + std::string(m.Key()), "is not a known field");
        }
        return true;
    }
    bool PositiveNumber(const json& j, const std::string& sPath, float& fOut) {
        if (!j.IsNumber()) return Fail(sPath, "must be a number");
        const double d = j.As<double>();
        if (!std::isfinite(d) || d <= 0) return Fail(sPath, "must be greater than 0");
        fOut = static_cast<float>(d);
        return true;
    }
    bool Volume(const json& j, const std::string& sPath, float& fOut) {
        if (!j.IsNumber() || !(j.As<double>() >= 0 && j.As<double>() <= 1))
            return Fail(sPath, "must be a number from 0 to 1");
        fOut = j.As<float>();
        return true;
    }
};

// A non-empty string member, or nothing.
std::optional<std::string_view> Text(const json* v) {
    if (!v || !v->IsString() || v->Str().empty()) return std::nullopt;
    return v->Str();
}

}  // namespace

bool AudioClipCatalogue::Parse(std::string_view sJson, std::string_view sSourceName, std::string& sError) {
    m_aClips.clear();
    m_aVariants.clear();
    Checker c{sSourceName, sError};
    std::string text(sJson);
    std::optional<JsonTree> tree = JsonTree::Parse(text);
    if (!tree) {
        const nlohmann::json general = nlohmann::json::parse(sJson, nullptr, false);
        if (general.is_discarded()) return c.Fail("(file)", "is not valid JSON");
        tree.emplace(general);
    }
    const json& kRoot = tree->Root();
    if (!kRoot.IsObject()) return c.Fail("(root)", "must be an object");
    if (!c.OnlyKeys(kRoot, "", {"version", "clips", "variants"})) return false;
    const json* version = kRoot.Find("version");
    if (!version) return c.Fail("version", "is missing");
    if (!version->IsWhole() || version->As<std::int64_t>() != mk_iVersion)
        return c.Fail("version", fmt::format("must be {}", mk_iVersion));
    const json* clips = kRoot.Find("clips");
    if (!clips || !clips->IsArray()) return c.Fail("clips", "must be a list");

    std::vector<AudioClipEntry> aClips;
    aClips.reserve(clips->Size());
    std::set<std::string, std::less<>> aNames;
    const json& aList = *clips;
    for (std::size_t i = 0; i < aList.Size(); ++i) {
        const std::string sPath = fmt::format("clips[{}]", i);
        const json& j = aList[i];
        if (!j.IsObject()) return c.Fail(sPath, "must be an object");
        if (!c.OnlyKeys(j, sPath, {"name", "file", "synth", "length", "loop", "volume"})) return false;
        AudioClipEntry e;
        const std::optional<std::string_view> name = Text(j.Find("name"));
        if (!name) return c.Fail(sPath + ".name", "must be a non-empty text");
        e.m_sName = *name;
        if (!aNames.insert(e.m_sName).second) return c.Fail(sPath + ".name", "repeats the clip \"" + e.m_sName + "\"");
        const json* length = j.Find("length");
        if (!length) return c.Fail(sPath + ".length", "is missing");
        if (!c.PositiveNumber(*length, sPath + ".length", e.m_fLength)) return false;
        const json* file = j.Find("file");
        const json* synth = j.Find("synth");
        const bool bFile = file != nullptr;
        const bool bSynth = synth != nullptr;
        if (bFile == bSynth) return c.Fail(sPath, "needs exactly one of \"file\" and \"synth\"");
        if (const json* loop = j.Find("loop")) {
            if (!loop->IsBool()) return c.Fail(sPath + ".loop", "must be true or false");
            e.m_bLoop = loop->Bool();
        }
        // One volume per clip: a synthesised clip carries it with its other synth parameters.
        if (const json* volume = j.Find("volume")) {
            if (bSynth) return c.Fail(sPath + ".volume", "belongs in synth for a synthesised clip");
            if (!c.Volume(*volume, sPath + ".volume", e.m_fVolume)) return false;
        }
        if (bFile) {
            const std::optional<std::string_view> path = Text(file);
            if (!path) return c.Fail(sPath + ".file", "must be a non-empty text");
            e.m_sFile = *path;
            // Clip files stay inside the content folder.
            const std::filesystem::path p(e.m_sFile);
            bool bEscapes = p.is_absolute();
            for (const auto& part : p) bEscapes = bEscapes || part == "..";
            if (bEscapes) return c.Fail(sPath + ".file", "must be a path inside the content folder");
        } else {
            const json& s = *synth;
            const std::string sSynth = sPath + ".synth";
            if (!s.IsObject()) return c.Fail(sSynth, "must be an object");
            if (!c.OnlyKeys(s, sSynth, {"wave", "frequency", "volume"})) return false;
            ClipSynthesis k;
            const json* wave = s.Find("wave");
            if (!wave || !wave->IsString() || !kWaves.count(wave->Str()))
                return c.Fail(sSynth + ".wave", "must be one of sine, square, triangle, saw, noise");
            k.m_sWave = wave->Str();
            const json* frequency = s.Find("frequency");
            if (!frequency) return c.Fail(sSynth + ".frequency", "is missing");
            if (!c.PositiveNumber(*frequency, sSynth + ".frequency", k.m_fFrequency)) return false;
            if (const json* volume = s.Find("volume"); volume && !c.Volume(*volume, sSynth + ".volume", k.m_fVolume))
                return false;
            e.m_fVolume = k.m_fVolume;
            e.m_oSynth = k;
        }
        aClips.push_back(std::move(e));
    }

    std::vector<AudioVariantsEntry> aVariants;
    if (const json* groups = kRoot.Find("variants")) {
        const json& kGroups = *groups;
        if (!kGroups.IsObject()) return c.Fail("variants", "must be an object");
        for (const json& g : kGroups) {
            const std::string sPath = "variants." + std::string(g.Key());
            if (g.Key().empty()) return c.Fail("variants", "a group needs a non-empty name");
            if (aNames.count(g.Key())) return c.Fail(sPath, "has the name of a clip");
            if (!g.IsObject()) return c.Fail(sPath, "must be an object");
            if (!c.OnlyKeys(g, sPath, {"selection", "clips"})) return false;
            AudioVariantsEntry v;
            v.m_sName = g.Key();
            const json* selection = g.Find("selection");
            const std::string_view sSelection = selection && selection->IsString() ? selection->Str() : std::string_view();
            if (sSelection == "Random") v.m_eSelection = eVariantsSelection::Random;
            else if (sSelection == "RoundRobin") v.m_eSelection = eVariantsSelection::RoundRobin;
            else return c.Fail(sPath + ".selection", "must be Random or RoundRobin");
            const json* list = g.Find("clips");
            if (!list || !list->IsArray() || list->Empty())
                return c.Fail(sPath + ".clips", "must be a list of at least one clip");
            for (std::size_t i = 0; i < list->Size(); ++i) {
                const json& kClip = (*list)[i];
                const std::string sClipPath = fmt::format("{}.clips[{}]", sPath, i);
                if (!kClip.IsString()) return c.Fail(sClipPath, "must be a text");
                if (!aNames.count(kClip.Str()))
                    return c.Fail(sClipPath, "names no clip \"" + std::string(kClip.Str()) + "\"");
                v.m_asClips.emplace_back(kClip.Str());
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
