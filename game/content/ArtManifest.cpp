/*
 * Turns the art manifest's JSON into sprites and animation clips that are looked up by name
 * without regard to case. A parse tries a cursor over the raw text first and falls back to a JSON
 * document, which is also what words the error. Both readers check the same bounds and end in
 * SetSprites, then SetSequences, in that order, because a clip's frames are resolved against the
 * finished sprite index. Sprites are found through a hash table, sequences by binary search. The
 * text is kept so the document can still be built when somebody asks for it.
 */
#include "game/content/ArtManifest.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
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

// The type is tested first because get<double>() throws on a value such as a text.
bool InRange(const json& j, double lo, double hi) {
    return j.is_number() && j.get<double>() >= lo && j.get<double>() <= hi;
}

// Leaves v as it was when the key is absent or wrong, so the record's default (pivot 0.5, 0.5)
// survives a missing key.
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
    // An absent key leaves out alone: the caller puts the default there before the call.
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

// Names compare without regard to (ASCII) case.
unsigned char Lower(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// Orders names for sorting and for both lookups, so every user of a sorted list must compare with
// this. A name that is a prefix of another comes first.
int CaseCompare(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    // Names share long prefixes ("enemies/HalfStep/"): skip the equal part eight bytes at a time.
    for (; i + 8 <= n; i += 8) {
        // memcpy because the names need not be aligned for an eight-byte read. The words are only
        // tested for equality, so byte order does not matter.
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        // A differing word may differ in case alone, so the byte loop below decides from here on.
        // "Enemies/A" against "enemies/B" stops at i = 0, passes E and e as equal, and returns -1
        // at index 8.
        if (x != y) break;
    }
    for (; i < n; ++i) {
        if (a[i] == b[i]) continue;  // names mostly agree in case: lower only where they differ
        const unsigned char x = Lower(a[i]), y = Lower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// FNV-1a of the name with ASCII letters lowered.
std::uint32_t CaseHash(std::string_view s) {
    // Must lower letters just as CaseCompare does: if "Walk" and "walk" hashed apart, a lookup
    // would start at the wrong slot and miss the sprite.
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ Lower(c)) * 16777619u;
    return h;
}

// Sorts by name without regard to case and keeps one entry per name, the last in the file.
template <class T, class NameOf>
void SortKeepingLast(std::vector<T>& items, NameOf nameOf) {
    // The sort has to be stable: entries of equal name must stay in file order for the last one to
    // win below.
    const auto less = [&](const T& a, const T& b) { return CaseCompare(nameOf(a), nameOf(b)) < 0; };
    // The shipped manifest lists its names in order already.
    if (!std::is_sorted(items.begin(), items.end(), less)) std::stable_sort(items.begin(), items.end(), less);
    // Entries before kept are final. With A, a, B: A stays at 0, a replaces it there, and B moves
    // from 2 to 1, leaving two entries. The test against i avoids moving an entry onto itself.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (kept > 0 && CaseCompare(nameOf(items[kept - 1]), nameOf(items[i])) == 0)
            items[kept - 1] = std::move(items[i]);
        else if (kept++ != i)
            items[kept - 1] = std::move(items[i]);
    }
    items.resize(kept);
}

}  // namespace

// One sprite as read, before it becomes an engine sprite. bOwnPPU is used by ReadQuick alone,
// which may meet the file's default scale after the sprites.
struct ArtManifest::SpriteRecord {
    std::string sName;
    engine::Vector2 size, pivot{0.5f, 0.5f};
    float fPPU = 100.0f;
    bool bOwnPPU = false;
};

// The source text and the document built from it at most once. It lives behind a shared pointer
// since a once_flag can be neither copied nor moved; copies of a manifest therefore share one
// document.
struct ArtManifest::Text {
    std::string sText;
    std::once_flag kOnce;
    std::shared_ptr<const json> kDocument;
};

