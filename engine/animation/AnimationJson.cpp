#include "engine/animation/AnimationJson.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace engine {
namespace {

using nlohmann::json;

// Thrown inside the parser only, caught at its entry points.
struct Problem {
    std::string message;
};

[[noreturn]] void Fail(std::string_view where, std::string_view what) {
    throw Problem{fmt::format("{}: {}", where, what)};
}

void CheckFields(const json& j, std::string_view where, std::initializer_list<std::string_view> known) {
    if (!j.is_object()) Fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || it.key() == k;
        if (!ok) Fail(where, fmt::format("unknown field \"{}\"", it.key()));
    }
}

const json* Field(const json& j, const char* name) {
    auto it = j.find(name);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

float Number(const json& j, std::string_view where) {
    if (!j.is_number()) Fail(where, "expected a number");
    double d = j.get<double>();
    if (!std::isfinite(d)) Fail(where, "expected a finite number");
    return static_cast<float>(d);
}

std::string Text(const json& j, std::string_view where) {
    if (!j.is_string()) Fail(where, "expected a string");
    return j.get<std::string>();
}

template <class E>
E Choice(const json& j, std::string_view where, std::initializer_list<std::pair<std::string_view, E>> choices) {
    std::string s = Text(j, where);
    std::string names;
    for (const auto& [name, value] : choices) {
        if (s == name) return value;
        names += names.empty() ? "" : ", ";
        names += fmt::format("\"{}\"", name);
    }
    Fail(where, fmt::format("\"{}\" is not one of {}", s, names));
}

float Tangent(const json& j, std::string_view where) {
    if (j.is_string()) {
        if (j.get<std::string>() == "step") return kStepTangent;
        Fail(where, "expected a number or \"step\"");
    }
    return Number(j, where);
}

WrapMode CurveWrap(const json& j, std::string_view where) {
    return Choice<WrapMode>(j, where, {{"clamp", WrapMode::Clamp}, {"loop", WrapMode::Loop}, {"pingPong", WrapMode::PingPong}});
}

AnimationCurve Curve(const json& j, const std::string& where, std::initializer_list<std::string_view> extraFields) {
    std::vector<std::string_view> known{"keys", "tangents", "preWrap", "postWrap"};
    known.insert(known.end(), extraFields.begin(), extraFields.end());
    if (!j.is_object()) Fail(where, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            Fail(where, fmt::format("unknown field \"{}\"", it.key()));

    const json* keys = Field(j, "keys");
    if (!keys) Fail(where, "missing field \"keys\"");
    if (!keys->is_array() || keys->empty()) Fail(where + ".keys", "expected a non-empty array of keys");

    std::vector<Keyframe> frames;
    std::vector<bool> explicitTangents;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        std::string at = fmt::format("{}.keys[{}]", where, i);
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            Fail(at, "expected [time, value] or [time, value, inTangent, outTangent]");
        Keyframe f(Number(k[0], at + "[0]"), Number(k[1], at + "[1]"));
        if (k.size() == 4) {
            f.inTangent = Tangent(k[2], at + "[2]");
            f.outTangent = Tangent(k[3], at + "[3]");
        }
        if (!frames.empty() && !(f.time > frames.back().time))
            Fail(at, fmt::format("time {} is not after the previous key's {}", f.time, frames.back().time));
        frames.push_back(f);
        explicitTangents.push_back(k.size() == 4);
    }

    AnimationCurve curve(frames);
    if (const json* t = Field(j, "tangents")) {
        enum class Mode { Flat, Linear, Smooth };
        Mode mode = Choice<Mode>(*t, where + ".tangents",
                                 {{"flat", Mode::Flat}, {"linear", Mode::Linear}, {"smooth", Mode::Smooth}});
        if (mode == Mode::Linear) curve.SetLinearTangents();
        if (mode == Mode::Smooth) curve.SetSmoothTangents();
        // Slopes written on a key win over the computed ones.
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (explicitTangents[i]) curve.MoveKey(static_cast<int>(i), frames[i]);
    }
    if (const json* w = Field(j, "preWrap")) curve.SetPreWrapMode(CurveWrap(*w, where + ".preWrap"));
    if (const json* w = Field(j, "postWrap")) curve.SetPostWrapMode(CurveWrap(*w, where + ".postWrap"));
    return curve;
}

float Unit(const json& j, std::string_view where) {
    float v = Number(j, where);
    if (v < 0 || v > 1) Fail(where, fmt::format("{} is outside [0, 1]", v));
    return v;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color ColorValue(const json& j, const std::string& where) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        bool ok = s.size() == 7 && s[0] == '#';
        for (std::size_t i = 1; ok && i < s.size(); ++i) ok = HexDigit(s[i]) >= 0;
        if (!ok) Fail(where, fmt::format("\"{}\" is not a colour \"#RRGGBB\"", s));
        auto byte = [&](int i) { return static_cast<float>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])) / 255.0f; };
        return {byte(1), byte(3), byte(5), 1};
    }
    if (j.is_array() && j.size() == 3)
        return {Unit(j[0], where + "[0]"), Unit(j[1], where + "[1]"), Unit(j[2], where + "[2]"), 1};
    Fail(where, "expected \"#RRGGBB\" or [r, g, b]");
}

