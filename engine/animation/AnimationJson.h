#pragma once
// Clips, curves and gradients written as JSON. Unknown fields are errors (a misspelt
// optional field would otherwise fall back to its default unnoticed); every problem is
// reported as "<source>: <field>: <problem>".
//
// Clip:
//   {
//     "name": "PopIn",                  required, not empty
//     "length": 0.5,                    optional, >= 0; default: the latest key or event time
//     "wrapMode": "once",               optional: "once" (default), "loop", "pingPong", "clampForever"
//     "curves": [ <binding>, ... ],     optional
//     "events": [ {"time": 0.5, "id": 1}, ... ]   optional; time >= 0, id an integer
//   }
// Binding: a curve plus "path" (optional, "" = the animated object, "a/b" = a descendant)
//   and "property" (required, a registered name such as "Transform.localScale.x").
// Curve:
//   {
//     "keys": [[t, v], [t, v, in, out], ...],   at least one; times strictly increasing;
//                                             in / out are slopes, or "step" to hold
//     "tangents": "flat",                       optional, for keys written without slopes:
//                                             "flat" (default, slope 0), "linear", "smooth"
//     "preWrap": "clamp", "postWrap": "clamp"   optional: "clamp", "loop", "pingPong"
//   }
// Gradient:
//   {
//     "colors": [["#RRGGBB", t], ...],   optional; or [[r, g, b], t] with channels in [0, 1]
//     "alphas": [[a, t], ...],           optional; a in [0, 1]
//     "mode": "blend"                    optional: "blend" (default), "fixed"
//   }
// Key times of a gradient lie in [0, 1].

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"

namespace engine {

// Null when the text is not a valid clip: the problem goes to *error (when given) and to
// the log as an error.
std::shared_ptr<AnimationClip> ParseAnimationClip(std::string_view text, std::string_view source,
                                                  std::string* error = nullptr);
// Reads and parses a clip file; the file's path is the source named in messages.
std::shared_ptr<AnimationClip> LoadAnimationClip(const std::filesystem::path& file, std::string* error = nullptr);

// The pieces, for other formats that embed curves and gradients. where names the field
// in messages ("file: field"); on failure *error holds the problem and nothing is logged.
std::optional<AnimationCurve> ParseAnimationCurve(const nlohmann::json& json, std::string_view where,
                                                  std::string& error);
std::optional<Gradient> ParseGradient(const nlohmann::json& json, std::string_view where, std::string& error);

}  // namespace engine