std::string ArtManifest::LoadFile(const std::string& sContentDir) {
    const std::string sFile = "art/manifest.json";
    auto text = engine::FileSystem::ReadFile(sContentDir + "/" + sFile);
    // A missing file returns before ParseText clears anything, so the manifest keeps what it held.
    // A file that is found but broken empties it.
    if (!text) return sFile + ": file not found";
    return ParseText(std::move(*text), sFile, true);
}

std::string ArtManifest::Parse(const std::string& sText, const std::string& sFile) {
    return ParseText(sText, sFile, true);
}

// Passes by both ReadQuick and QuickParseJson, so the text goes through json::parse and
// ParseDocument alone.
std::string ArtManifest::ParseWithGeneralParser(const std::string& sText, const std::string& sFile) {
    return ParseText(sText, sFile, false);
}

// Returns an empty text on success, otherwise the problem with the file and field named. The old
// contents are dropped before reading starts and do not come back on failure.
std::string ArtManifest::ParseText(std::string sText, const std::string& sFile, bool bQuick) {
    m_kSprites.clear();
    m_aiSpriteSlots.clear();
    m_kSequences.clear();
    m_kText.reset();
    auto text = std::make_shared<Text>();
    std::string sError;
    if (!bQuick || !ReadQuick(sText)) {
        // Anything the fast reader does not take is read as a document, which also words
        // the problem.
        m_kSprites.clear();
        // ReadQuick can fail after it has already set the sprites, when a frame names no sprite,
        // so its leavings are cleared here.
        m_aiSpriteSlots.clear();
        m_kSequences.clear();
        std::optional<json> quick = bQuick ? calyx::QuickParseJson(sText) : std::nullopt;
        // With exceptions turned off, bad JSON gives a discarded value, which ParseDocument
        // reports as not being an object.
        json root = quick ? std::move(*quick) : json::parse(sText, nullptr, false);
        sError = ParseDocument(root, sFile);
        if (sError.empty())
            std::call_once(text->kOnce, [&] { text->kDocument = std::make_shared<const json>(std::move(root)); });
    }
    // A broken file keeps nothing, so no half of it is ever drawn.
    if (!sError.empty()) {
        m_kSprites.clear();
        m_aiSpriteSlots.clear();
        m_kSequences.clear();
        return sError;
    }
    // Moved only now, since both readers work on sText. After a quick read kDocument is still
    // empty and Document() fills it from this text.
    text->sText = std::move(sText);
    m_kText = std::move(text);
    return {};
}