Gradient GradientValue(const json& j, const std::string& where) {
    CheckFields(j, where, {"colors", "alphas", "mode"});
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    if (const json* c = Field(j, "colors")) {
        if (!c->is_array()) Fail(where + ".colors", "expected an array");
        for (std::size_t i = 0; i < c->size(); ++i) {
            std::string at = fmt::format("{}.colors[{}]", where, i);
            const json& k = (*c)[i];
            if (!k.is_array() || k.size() != 2) Fail(at, "expected [colour, time]");
            colors.push_back({ColorValue(k[0], at + "[0]"), Unit(k[1], at + "[1]")});
        }
    }
    if (const json* a = Field(j, "alphas")) {
        if (!a->is_array()) Fail(where + ".alphas", "expected an array");
        for (std::size_t i = 0; i < a->size(); ++i) {
            std::string at = fmt::format("{}.alphas[{}]", where, i);
            const json& k = (*a)[i];
            if (!k.is_array() || k.size() != 2) Fail(at, "expected [alpha, time]");
            alphas.push_back({Unit(k[0], at + "[0]"), Unit(k[1], at + "[1]")});
        }
    }
    Gradient g(std::move(colors), std::move(alphas));
    if (const json* m = Field(j, "mode"))
        g.SetMode(Choice<GradientMode>(*m, where + ".mode", {{"blend", GradientMode::Blend}, {"fixed", GradientMode::Fixed}}));
    return g;
}

std::shared_ptr<AnimationClip> Clip(const json& j, const std::string& src) {
    CheckFields(j, src, {"name", "length", "wrapMode", "curves", "events"});
    const json* name = Field(j, "name");
    if (!name) Fail(src, "missing field \"name\"");
    auto clip = std::make_shared<AnimationClip>(Text(*name, src + ": name"));
    if (clip->Name().empty()) Fail(src + ": name", "must not be empty");

    if (const json* l = Field(j, "length")) {
        float length = Number(*l, src + ": length");
        if (length < 0) Fail(src + ": length", fmt::format("{} is negative", length));
        clip->SetLength(length);
    }
    if (const json* w = Field(j, "wrapMode"))
        clip->SetWrapMode(Choice<ClipWrapMode>(*w, src + ": wrapMode",
                                               {{"once", ClipWrapMode::Once},
                                                {"loop", ClipWrapMode::Loop},
                                                {"pingPong", ClipWrapMode::PingPong},
                                                {"clampForever", ClipWrapMode::ClampForever}}));
    if (const json* curves = Field(j, "curves")) {
        if (!curves->is_array()) Fail(src + ": curves", "expected an array");
        for (std::size_t i = 0; i < curves->size(); ++i) {
            const json& b = (*curves)[i];
            std::string at = fmt::format("{}: curves[{}]", src, i);
            AnimationCurve curve = Curve(b, at, {"path", "property"});
            std::string path;
            if (const json* p = Field(b, "path")) path = Text(*p, at + ".path");
            const json* prop = Field(b, "property");
            if (!prop) Fail(at, "missing field \"property\"");
            std::string propName = Text(*prop, at + ".property");
            AnimationPropertyId id = AnimationProperties::Find(propName);
            if (id == kNoAnimationProperty) Fail(at + ".property", fmt::format("unknown property \"{}\"", propName));
            if (clip->FindCurve(path, id))
                Fail(at, fmt::format("a second curve for \"{}\" of \"{}\"", propName, path));
            clip->SetCurve(std::move(path), id, std::move(curve));
        }
    }
    if (const json* events = Field(j, "events")) {
        if (!events->is_array()) Fail(src + ": events", "expected an array");
        for (std::size_t i = 0; i < events->size(); ++i) {
            const json& e = (*events)[i];
            std::string at = fmt::format("{}: events[{}]", src, i);
            CheckFields(e, at, {"time", "id"});
            const json* t = Field(e, "time");
            const json* id = Field(e, "id");
            if (!t || !id) Fail(at, "needs \"time\" and \"id\"");
            float time = Number(*t, at + ".time");
            if (time < 0) Fail(at + ".time", fmt::format("{} is negative", time));
            if (!id->is_number_integer()) Fail(at + ".id", "expected an integer");
            long long v = id->get<long long>();
            if (v < INT32_MIN || v > INT32_MAX) Fail(at + ".id", "out of range");
            clip->AddEvent(time, static_cast<int>(v));
        }
    }
    return clip;
}

// The parser's own words without its exception prefix ("[json.exception...] ").
std::string JsonProblem(const json::exception& e) {
    std::string_view what = e.what();
    if (auto close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
    return std::string(what);
}

std::shared_ptr<AnimationClip> Report(const std::string& message, std::string* error) {
    Log::Error("AnimationJson - ParseAnimationClip(). {}", message);
    if (error) *error = message;
    return nullptr;
}

}  // namespace

std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, std::string_view source, std::string* error) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number beyond a double (1e400)
        return Report(fmt::format("{}: not valid JSON ({})", source, JsonProblem(e)), error);
    }
    try {
        return Clip(j, std::string(source));
    } catch (const Problem& p) {
        return Report(p.message, error);
    }
}

std::shared_ptr<AnimationClip> LoadAnimationClip(const std::filesystem::path& file, std::string* error) {
    std::optional<std::string> text = FileSystem::ReadFile(file.string());
    if (!text) return Report(fmt::format("{}: cannot read the file", file.string()), error);
    return ParseAnimationClip(*text, file.string(), error);
}

std::optional<AnimationCurve> ParseAnimationCurve(const nlohmann::json& j, std::string_view where, std::string& error) {
    try {
        return Curve(j, std::string(where), {});
    } catch (const Problem& p) {
        error = p.message;
        return std::nullopt;
    }
}

std::optional<Gradient> ParseGradient(const nlohmann::json& j, std::string_view where, std::string& error) {
    try {
        return GradientValue(j, std::string(where));
    } catch (const Problem& p) {
        error = p.message;
        return std::nullopt;
    }
}

}  // namespace engine
