// Fuzz target for the art manifest's fast reader: on any input it reads the manifest exactly as
// the document reader over the general JSON parser does, the same problem word for word, or
// the same sprites and sequences.

#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/content/ArtManifest.h"

namespace {

using nlohmann::json;

bool SameSprite(const engine::SpritePtr& a, const engine::SpritePtr& b) {
    return a->Path() == b->Path() && a->Pivot().x == b->Pivot().x && a->Pivot().y == b->Pivot().y &&
           a->PixelsPerUnit() == b->PixelsPerUnit() && a->SizePixels().x == b->SizePixels().x &&
           a->SizePixels().y == b->SizePixels().y;
}

// Every name the text gives a sprite or a sequence, looked up in both.
bool SameContents(const std::string& text, const duskmere::ArtManifest& a, const duskmere::ArtManifest& b) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return true;
    auto names = [&](const char* list) {
        std::vector<std::string> out;
        if (auto it = doc.find(list); it != doc.end() && it->is_array())
            for (const json& item : *it)
                if (item.is_object())
                    if (auto n = item.find("name"); n != item.end() && n->is_string()) out.push_back(n->get<std::string>());
        return out;
    };
    for (const std::string& name : names("sprites"))
        if (a.HasSprite(name) != b.HasSprite(name) || !SameSprite(a.Sprite(name), b.Sprite(name))) return false;
    for (const std::string& name : names("sequences")) {
        auto x = a.Clip(name), y = b.Clip(name);
        if (!x != !y || a.Loops(name) != b.Loops(name)) return false;
        if (!x) continue;
        if (x->FPS() != y->FPS() || x->FrameCount() != y->FrameCount()) return false;
        for (int f = 0; f < x->FrameCount(); ++f)
            if (!SameSprite(x->Frames()[static_cast<std::size_t>(f)], y->Frames()[static_cast<std::size_t>(f)])) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    duskmere::ArtManifest fast, general;
    const std::string a = fast.Parse(text), b = general.ParseWithGeneralParser(text);
    if (a != b || fast.SpriteCount() != general.SpriteCount() || fast.SequenceCount() != general.SequenceCount())
        std::abort();
    if (a.empty() && !SameContents(text, fast, general)) std::abort();
    return 0;
}