// The manifest straight from its text, without a document. False on anything but a sound
// manifest (bad JSON, a wrong field, a key given twice where that matters): the document
// reader then reads it and names the problem.
bool ArtManifest::ReadQuick(std::string_view sText) {
    // A sequence's frames are a range of the shared frames list: if the first sequence has three
    // frames, the second starts at iFirstFrame 3.
    struct SequenceRecord {
        std::string sName;
        std::size_t iFirstFrame = 0, iFrames = 0;
        int iFPS = 0;
        bool bLoop = false;
    };
    calyx::JsonCursor c(sText);
    std::vector<SpriteRecord> sprites;
    std::vector<SequenceRecord> sequences;
    std::string sFrameNames;  // every frame name, one after another
    // Offsets and not views, because sFrameNames moves its characters as it grows.
    std::vector<std::pair<std::size_t, std::size_t>> frames;  // (start, length) in sFrameNames
    std::string_view key, frameName;  // the input's text where it holds no escape
    float fDefaultPPU = 100.0f;
    bool bPPU = false, bSprites = false, bSequences = false;

    // Stricter than the document reader is fine here, looser is not: what is refused gets a second
    // reading, what is accepted does not.
    const auto number = [&](const cb::Bound& bound, calyx::JsonNumber& n) {
        return c.Number(n) && n.As<double>() >= bound.min && n.As<double>() <= bound.max;
    };
    const auto pair = [&](engine::Vector2& v) {
        calyx::JsonNumber x, y;
        // The last NextItem must find no third number, and Ok then tells the end of the list from
        // a reading error.
        if (!c.BeginArray() || !c.NextItem() || !number(cb::kArtPair, x) || !c.NextItem() || !number(cb::kArtPair, y) ||
            c.NextItem() || !c.Ok())
            return false;
        v = {x.As<float>(), y.As<float>()};
        return true;
    };
    const auto sprite = [&]() {
        SpriteRecord r;
        bool bName = false;
        if (!c.BeginObject()) return false;
        while (c.NextMemberView(key)) {
            calyx::JsonNumber n;
            if (key == "name") {
                if (!c.String(r.sName)) return false;
                bName = true;
            } else if (key == "size") {
                if (!pair(r.size)) return false;
            } else if (key == "pivot") {
                if (!pair(r.pivot)) return false;
            } else if (key == "pixelsPerUnit") {
                if (!number(cb::kPixelsPerUnit, n)) return false;
                r.fPPU = n.As<float>();
                r.bOwnPPU = true;
            } else if (!c.Skip()) {
                return false;
            }
        }
        // The member loop also ends on an error, hence Ok. Of a sprite's members only the name is
        // required.
        if (!c.Ok() || !bName) return false;
        sprites.push_back(std::move(r));
        return true;
    };
    const auto sequence = [&]() {
        SequenceRecord q;
        bool bName = false, bFrames = false, bFPS = false;
        if (!c.BeginObject()) return false;
        while (c.NextMemberView(key)) {
            if (key == "name") {
                if (!c.String(q.sName)) return false;
                bName = true;
            } else if (key == "frames") {
                // A second "frames" is refused because its names would be added after the first
                // ones, while a JSON document keeps one value per key.
                if (bFrames || !c.BeginArray()) return false;
                bFrames = true;
                q.iFirstFrame = frames.size();
                while (c.NextItem()) {
                    if (!c.StringView(frameName)) return false;
                    frames.emplace_back(sFrameNames.size(), frameName.size());
                    // Copied because the view may not outlast the next read when the name holds an
                    // escape.
                    sFrameNames += frameName;
                }
                q.iFrames = frames.size() - q.iFirstFrame;
                if (!c.Ok() || q.iFrames == 0) return false;
            } else if (key == "fps") {
                calyx::JsonNumber n;
                if (!c.Number(n) || !n.IsWhole() || n.As<double>() < 1 || n.As<double>() > 120) return false;
                q.iFPS = n.As<int>();
                bFPS = true;
            } else if (key == "loop") {
                if (!c.Bool(q.bLoop)) return false;
            } else if (!c.Skip()) {
                return false;
            }
        }
        if (!c.Ok() || !bName || !bFrames || !bFPS) return false;
        sequences.push_back(std::move(q));
        return true;
    };

    if (!c.BeginObject()) return false;
    // key is shared with the sprite and sequence readers, which overwrite it. Each loop therefore
    // tests it before going into a nested object and not afterwards.
    while (c.NextMemberView(key)) {
        if (key == "pixelsPerUnit") {
            calyx::JsonNumber n;
            if (bPPU || !number(cb::kPixelsPerUnit, n)) return false;
            bPPU = true;
            fDefaultPPU = n.As<float>();
        } else if (key == "sprites") {
            if (bSprites || !c.BeginArray()) return false;
            bSprites = true;
            while (c.NextItem())
                if (!sprite()) return false;
            if (!c.Ok()) return false;
        } else if (key == "sequences") {
            if (bSequences || !c.BeginArray()) return false;
            bSequences = true;
            while (c.NextItem())
                if (!sequence()) return false;
            if (!c.Ok()) return false;
        } else if (!c.Skip()) {
            return false;
        }
    }
    // "sprites" must be present, "sequences" may be missing.
    if (!c.Ok() || !c.Finish() || !bSprites) return false;

    // Done after the whole file is read, as "pixelsPerUnit" may stand below "sprites". With a file
    // default of 50, a sprite giving 200 keeps 200 and one giving nothing gets 50.
    for (SpriteRecord& r : sprites)
        if (!r.bOwnPPU) r.fPPU = fDefaultPPU;
    // Frames are resolved only from here on, so "sequences" may also come before "sprites" in the
    // text.
    SetSprites(sprites);
    std::vector<NamedSequence> named;
    named.reserve(sequences.size());
    for (SequenceRecord& q : sequences) {
        auto clip = std::make_shared<calyx::SpriteAnimationData>();
        clip->m_asFrames.reserve(q.iFrames);
        // The guess only saves a lookup. If walk_10 exists it sorts right after walk_1, so a frame
        // walk_2 following walk_1 fails the guess and goes through FindSprite.
        const engine::SpritePtr* previous = nullptr;
        for (std::size_t f = q.iFirstFrame; f < q.iFirstFrame + q.iFrames; ++f) {
            const std::string_view name = std::string_view(sFrameNames).substr(frames[f].first, frames[f].second);
            // Frames mostly follow each other in name order (walk_0, walk_1): try the next sprite first.
            const engine::SpritePtr* frame = previous && previous + 1 < m_kSprites.data() + m_kSprites.size() &&
                                                     CaseCompare(previous[1]->Path(), name) == 0
                                                 ? previous + 1
                                                 : FindSprite(name);
            if (!frame) return false;
            clip->m_asFrames.push_back(*frame);
            previous = frame;
        }
        clip->m_iFPS = static_cast<std::int16_t>(q.iFPS);
        named.push_back({std::move(q.sName), {std::move(clip), q.bLoop}});
    }
    SetSequences(named);
    return true;
}

// Fills the manifest from a document and stops at the first problem, naming its place by index, as
// in "sprites[3].name". It may return with the sprites already set; ParseText clears them.
std::string ArtManifest::ParseDocument(const json& root, const std::string& sFile) {
    if (root.is_discarded() || !root.is_object()) return sFile + ": not a JSON object";
    float fDefaultPPU = 100.0f;
    if (!ReadScale(root, "pixelsPerUnit", fDefaultPPU))
        return sFile + ": pixelsPerUnit: must be a number above 0, at most 100000";
    auto sprites = root.find("sprites");
    if (sprites == root.end() || !sprites->is_array()) return sFile + ": sprites: must be a list";
    std::vector<SpriteRecord> records;
    records.reserve(sprites->size());
    for (std::size_t i = 0; i < sprites->size(); ++i) {
        const json& s = (*sprites)[i];
        std::string field = fmt::format("sprites[{}]", i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return fmt::format("{}: {}.name: must be a text", sFile, field);
        SpriteRecord r;
        if (!ReadPair(s, "size", r.size)) return fmt::format("{}: {}.size: must be two numbers", sFile, field);
        if (!ReadPair(s, "pivot", r.pivot)) return fmt::format("{}: {}.pivot: must be two numbers", sFile, field);
        // Set before ReadScale, which leaves it in place when the sprite has no scale of its own.
        r.fPPU = fDefaultPPU;
        if (!ReadScale(s, "pixelsPerUnit", r.fPPU))
            return fmt::format("{}: {}.pixelsPerUnit: must be a number above 0, at most 100000", sFile, field);
        r.sName = s["name"].get<std::string>();
        records.push_back(std::move(r));
    }
    // Must come before the sequences: FindSprite below searches the index built here.
    SetSprites(records);
    std::vector<NamedSequence> named;
    if (auto seqs = root.find("sequences"); seqs != root.end()) {
        if (!seqs->is_array()) return sFile + ": sequences: must be a list";
        for (std::size_t i = 0; i < seqs->size(); ++i) {
            const json& q = (*seqs)[i];
            std::string field = fmt::format("sequences[{}]", i);
            if (!q.is_object() || !q.contains("name") || !q["name"].is_string())
                return fmt::format("{}: {}.name: must be a text", sFile, field);
            if (!q.contains("frames") || !q["frames"].is_array() || q["frames"].empty())
                return fmt::format("{}: {}.frames: must be a list of sprite names", sFile, field);
            auto clip = std::make_shared<calyx::SpriteAnimationData>();
            for (const json& f : q["frames"]) {
                if (!f.is_string()) return fmt::format("{}: {}.frames: must be a list of sprite names", sFile, field);
                const engine::SpritePtr* frame = FindSprite(f.get_ref<const std::string&>());
                if (!frame)
                    return fmt::format("{}: {}.frames: \"{}\" is not a sprite of the manifest", sFile, field,
                                       f.get<std::string>());
                clip->m_asFrames.push_back(*frame);
            }
            auto fps = q.find("fps");
            // A number written 12.0 is refused, as the parser stores it as a floating-point value.
            // The upper bound of 120 also keeps the cast to 16 bits exact.
            if (fps == q.end() || !fps->is_number_integer() || !InRange(*fps, 1, 120))
                return fmt::format("{}: {}.fps: must be a whole number from 1 to 120", sFile, field);
            clip->m_iFPS = static_cast<std::int16_t>(fps->get<int>());
            auto loop = q.find("loop");
            if (loop != q.end() && !loop->is_boolean()) return fmt::format("{}: {}.loop: must be true or false", sFile, field);
            // A sequence without "loop" plays once as far as Loops() tells: the flag is false.
            named.push_back({q["name"].get<std::string>(), {clip, loop != q.end() && loop->get<bool>()}});
        }
    }
    // Reached without "sequences" too, with an empty list.
    SetSequences(named);
    return {};
}

// The sprites live in one shared block; each pointer shares its ownership.
void ArtManifest::SetSprites(std::vector<SpriteRecord>& records) {
    // The block is filled completely before pointers into it are taken. A sprite handed out keeps
    // the whole block alive, even after the manifest is parsed anew. The records' names are moved
    // out, so the caller can't use them again.
    auto block = std::make_shared<std::vector<engine::Sprite>>();
    block->reserve(records.size());
    for (SpriteRecord& r : records) block->emplace_back(std::move(r.sName), r.pivot, r.fPPU, r.size);
    m_kSprites.clear();
    m_kSprites.reserve(block->size());
    for (const engine::Sprite& sprite : *block) m_kSprites.emplace_back(block, &sprite);
    SortKeepingLast(m_kSprites, [](const engine::SpritePtr& p) -> std::string_view { return p->Path(); });
    // A power of two, so the mask can stand in for a remainder, and at least twice the sprite
    // count, so a probe always reaches an empty slot. 100 sprites get 256 slots.
    std::size_t size = 16;
    while (size < 2 * m_kSprites.size()) size *= 2;
    m_aiSpriteSlots.assign(size, 0);
    // Built after sorting and dropping duplicates, since a slot holds a position in m_kSprites. It
    // is stored plus one because 0 marks an empty slot; a taken slot sends the sprite to the next
    // one, wrapping at the end.
    for (std::size_t i = 0; i < m_kSprites.size(); ++i) {
        std::size_t at = CaseHash(m_kSprites[i]->Path()) & (size - 1);
        while (m_aiSpriteSlots[at] != 0) at = (at + 1) & (size - 1);
        m_aiSpriteSlots[at] = static_cast<std::uint32_t>(i + 1);
    }
}

void ArtManifest::SetSequences(std::vector<NamedSequence>& sequences) {
    m_kSequences = std::move(sequences);
    SortKeepingLast(m_kSequences, [](const NamedSequence& q) -> std::string_view { return q.sName; });
}

// The pointer leads into m_kSprites and holds only until the sprites are next set; callers that
// keep a sprite copy the SpritePtr.
const engine::SpritePtr* ArtManifest::FindSprite(std::string_view sName) const {
    // Nothing parsed yet, or a failed parse: the mask of an empty table would be useless.
    if (m_aiSpriteSlots.empty()) return nullptr;
    const std::size_t mask = m_aiSpriteSlots.size() - 1;
    // Follows the same steps as the insertion in SetSprites. An empty slot proves the name absent,
    // as insertion would have used it.
    for (std::size_t at = CaseHash(sName) & mask; m_aiSpriteSlots[at] != 0; at = (at + 1) & mask) {
        const engine::SpritePtr& sprite = m_kSprites[m_aiSpriteSlots[at] - 1];
        if (CaseCompare(sprite->Path(), sName) == 0) return &sprite;
    }
    return nullptr;
}

const ArtManifest::NamedSequence* ArtManifest::FindSequence(std::string_view sName) const {
    auto it = std::lower_bound(m_kSequences.begin(), m_kSequences.end(), sName,
                               [](const NamedSequence& q, std::string_view n) { return CaseCompare(q.sName, n) < 0; });
    // lower_bound gives the first name not below sName, which may be another one: "run" among
    // "idle" and "walk" lands on "walk", so equality is checked.
    return it != m_kSequences.end() && CaseCompare(it->sName, sName) == 0 ? &*it : nullptr;
}

// Null when no manifest was read successfully. After a quick read the first call pays for parsing
// the text; callers arriving meanwhile wait for it and share the result.
std::shared_ptr<const nlohmann::json> ArtManifest::Document() const {
    if (!m_kText) return nullptr;
    Text& t = *m_kText;
    std::call_once(t.kOnce, [&t] {
        std::optional<json> quick = calyx::QuickParseJson(t.sText);
        t.kDocument = std::make_shared<const json>(quick ? std::move(*quick) : json::parse(t.sText, nullptr, false));
    });
    return t.kDocument;
}

engine::SpritePtr ArtManifest::Sprite(std::string_view sName) const {
    // Looked up in place, so a sprite asked for mid-match does not allocate.
    if (const engine::SpritePtr* sprite = FindSprite(sName)) return *sprite;
    // A name the manifest lacks still goes to MakeSprite, so the result does not tell whether it
    // was listed; HasSprite does.
    return engine::MakeSprite(std::string(sName));
}

bool ArtManifest::HasSprite(std::string_view sName) const { return FindSprite(sName) != nullptr; }

calyx::SpriteAnimationDataPtr ArtManifest::Clip(std::string_view sName) const {
    const NamedSequence* q = FindSequence(sName);
    return q ? q->kSequence.kClip : nullptr;
}

// False for an unknown sequence as well as for one that does not loop.
bool ArtManifest::Loops(std::string_view sName) const {
    const NamedSequence* q = FindSequence(sName);
    return q && q->kSequence.bLoop;
}

calyx::SpriteAnimationDataPtr ArtManifest::ClipOrStill(std::string_view sSequence, std::string_view sStill,
                                                       int iFPS) const {
    if (auto clip = Clip(sSequence)) return clip;
    // A fresh one-frame clip on each call, not kept by the manifest. A rate of 0 or less becomes
    // 8.
    auto still = std::make_shared<calyx::SpriteAnimationData>();
    still->m_asFrames.push_back(Sprite(sStill));
    still->m_iFPS = static_cast<std::int16_t>(iFPS > 0 ? iFPS : 8);
    return still;
}

ArtManifest& ArtManifest::Of(engine::Engine& kEngine) { return kEngine.Services().Get<ArtService>().kArt; }

// Copies the lists but shares the sprite block, clips and text with kArt. Sprites handed out
// earlier stay valid through their own share of the old block.
void ArtManifest::Install(engine::Engine& kEngine, const ArtManifest& kArt) { Of(kEngine) = kArt; }

}  // namespace duskmere
