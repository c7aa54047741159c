#include "game/content/ContentReader.h"
#include "game/core/Palette.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>

#include <fmt/format.h>

namespace duskmere {

using json = calyx::JsonValue;
namespace cb = content_bounds;

namespace {

bool IsLeader(eEnemyType e) {
    return e == eEnemyType::LeaderIncreaseSpeed || e == eEnemyType::LeaderIncreaseResistance;
}

template <class E, std::size_t N>
bool ReadKindValue(ContentReader& r, const json& v, const std::string& sPath, E& out,
                   const std::array<std::string_view, N>& names, std::string_view sLabel) {
    if (!v.IsString()) {
        r.Error(sPath, fmt::format("expected a {} kind name, got {}", sLabel, ContentReader::TypeName(v)));
        return false;
    }
    const auto& s = v.Str();
    auto kind = EnumFromName<E>(names, s);
    if (!kind) {
        r.Error(sPath, fmt::format("unknown {} kind \"{}\"", sLabel, s));
        return false;
    }
    out = *kind;
    return true;
}

// ReadFloat's and ReadInt's reading where it succeeds; false where they report a problem.
bool FloatValue(const json& v, float& out) {
    if (!v.IsNumber()) return false;
    const double d = v.As<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool IntValue(const json& v, int& out) {
    if (!v.IsWhole()) return false;
    if (v.IsUnsigned() ? v.As<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                               : (v.As<std::int64_t>() > std::numeric_limits<int>::max() ||
                                  v.As<std::int64_t>() < std::numeric_limits<int>::min()))
        return false;
    out = v.As<int>();
    return true;
}

// CheckBound finds nothing to report.
template <class T>
bool Within(T value, const cb::Bound& b) {
    const auto v = static_cast<double>(value);
    return !(v > b.max) && !(v < b.min);
}

// ReadPoint's reading of the usual point, readable and in range, which needs no field paths.
bool PointValue(const json& v, engine::Vector2& out) {
    engine::Vector2 p;
    if (!v.IsArray() || v.Size() != 2 || !FloatValue(v[0], p.x) || !FloatValue(v[1], p.y) ||
        !Within(p.x, cb::kCoordinate) || !Within(p.y, cb::kCoordinate))
        return false;
    out = p;
    return true;
}

}  // namespace

// Field access on one JSON object: reports a non-object, unknown keys, missing required
// fields and wrong types, all against the object's path.
class ContentReader::Object {
public:
    // The path's text outlives the object (a caller's string or a literal).
    Object(ContentReader& r, const json& j, std::string_view sPath, std::initializer_list<std::string_view> known)
        : m_r(r), m_j(j), m_sPath(sPath) {
        if (!j.IsObject()) {
            m_r.Error(std::string(m_sPath), "expected an object, got " + TypeName(j));
            m_bOk = false;
            return;
        }
        for (const json& member : j)
            if (std::find(known.begin(), known.end(), member.Key()) == known.end())
                m_r.Error(Join(m_sPath, member.Key()), "unknown field");
    }

    bool Ok() const { return m_bOk; }
    std::string Path(std::string_view sKey) const { return Join(m_sPath, sKey); }

    // The value, or null when absent (a null value counts as absent).
    const json* Get(std::string_view sKey, bool bRequired) const {
        if (!m_bOk) return nullptr;
        const json* it = m_j.Find(sKey);
        if (!it || it->IsNull()) {
            if (bRequired) m_r.Error(Path(sKey), "missing field");
            return nullptr;
        }
        return it;
    }

    // A sound value is read without its path; only a problem needs the path to be named.
    bool Float(std::string_view sKey, float& out, bool bRequired) {
        const json* v = Get(sKey, bRequired);
        return v && (FloatValue(*v, out) || m_r.ReadFloat(*v, Path(sKey), out));
    }
    bool Int(std::string_view sKey, int& out, bool bRequired) {
        const json* v = Get(sKey, bRequired);
        return v && (IntValue(*v, out) || m_r.ReadInt(*v, Path(sKey), out));
    }
    bool String(std::string_view sKey, std::string& out, bool bRequired) {
        const json* v = Get(sKey, bRequired);
        if (v && v->IsString()) {
            out = v->Str();
            return true;
        }
        return v && m_r.ReadString(*v, Path(sKey), out);
    }
    // A string that must not be empty (keys, sprite paths, names).
    bool Text(std::string_view sKey, std::string& out, bool bRequired) {
        if (!String(sKey, out, bRequired)) return false;
        if (out.empty()) {
            m_r.Error(Path(sKey), "must not be empty");
            return false;
        }
        return true;
    }
    const json* Array(std::string_view sKey, bool bRequired) {
        const json* v = Get(sKey, bRequired);
        if (v && !v->IsArray()) {
            m_r.Error(Path(sKey), "expected an array, got " + TypeName(*v));
            return nullptr;
        }
        return v;
    }

    // Reads with a range check; the check is skipped when the read failed.
    bool FloatPositive(std::string_view sKey, float& out, bool bRequired) {
        bool bRead = Float(sKey, out, bRequired);
        Positive(bRead, sKey, out);
        return bRead;
    }
    bool FloatNotNegative(std::string_view sKey, float& out, bool bRequired) {
        bool bRead = Float(sKey, out, bRequired);
        NotNegative(bRead, sKey, out);
        return bRead;
    }
    bool IntAtLeast(std::string_view sKey, int& out, bool bRequired, int min) {
        bool bRead = Int(sKey, out, bRequired);
        if (bRead && out < min) {
            if (min == 0) m_r.Error(Path(sKey), fmt::format("must not be negative, got {}", out));
            else if (min == 1) m_r.Error(Path(sKey), fmt::format("must be greater than 0, got {}", out));
            else m_r.Error(Path(sKey), fmt::format("must be at least {}, got {}", min, out));
        }
        return bRead;
    }

    // A list no longer than max; null (with an error) when it is longer.
    const json* ArrayAtMost(std::string_view sKey, bool bRequired, std::size_t max) {
        const json* v = Array(sKey, bRequired);
        return v && m_r.CheckCount(*v, Path(sKey), max) ? v : nullptr;
    }
    template <class T>
    void Limit(bool bRead, std::string_view sKey, T value, const cb::Bound& b) {
        if (bRead && !Within(value, b)) m_r.CheckBound(Path(sKey), value, b);
    }
    // Each reads the field with its own check, then holds it to the designer bound.
    bool FloatIn(std::string_view sKey, float& out, bool bRequired, const cb::Bound& b) {
        bool bRead = Float(sKey, out, bRequired);
        Limit(bRead, sKey, out, b);
        return bRead;
    }
    bool FloatPositiveIn(std::string_view sKey, float& out, bool bRequired, const cb::Bound& b) {
        bool bRead = FloatPositive(sKey, out, bRequired);
        Limit(bRead, sKey, out, b);
        return bRead;
    }
    bool FloatNotNegativeIn(std::string_view sKey, float& out, bool bRequired, const cb::Bound& b) {
        bool bRead = FloatNotNegative(sKey, out, bRequired);
        Limit(bRead, sKey, out, b);
        return bRead;
    }
    bool IntIn(std::string_view sKey, int& out, bool bRequired, const cb::Bound& b) {
        bool bRead = Int(sKey, out, bRequired);
        Limit(bRead, sKey, out, b);
        return bRead;
    }
    bool IntAtLeastIn(std::string_view sKey, int& out, bool bRequired, int min, const cb::Bound& b) {
        bool bRead = IntAtLeast(sKey, out, bRequired, min);
        Limit(bRead, sKey, out, b);
        return bRead;
    }

    // Range checks on a value that was read; silent when the read itself failed.
    void Positive(bool bRead, std::string_view sKey, float value) {
        if (bRead && !(value > 0)) m_r.Error(Path(sKey), fmt::format("must be greater than 0, got {}", value));
    }
    void NotNegative(bool bRead, std::string_view sKey, float value) {
        if (bRead && value < 0) m_r.Error(Path(sKey), fmt::format("must not be negative, got {}", value));
    }

private:
    ContentReader& m_r;
    const json& m_j;
    std::string_view m_sPath;
    bool m_bOk = true;
};

ContentReader::ContentReader(std::string sFile, std::vector<ContentError>& errors)
    : m_sFile(std::move(sFile)), m_errors(errors), m_startErrors(errors.size()) {}

void ContentReader::Error(std::string sField, std::string sProblem) {
    m_errors.push_back({m_sFile, std::move(sField), std::move(sProblem)});
}

std::string ContentReader::TypeName(const json& v) {
    switch (v.GetType()) {
        case json::Type::Null: return "null";
        case json::Type::Boolean: return "a boolean";
        case json::Type::Integer:
        case json::Type::Unsigned: return "an integer";
        case json::Type::Float: return "a number";
        case json::Type::String: return "a string";
        case json::Type::Array: return "an array";
        case json::Type::Object: return "an object";
    }
    return "an unsupported value";
}

// Field paths are made for every field read, so they are built in one allocation.
std::string ContentReader::Join(std::string_view sPath, std::string_view sKey) {
    if (sPath.empty()) return std::string(sKey);
    std::string out;
    out.reserve(sPath.size() + 1 + sKey.size());
    out.append(sPath).append(1, '.').append(sKey);
    return out;
}

std::string ContentReader::Index(const std::string& sPath, std::size_t i) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, i).ptr;
    std::string out;
    out.reserve(sPath.size() + static_cast<std::size_t>(end - digits) + 2);
    out.append(sPath).append(1, '[').append(digits, end).append(1, ']');
    return out;
}

template <class T>
void ContentReader::CheckBound(const std::string& sPath, T value, const cb::Bound& b) {
    if (ErrorCount() > 0 && m_errors.back().m_sField == sPath) return;
    const std::string unit = b.unit.empty() ? "" : " " + std::string(b.unit);
    const auto v = static_cast<double>(value);
    if (v > b.max)
        Error(sPath, fmt::format("must be at most {}{}, got {}", b.max, unit, value));
    else if (v < b.min)
        Error(sPath, fmt::format("must be at least {}{}, got {}", b.min, unit, value));
}
template void ContentReader::CheckBound(const std::string&, float, const cb::Bound&);
template void ContentReader::CheckBound(const std::string&, int, const cb::Bound&);

bool ContentReader::CheckCount(const json& list, const std::string& sPath, std::size_t max) {
    if (list.Size() <= max) return true;
    Error(sPath, fmt::format("holds {} entries, at most {} are allowed", list.Size(), max));
    return false;
}

bool ContentReader::ReadFloat(const json& v, const std::string& sPath, float& out) {
    if (!v.IsNumber()) {
        Error(sPath, "expected a number, got " + TypeName(v));
        return false;
    }
    double d = v.As<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        Error(sPath, "number out of range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ContentReader::ReadInt(const json& v, const std::string& sPath, int& out) {
    if (!v.IsWhole()) {
        Error(sPath, "expected an integer, got " + TypeName(v));
        return false;
    }
    if (v.IsUnsigned() ? v.As<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                               : (v.As<std::int64_t>() > std::numeric_limits<int>::max() ||
                                  v.As<std::int64_t>() < std::numeric_limits<int>::min())) {
        Error(sPath, "integer out of range");
        return false;
    }
    out = v.As<int>();
    return true;
}

bool ContentReader::ReadString(const json& v, const std::string& sPath, std::string& out) {
    if (!v.IsString()) {
        Error(sPath, "expected a string, got " + TypeName(v));
        return false;
    }
    out = v.Str();
    return true;
}

bool ContentReader::ReadPoint(const json& v, const std::string& sPath, engine::Vector2& out) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) {
        Error(sPath, "expected a point [x, y], got " + (v.IsArray() ? fmt::format("an array of {}", v.Size()) : TypeName(v)));
        return false;
    }
    if (PointValue(v, out)) return true;
    if (!ReadFloat(v[0], Index(sPath, 0), out.x) || !ReadFloat(v[1], Index(sPath, 1), out.y)) return false;
    const std::size_t before = ErrorCount();
    CheckBound(Index(sPath, 0), out.x, cb::kCoordinate);
    CheckBound(Index(sPath, 1), out.y, cb::kCoordinate);
    return ErrorCount() == before;
}

bool ContentReader::ReadEnemyKind(const json& v, const std::string& sPath, eEnemyType& out) {
    return ReadKindValue(*this, v, sPath, out, kEnemyTypeNames, "enemy");
}
bool ContentReader::ReadTowerKind(const json& v, const std::string& sPath, eTowerType& out) {
    return ReadKindValue(*this, v, sPath, out, kTowerTypeNames, "tower");
}
bool ContentReader::ReadPowerUpKind(const json& v, const std::string& sPath, ePowerUpType& out) {
    return ReadKindValue(*this, v, sPath, out, kPowerUpTypeNames, "power-up");
}

const json* ContentReader::ReadRootList(const json& j, std::string_view sKey) {
    if (!j.IsObject()) {
        Error("", "expected an object, got " + TypeName(j));
        return nullptr;
    }
    for (const json& member : j)
        if (member.Key() != sKey) Error(std::string(member.Key()), "unknown field");
    const json* it = j.Find(sKey);
    if (!it) {
        Error(std::string(sKey), "missing field");
        return nullptr;
    }
    if (!it->IsArray()) {
        Error(std::string(sKey), "expected an array, got " + TypeName(*it));
        return nullptr;
    }
    return it;
}

std::vector<eTowerType> ContentReader::ReadTowerList(const json* v, const std::string& sPath) {
    std::vector<eTowerType> towers;
    if (!v) return towers;
    for (std::size_t i = 0; i < v->Size(); ++i) {
        eTowerType e = eTowerType::INVALID;
        if (!ReadTowerKind((*v)[i], Index(sPath, i), e)) continue;
        if (std::find(towers.begin(), towers.end(), e) != towers.end())
            Error(Index(sPath, i), fmt::format("tower kind \"{}\" listed twice", ToString(e)));
        else
            towers.push_back(e);
    }
    return towers;
}

EnemyData ContentReader::ReadEnemy(const json& j, const std::string& sPath) {
    EnemyData d;
    Object o(*this, j, sPath,
             {"enemyType", "localizationName", "localizationDescription", "localizationType", "life",
              "lifeMultiplayerForWaves", "speed", "damage", "barrier", "moneyGenerated", "suggestedTowers", "eot",
              "eotDistance", "eotDuration", "eotFrequency", "portrait"});
    if (!o.Ok()) return d;
    if (const json* v = o.Get("enemyType", true)) ReadEnemyKind(*v, o.Path("enemyType"), d.m_eEnemyType);
    o.Text("localizationName", d.m_sName, true);
    o.Text("localizationDescription", d.m_sDescription, true);
    o.Text("localizationType", d.m_sType, true);
    o.FloatPositiveIn("life", d.m_fLife, true, cb::kStrength);
    o.Float("lifeMultiplayerForWaves", d.m_fLifeMultiplayerForWaves, false);
    o.FloatPositiveIn("speed", d.m_fSpeed, true, cb::kEnemySpeed);
    // -1 is the wiki's "infinite" for the kinds that take every life.
    o.IntAtLeastIn("damage", d.m_iDamage, true, -1, cb::kEnemyDamage);
    o.FloatNotNegativeIn("barrier", d.m_fBarrier, false, cb::kStrength);
    o.IntAtLeastIn("moneyGenerated", d.m_iMoneyGenerated, true, 0, cb::kMoney);
    d.m_aeSuggestedTowers = ReadTowerList(o.Array("suggestedTowers", false), o.Path("suggestedTowers"));
    bool bEoT = o.Float("eot", d.m_fEoT, false);
    bool bDistance = o.Float("eotDistance", d.m_fEoTDistance, false);
    bool bDuration = o.Float("eotDuration", d.m_fEoTDuration, false);
    bool bFrequency = o.Float("eotFrequency", d.m_fEoTFrequency, false);
    o.NotNegative(bEoT, "eot", d.m_fEoT);
    o.NotNegative(bDistance, "eotDistance", d.m_fEoTDistance);
    o.NotNegative(bDuration, "eotDuration", d.m_fEoTDuration);
    o.NotNegative(bFrequency, "eotFrequency", d.m_fEoTFrequency);
    o.Limit(bEoT, "eot", d.m_fEoT, cb::kFactor);
    o.Limit(bDistance, "eotDistance", d.m_fEoTDistance, cb::kDistance);
    o.Limit(bDuration, "eotDuration", d.m_fEoTDuration, cb::kDuration);
    // 0 is a kind that never launches; a leader is held to more below.
    if (d.m_fEoTFrequency != 0) o.Limit(bFrequency, "eotFrequency", d.m_fEoTFrequency, cb::kFrequency);
    if (IsLeader(d.m_eEnemyType)) {
        // A leader waits 1 / frequency between launches and buffs within the distance
        // for the duration; any of them at 0 makes it a leader that never leads.
        for (auto [key, value] : {std::pair<std::string_view, float>{"eot", d.m_fEoT},
                                  {"eotDistance", d.m_fEoTDistance},
                                  {"eotDuration", d.m_fEoTDuration},
                                  {"eotFrequency", d.m_fEoTFrequency}})
            if (!(value > 0)) Error(o.Path(key), "a leader needs a value greater than 0");
    }
    o.Text("portrait", d.m_spPortrait, true);
    return d;
}

TowerLevelData ContentReader::ReadTowerLevel(const json& j, const std::string& sPath, eTowerType eTower) {
    TowerLevelData d;
    Object o(*this, j, sPath,
             {"cost", "shootDistance", "damage", "slowDownFactor", "laserBeamWidth", "aoeRadius", "eotDuration",
              "maxChainLength", "chainAttackDistance", "flyingDmgMultiplier", "icon"});
    if (!o.Ok()) return d;
    o.IntAtLeastIn("cost", d.m_iCost, true, 0, cb::kMoney);
    o.FloatPositiveIn("shootDistance", d.m_fShootDistance, true, cb::kDistance);
    o.FloatNotNegativeIn("damage", d.m_fDamage, true, cb::kStrength);
    bool bSlow = o.Float("slowDownFactor", d.m_fSlowDownFactor, false);
    o.FloatNotNegativeIn("laserBeamWidth", d.m_fLaserBeamWidth, false, cb::kDistance);
    bool bAoE = o.Float("aoeRadius", d.m_fAoERadius, false);
    bool bEoT = o.Float("eotDuration", d.m_fEoTDuration, false);
    bool bChain = o.Int("maxChainLength", d.m_iMaxChainLength, false);
    bool bChainDistance = o.Float("chainAttackDistance", d.m_fChainAttackDistance, false);
    o.FloatNotNegativeIn("flyingDmgMultiplier", d.m_fFlyingDmgMultiplier, false, cb::kFactor);
    o.Text("icon", d.m_spIcon, true);
    o.NotNegative(bAoE, "aoeRadius", d.m_fAoERadius);
    o.NotNegative(bEoT, "eotDuration", d.m_fEoTDuration);
    o.NotNegative(bChain, "maxChainLength", static_cast<float>(d.m_iMaxChainLength));
    o.NotNegative(bChainDistance, "chainAttackDistance", d.m_fChainAttackDistance);
    o.Limit(bAoE, "aoeRadius", d.m_fAoERadius, cb::kDistance);
    o.Limit(bEoT, "eotDuration", d.m_fEoTDuration, cb::kDuration);
    o.Limit(bChain, "maxChainLength", d.m_iMaxChainLength, cb::kChainLength);
    o.Limit(bChainDistance, "chainAttackDistance", d.m_fChainAttackDistance, cb::kDistance);

    // The values each kind's behaviour depends on; the defaults would make it do nothing.
    auto need = [&](std::string_view key, bool bPresent, bool bValid, std::string_view what) {
        if (!bPresent)
            Error(o.Path(key), fmt::format("missing field (a {} tower needs it)", ToString(eTower)));
        else if (!bValid)
            Error(o.Path(key), fmt::format("a {} tower needs {}", ToString(eTower), what));
    };
    auto present = [&](std::string_view key) {
        const json* v = j.Find(key);
        return v && !v->IsNull();
    };
    switch (eTower) {
        case eTowerType::Bubble:
            need("slowDownFactor", present("slowDownFactor"),
                 !bSlow || (d.m_fSlowDownFactor > 0 && d.m_fSlowDownFactor < 1), "a value between 0 and 1");
            need("eotDuration", present("eotDuration"), !bEoT || d.m_fEoTDuration > 0, "a value greater than 0");
            break;
        case eTowerType::Ice:
            need("eotDuration", present("eotDuration"), !bEoT || d.m_fEoTDuration > 0, "a value greater than 0");
            break;
        case eTowerType::Oil:
            need("aoeRadius", present("aoeRadius"), !bAoE || d.m_fAoERadius > 0, "a value greater than 0");
            need("eotDuration", present("eotDuration"), !bEoT || d.m_fEoTDuration > 0, "a value greater than 0");
            break;
        case eTowerType::Missile:
            need("aoeRadius", present("aoeRadius"), !bAoE || d.m_fAoERadius > 0, "a value greater than 0");
            break;
        case eTowerType::Zapper:
            need("maxChainLength", present("maxChainLength"), !bChain || d.m_iMaxChainLength >= 1, "at least 1");
            need("chainAttackDistance", present("chainAttackDistance"), !bChainDistance || d.m_fChainAttackDistance > 0,
                 "a value greater than 0");
            break;
        default: break;
    }
    return d;
}

TowerData ContentReader::ReadTower(const json& j, const std::string& sPath) {
    TowerData d;
    Object o(*this, j, sPath,
             {"towerType", "shootFrequency", "projectileSpeed", "levels", "areaColor", "portrait", "localizationName",
              "localizationDescription", "localizationLongDescription"});
    if (!o.Ok()) return d;
    if (const json* v = o.Get("towerType", true)) ReadTowerKind(*v, o.Path("towerType"), d.m_eTowerType);
    // The shot period is 1 / frequency.
    o.FloatPositiveIn("shootFrequency", d.m_fShootFrequency, true, cb::kFrequency);
    bool bSpeed = o.Float("projectileSpeed", d.m_fProjectileSpeed, true);
    if (bSpeed && HasProjectile(d.m_eTowerType))
        o.Positive(bSpeed, "projectileSpeed", d.m_fProjectileSpeed);
    else
        o.NotNegative(bSpeed, "projectileSpeed", d.m_fProjectileSpeed);
    o.Limit(bSpeed, "projectileSpeed", d.m_fProjectileSpeed, cb::kSpeed);
    if (const json* levels = o.ArrayAtMost("levels", true, cb::kMaxTowerLevels)) {
        if (levels->Empty()) Error(o.Path("levels"), "a tower needs at least one level");
        for (std::size_t i = 0; i < levels->Size(); ++i)
            d.m_akLevels.push_back(ReadTowerLevel((*levels)[i], Index(o.Path("levels"), i), d.m_eTowerType));
    }
    if (const json* v = o.Get("areaColor", false)) {
        // "#RRGGBB" or "#RRGGBBAA"
        std::string s;
        if (ReadString(*v, o.Path("areaColor"), s)) {
            bool bHex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
            if (!bHex) {
                Error(o.Path("areaColor"), fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"{}\"", s));
            } else {
                auto channel = [&](std::size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
                d.m_cAreaColor = {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
            }
        }
    }
    o.Text("portrait", d.m_spPortrait, true);
    o.Text("localizationName", d.m_sName, true);
    o.Text("localizationDescription", d.m_sDescription, true);
    o.Text("localizationLongDescription", d.m_sLongDescription, true);
    return d;
}

PowerUpData ContentReader::ReadPowerUp(const json& j, const std::string& sPath) {
    PowerUpData d;
    Object o(*this, j, sPath, {"powerUpType", "localizationName", "localizationDescription", "portrait"});
    if (!o.Ok()) return d;
    if (const json* v = o.Get("powerUpType", true)) ReadPowerUpKind(*v, o.Path("powerUpType"), d.m_ePowerUpType);
    o.Text("localizationName", d.m_sName, true);
    o.Text("localizationDescription", d.m_sDescription, true);
    o.Text("portrait", d.m_spPortrait, true);
    return d;
}

bool ContentReader::ReadBool(const json& v, const std::string& sPath, bool& out) {
    if (!v.IsBool()) {
        Error(sPath, "expected true or false, got " + TypeName(v));
        return false;
    }
    out = v.Bool();
    return true;
}

bool ContentReader::ReadColour(const json& v, const std::string& sPath, engine::Color& out) {
    // "Amber", "#f2a93b", or either with an alpha: ["Amber", 0.7].
    const json* name = &v;
    float fAlpha = 1.0f;
    if (v.IsArray()) {
        if (v.Size() != 2) {
            Error(sPath, fmt::format("expected [colour, alpha], got {} elements", v.Size()));
            return false;
        }
        name = &v[0];
        if (!ReadFloat(v[1], Index(sPath, 1), fAlpha)) return false;
        if (fAlpha < 0 || fAlpha > 1) {
            Error(Index(sPath, 1), fmt::format("alpha must be between 0 and 1, got {}", fAlpha));
            return false;
        }
    }
    if (!name->IsString()) {
        Error(sPath, "expected a palette colour name or \"#rrggbb\", got " + TypeName(*name));
        return false;
    }
    const auto& s = name->Str();
    if (auto c = palette::Named(s)) {
        out = *c;
        out.a = fAlpha;
        return true;
    }
    unsigned rgb = 0;
    if (s.size() == 7 && s[0] == '#') {
        auto [end, ec] = std::from_chars(s.data() + 1, s.data() + s.size(), rgb, 16);
        if (ec == std::errc() && end == s.data() + s.size()) {
            out = palette::Hex(rgb, fAlpha);
            return true;
        }
    }
    Error(sPath, fmt::format("\"{}\" is neither a palette colour nor \"#rrggbb\"", s));
    return false;
}

bool ContentReader::ReadRange(const json& v, const std::string& sPath, engine::ParticleRange& out) {
    if (!v.IsArray() || v.Size() != 2) {
        Error(sPath, "expected [min, max], got " + (v.IsArray() ? fmt::format("{} elements", v.Size()) : TypeName(v)));
        return false;
    }
    float lo = 0, hi = 0;
    bool bOk = ReadFloat(v[0], Index(sPath, 0), lo);
    bOk = ReadFloat(v[1], Index(sPath, 1), hi) && bOk;
    if (!bOk) return false;
    if (lo < 0 || hi < lo) {
        Error(sPath, fmt::format("needs 0 <= min <= max, got [{}, {}]", lo, hi));
        return false;
    }
    out = {lo, hi};
    return true;
}

ParticleLook ContentReader::ReadParticleLook(const json& j, const std::string& sPath) {
    ParticleLook d;
    Object o(*this, j, sPath,
             {"look", "sprite", "from", "to", "size", "speed", "lifetime", "duration", "rate", "burst", "loop",
              "additive", "box", "maxParticles", "sortingOrder", "worldSpace"});
    if (!o.Ok()) return d;
    if (const json* v = o.Get("look", true)) ReadKindValue(*this, *v, o.Path("look"), d.eLook, kParticleLookNames, "look");
    o.Text("sprite", d.sSprite, true);
    if (const json* v = o.Get("from", true)) ReadColour(*v, o.Path("from"), d.cFrom);
    if (const json* v = o.Get("to", true)) ReadColour(*v, o.Path("to"), d.cTo);
    auto range = [&](std::string_view sKey, engine::ParticleRange& out, const cb::Bound& b) {
        const json* v = o.Get(sKey, true);
        if (v && ReadRange(*v, o.Path(sKey), out)) CheckBound(Index(o.Path(sKey), 1), out.max, b);
    };
    range("size", d.kSize, cb::kParticleSize);
    range("speed", d.kSpeed, cb::kSpeed);
    range("lifetime", d.kLifetime, cb::kDuration);
    o.FloatPositiveIn("duration", d.fDuration, true, cb::kDuration);
    o.FloatNotNegativeIn("rate", d.fRate, false, cb::kParticleRate);
    o.IntAtLeastIn("burst", d.iBurst, false, 0, cb::kParticleCount);
    if (const json* v = o.Get("loop", false)) ReadBool(*v, o.Path("loop"), d.bLoop);
    if (const json* v = o.Get("additive", false)) ReadBool(*v, o.Path("additive"), d.bAdditive);
    o.FloatNotNegativeIn("box", d.fBox, false, cb::kParticleSize);
    o.IntAtLeastIn("maxParticles", d.iMaxParticles, false, 1, cb::kParticleCount);
    o.IntIn("sortingOrder", d.iSortingOrder, false, cb::kSortingOrder);
    if (const json* v = o.Get("worldSpace", false)) ReadBool(*v, o.Path("worldSpace"), d.bWorldSpace);
    // A look without a rate or a burst never shows a particle.
    if (!(d.fRate > 0) && d.iBurst == 0) Error(sPath, "emits nothing: give a rate or a burst");
    return d;
}

LevelData ContentReader::ReadLevel(const json& j) {
    LevelData d;
    Object o(*this, j, "",
             {"backgroundLevelName", "lives", "circles", "money", "moneyPerSkipSecond", "userTowers", "towers",
              "towerToUnlock", "circleSlots", "waves", "specialElements", "tutorials"});
    if (!o.Ok()) return d;
    o.Text("backgroundLevelName", d.m_sBackgroundLevelName, true);
    o.IntAtLeastIn("lives", d.m_iLives, true, 1, cb::kLives);
    // The enemies' path logic knows one or two rings.
    if (o.Int("circles", d.m_iCircles, true) && (d.m_iCircles < 1 || d.m_iCircles > 2))
        Error("circles", fmt::format("must be 1 or 2, got {}", d.m_iCircles));
    o.IntAtLeastIn("money", d.m_iMoney, true, 0, cb::kMoney);
    o.FloatNotNegativeIn("moneyPerSkipSecond", d.m_fMoneyPerSkipSecond, false, cb::kMoneyPerSecond);
    if (o.Int("userTowers", d.m_iUserTowers, false) && (d.m_iUserTowers < 0 || d.m_iUserTowers > kTowerTypeCount))
        Error("userTowers", fmt::format("must be between 0 and {}, got {}", kTowerTypeCount, d.m_iUserTowers));
    d.m_aeTowers = ReadTowerList(o.Array("towers", false), "towers");
    if (const json* v = o.Get("towerToUnlock", false)) ReadTowerKind(*v, "towerToUnlock", d.m_eTowerToUnlock);

    const json* waves = o.ArrayAtMost("waves", true, cb::kMaxWaves);
    if (waves) {
        // No waves is valid: such a level is won on the first frame of its match.
        for (std::size_t w = 0; w < waves->Size(); ++w) {
            std::string wp = Index("waves", w);
            Object ow(*this, (*waves)[w], wp, {"number", "delay", "spawns"});
            LevelWaveData wave;
            if (ow.Ok()) {
                if (!ow.Int("number", wave.m_iNumber, false)) wave.m_iNumber = static_cast<int>(w) + 1;
                ow.FloatIn("delay", wave.m_fDelay, true, cb::kWaveDelay);
                if (const json* spawns = ow.ArrayAtMost("spawns", true, cb::kMaxSpawnsPerWave)) {
                    const std::string spawnsPath = ow.Path("spawns");
                    for (std::size_t s = 0; s < spawns->Size(); ++s) {
                        std::string sp = Index(spawnsPath, s);
                        Object os(*this, (*spawns)[s], sp, {"point", "enemy", "delay"});
                        LevelSpawnData spawn;
                        if (os.Ok()) {
                            os.IntAtLeast("point", spawn.m_iPoint, true, 0);
                            if (const json* e = os.Get("enemy", true)) ReadEnemyKind(*e, os.Path("enemy"), spawn.m_eEnemy);
                            os.FloatNotNegativeIn("delay", spawn.m_fDelay, false, cb::kDuration);
                        }
                        wave.m_akSpawns.push_back(spawn);
                    }
                }
            }
            d.m_akWaves.push_back(std::move(wave));
        }
    }
    const int iWaves = static_cast<int>(d.m_akWaves.size());

    auto checkWave = [&](bool bRead, const std::string& sPath, int iWave) {
        if (bRead && waves && (iWave < 0 || iWave >= iWaves))
            Error(sPath, fmt::format("wave {} does not exist (the level has {} waves, counted from 0)", iWave, iWaves));
    };

    if (const json* circles = o.Array("circleSlots", true)) {
        for (std::size_t c = 0; c < circles->Size(); ++c) {
            std::string cp = Index("circleSlots", c);
            Object oc(*this, (*circles)[c], cp, {"circleId", "slots"});
            LevelCircleData circle;
            if (oc.Ok()) {
                if (!oc.Int("circleId", circle.m_iCircleID, false)) circle.m_iCircleID = static_cast<int>(c) + 1;
                std::set<int> seen;
                if (const json* slots = oc.Array("slots", true)) {
                    const std::string slotsPath = oc.Path("slots");
                    for (std::size_t s = 0; s < slots->Size(); ++s) {
                        std::string sp = Index(slotsPath, s);
                        Object os(*this, (*slots)[s], sp, {"slotId", "wave"});
                        LevelSlotData slot;
                        if (os.Ok()) {
                            if (os.Int("slotId", slot.m_iSlotID, true) && !seen.insert(slot.m_iSlotID).second)
                                Error(os.Path("slotId"), fmt::format("slot {} listed twice on this ring", slot.m_iSlotID));
                            bool bWave = os.Int("wave", slot.m_iEnableWave, true);
                            checkWave(bWave, os.Path("wave"), slot.m_iEnableWave);
                        }
                        circle.m_akSlots.push_back(slot);
                    }
                }
            }
            d.m_akCircleSlots.push_back(std::move(circle));
        }
        if (d.m_iCircles >= 1 && static_cast<int>(circles->Size()) != d.m_iCircles)
            Error("circleSlots", fmt::format("expected one entry per ring ({}), got {}", d.m_iCircles, circles->Size()));
    }

    if (const json* ses = o.ArrayAtMost("specialElements", false, cb::kMaxSpecialElements)) {
        for (std::size_t i = 0; i < ses->Size(); ++i) {
            std::string sp = Index("specialElements", i);
            Object os(*this, (*ses)[i], sp, {"wave", "time", "coins"});
            LevelSEData se;
            if (os.Ok()) {
                bool bWave = os.Int("wave", se.m_iWave, true);
                checkWave(bWave, os.Path("wave"), se.m_iWave);
                os.FloatNotNegativeIn("time", se.m_fTime, true, cb::kDuration);
                os.IntAtLeastIn("coins", se.m_iCoins, true, 0, cb::kMoney);
            }
            d.m_akSEs.push_back(se);
        }
    }

    if (const json* tuts = o.Array("tutorials", false)) {
        std::set<eTutorial> seenTutorials;
        for (std::size_t i = 0; i < tuts->Size(); ++i) {
            std::string tp = Index("tutorials", i);
            Object ot(*this, (*tuts)[i], tp, {"tutorial", "wave", "circle", "slot", "delay"});
            LevelTutorialData t;
            if (ot.Ok()) {
                if (const json* v = ot.Get("tutorial", true)) {
                    if (ReadKindValue(*this, *v, ot.Path("tutorial"), t.m_eTutorial, kTutorialNames, "tutorial") &&
                        !seenTutorials.insert(t.m_eTutorial).second)
                        Error(ot.Path("tutorial"), fmt::format("tutorial \"{}\" listed twice", ToString(t.m_eTutorial)));
                }
                bool bWave = ot.Int("wave", t.m_iWave, true);
                checkWave(bWave, ot.Path("wave"), t.m_iWave);
                ot.FloatNotNegativeIn("delay", t.m_fDelay, false, cb::kDuration);
                // The ring tutorial points at no slot.
                const bool bSlot = t.m_eTutorial != eTutorial::TurnBattleground;
                bool bCircle = ot.Int("circle", t.m_iCircle, bSlot);
                bool bSlotRead = ot.Int("slot", t.m_iSlot, bSlot);
                if (bSlot && bCircle && (t.m_iCircle < 0 || t.m_iCircle >= static_cast<int>(d.m_akCircleSlots.size()))) {
                    Error(ot.Path("circle"), fmt::format("ring {} does not exist (the level has {} ring(s), counted from 0)",
                                                         t.m_iCircle, d.m_akCircleSlots.size()));
                } else if (bSlot && bCircle && bSlotRead) {
                    // The slot must be one the level opens, and open by the tutorial's wave.
                    const auto& slots = d.m_akCircleSlots[static_cast<std::size_t>(t.m_iCircle)].m_akSlots;
                    auto it = std::find_if(slots.begin(), slots.end(),
                                           [&](const LevelSlotData& sd) { return sd.m_iSlotID == t.m_iSlot; });
                    if (it == slots.end())
                        Error(ot.Path("slot"), fmt::format("slot {} is not one of the slots the level opens on ring {}",
                                                           t.m_iSlot, t.m_iCircle));
                    else if (bWave && it->m_iEnableWave > t.m_iWave && it->m_iEnableWave < iWaves)
                        Error(ot.Path("slot"), fmt::format("slot {} opens at wave {}, after the tutorial's wave {}",
                                                           t.m_iSlot, it->m_iEnableWave, t.m_iWave));
                }
            }
            d.m_akTutorials.push_back(t);
        }
    }

    // The generator spits onto the second ring.
    if (d.m_iCircles == 1)
        for (std::size_t w = 0; w < d.m_akWaves.size(); ++w)
            for (std::size_t s = 0; s < d.m_akWaves[w].m_akSpawns.size(); ++s)
                if (d.m_akWaves[w].m_akSpawns[s].m_eEnemy == eEnemyType::GeneratorBoss)
                    Error(Index(Index("waves", w) + ".spawns", s) + ".enemy", "a GeneratorBoss needs a level with two rings");
    return d;
}

std::vector<engine::Vector2> ContentReader::ReadPointList(const json& v, const std::string& sPath, std::size_t iMinPoints) {
    std::vector<engine::Vector2> points;
    if (!v.IsArray()) {
        Error(sPath, "expected an array of points, got " + TypeName(v));
        return points;
    }
    if (v.Size() < iMinPoints) Error(sPath, fmt::format("needs at least {} points, got {}", iMinPoints, v.Size()));
    if (!CheckCount(v, sPath, cb::kMaxPoints)) return points;
    for (std::size_t i = 0; i < v.Size(); ++i) {
        engine::Vector2 p;
        if (PointValue(v[i], p) || ReadPoint(v[i], Index(sPath, i), p)) points.push_back(p);
    }
    // The board lays a dot every third of a unit along each route.
    double fLength = 0;
    for (std::size_t i = 1; i < points.size(); ++i) fLength += (points[i] - points[i - 1]).Magnitude();
    if (fLength > cb::kPathLength.max)
        Error(sPath, fmt::format("is {:.0f} world units long, at most {} are allowed", fLength, cb::kPathLength.max));
    return points;
}

BoardPathData ContentReader::ReadPathElement(const json& j, const std::string& sPath) {
    BoardPathData d;
    Object o(*this, j, sPath, {"path", "alternative"});
    if (!o.Ok()) return d;
    if (const json* v = o.Get("path", true)) d.m_avPath = ReadPointList(*v, o.Path("path"), 2);
    if (const json* v = o.Get("alternative", false)) {
        d.m_avAlternative = ReadPointList(*v, o.Path("alternative"), 0);
        if (v->IsArray() && v->Size() == 1) Error(o.Path("alternative"), "needs no points or at least 2, got 1");
    }
    return d;
}

BoardRingData ContentReader::ReadRing(const json& j, const std::string& sPath, std::size_t iPosition) {
    BoardRingData d;
    Object o(*this, j, sPath, {"index", "radius", "snapAngle", "slots", "paths"});
    if (!o.Ok()) return d;
    if (o.Int("index", d.m_iIndex, true) && d.m_iIndex != static_cast<int>(iPosition) + 1)
        Error(o.Path("index"), fmt::format("ring at position {} must have index {} (inner ring first), got {}", iPosition,
                                           iPosition + 1, d.m_iIndex));
    o.FloatPositiveIn("radius", d.m_fRadius, true, cb::kRingRadius);
    o.FloatIn("snapAngle", d.m_fSnapAngle, true, cb::kSnapAngle);
    if (const json* slots = o.ArrayAtMost("slots", true, cb::kMaxSlots)) {
        const std::string slotsPath = o.Path("slots");
        for (std::size_t s = 0; s < slots->Size(); ++s) {
            std::string sp = Index(slotsPath, s);
            Object os(*this, (*slots)[s], sp, {"id", "angle", "radius", "links"});
            BoardSlotData slot;
            if (os.Ok()) {
                // The id is the slot's position in the ring's list; stating it keeps the
                // level files readable against the board.
                if (os.Int("id", slot.m_iID, true) && slot.m_iID != static_cast<int>(s))
                    Error(os.Path("id"), fmt::format("slot at position {} must have id {}, got {}", s, s, slot.m_iID));
                os.FloatIn("angle", slot.m_fAngle, true, cb::kAngle);
                if (!os.Float("radius", slot.m_fRadius, false)) {
                    slot.m_fRadius = d.m_fRadius;
                } else {
                    os.Positive(true, "radius", slot.m_fRadius);
                    os.Limit(true, "radius", slot.m_fRadius, cb::kRingRadius);
                }
                if (const json* links = os.ArrayAtMost("links", false, cb::kMaxSlots)) {
                    for (std::size_t l = 0; l < links->Size(); ++l) {
                        int link = 0;
                        if (IntValue((*links)[l], link) || ReadInt((*links)[l], Index(os.Path("links"), l), link))
                            slot.m_aiLinks.push_back(link);
                    }
                }
            }
            d.m_akSlots.push_back(std::move(slot));
        }
        for (std::size_t s = 0; s < d.m_akSlots.size(); ++s) {
            const auto& links = d.m_akSlots[s].m_aiLinks;
            for (std::size_t l = 0; l < links.size(); ++l) {
                const auto lp = [&] { return Index(Index(slotsPath, s) + ".links", l); };
                if (links[l] < 0 || links[l] >= static_cast<int>(d.m_akSlots.size()))
                    Error(lp(), fmt::format("slot {} does not exist on this ring", links[l]));
                else if (links[l] == static_cast<int>(s))
                    Error(lp(), "a slot cannot link to itself");
            }
        }
    }
    if (const json* paths = o.ArrayAtMost("paths", true, cb::kMaxPathElements)) {
        if (paths->Empty()) Error(o.Path("paths"), "a ring needs at least one path element");
        const std::string pathsPath = o.Path("paths");
        for (std::size_t p = 0; p < paths->Size(); ++p) d.m_akPaths.push_back(ReadPathElement((*paths)[p], Index(pathsPath, p)));
    }
    return d;
}

void ContentReader::CheckBoardGeometry(const BoardData& d) {
    // Only with a sound ring list: the bands depend on every radius.
    if (d.m_akRings.empty() || d.m_akRings.size() > 2) return;
    for (const auto& ring : d.m_akRings)
        if (!(ring.m_fRadius > 0)) return;
    for (std::size_t r = 1; r < d.m_akRings.size(); ++r)
        if (d.m_akRings[r].m_fRadius <= d.m_akRings[r - 1].m_fRadius) return;
    const float tol = BoardData::mk_fBandTolerance;
    auto checkList = [&](const std::vector<engine::Vector2>& points, const std::string& sPath, std::size_t r) {
        float lo = d.InnerEdge(r), hi = d.OuterEdge(r);
        for (std::size_t i = 0; i < points.size(); ++i) {
            float dist = points[i].Magnitude();
            if (dist < lo - tol || dist > hi + tol)
                Error(Index(sPath, i), fmt::format("waypoint {:.2f} from the centre lies off ring {} ({:.2f} to {:.2f})",
                                                   dist, r + 1, lo, hi));
        }
    };
    for (std::size_t r = 0; r < d.m_akRings.size(); ++r) {
        for (std::size_t p = 0; p < d.m_akRings[r].m_akPaths.size(); ++p) {
            std::string pp = Index(Index("rings", r) + ".paths", p);
            checkList(d.m_akRings[r].m_akPaths[p].m_avPath, pp + ".path", r);
            checkList(d.m_akRings[r].m_akPaths[p].m_avAlternative, pp + ".alternative", r);
        }
    }
    // A spawn path leads onto the outer ring, where its walkers pick their first element.
    const std::size_t outer = d.m_akRings.size() - 1;
    const float hi = d.OuterEdge(outer);
    for (std::size_t s = 0; s < d.m_akSpawnPoints.size(); ++s) {
        const auto& path = d.m_akSpawnPoints[s].m_avPath;
        if (path.size() < 2) continue;
        float dist = path.back().Magnitude();
        if (dist > hi + tol)
            Error(Index("spawnPoints", s) + ".path",
                  fmt::format("must end on the outer ring (at most {:.2f} from the centre), ends {:.2f} away", hi, dist));
    }
}

BoardData ContentReader::ReadBoard(const json& j, std::string sName) {
    BoardData d;
    d.m_sName = std::move(sName);
    Object o(*this, j, "", {"bodrin", "rings", "spawnPoints", "enemyRoutes"});
    if (!o.Ok()) return d;
    if (const json* v = o.Get("bodrin", true)) ReadPoint(*v, "bodrin", d.m_vBodrinPosition);
    if (const json* rings = o.Array("rings", true)) {
        if (rings->Empty() || rings->Size() > 2)
            Error("rings", fmt::format("a board has 1 or 2 rings, got {}", rings->Size()));
        for (std::size_t r = 0; r < rings->Size(); ++r)
            d.m_akRings.push_back(ReadRing((*rings)[r], Index("rings", r), r));
        for (std::size_t r = 1; r < d.m_akRings.size(); ++r)
            if (d.m_akRings[r].m_fRadius > 0 && d.m_akRings[r].m_fRadius <= d.m_akRings[r - 1].m_fRadius)
                Error(Index("rings", r) + ".radius", "an outer ring must be larger than the ring inside it");
    }
    if (const json* points = o.ArrayAtMost("spawnPoints", true, cb::kMaxSpawnPoints)) {
        if (points->Empty()) Error("spawnPoints", "a board needs at least one spawn point");
        std::set<int> seen;
        for (std::size_t p = 0; p < points->Size(); ++p) {
            std::string pp = Index("spawnPoints", p);
            Object op(*this, (*points)[p], pp, {"id", "position", "path"});
            BoardSpawnPointData point;
            if (op.Ok()) {
                if (op.Int("id", point.m_iID, true)) {
                    if (point.m_iID < 0) Error(op.Path("id"), fmt::format("must not be negative, got {}", point.m_iID));
                    else if (!seen.insert(point.m_iID).second)
                        Error(op.Path("id"), fmt::format("spawn point id {} used twice", point.m_iID));
                }
                if (const json* v = op.Get("position", true)) ReadPoint(*v, op.Path("position"), point.m_vPosition);
                if (const json* v = op.Get("path", true)) point.m_avPath = ReadPointList(*v, op.Path("path"), 2);
            }
            d.m_akSpawnPoints.push_back(std::move(point));
        }
    }
    if (const json* v = o.Get("enemyRoutes", false)) d.m_kEnemyRoutes = ReadEnemyRoutes(*v, "enemyRoutes", d);
    CheckBoardGeometry(d);
    return d;
}

BoardEnemyRoutesData ContentReader::ReadEnemyRoutes(const json& j, const std::string& sPath, const BoardData& kBoard) {
    BoardEnemyRoutesData d;
    Object o(*this, j, sPath, {"ghost", "generator", "inhibitor", "splitLandings"});
    if (!o.Ok()) return d;
    auto readPaths = [&](const char* sKey, std::vector<std::vector<engine::Vector2>>& out) {
        const json* v = o.ArrayAtMost(sKey, false, cb::kMaxPathElements);
        if (!v) return;
        if (v->Empty()) Error(o.Path(sKey), "needs at least one path when given");
        for (std::size_t i = 0; i < v->Size(); ++i) out.push_back(ReadPointList((*v)[i], Index(o.Path(sKey), i), 2));
    };
    readPaths("ghost", d.m_aavGhost);
    readPaths("generator", d.m_aavGenerator);
    if (const json* v = o.Get("inhibitor", false)) d.m_avInhibitor = ReadPointList(*v, o.Path("inhibitor"), 2);
    if (const json* v = o.ArrayAtMost("splitLandings", false, cb::kMaxSplitLandings)) {
        const auto& rings = kBoard.m_akRings;
        for (std::size_t i = 0; i < v->Size(); ++i) {
            const std::string lp = Index(o.Path("splitLandings"), i);
            Object ol(*this, (*v)[i], lp, {"ring", "path", "point"});
            BoardEnemyRoutesData::Landing k;
            if (ol.Ok() && ol.Int("ring", k.iRing, true) && ol.Int("path", k.iPath, true) &&
                ol.Int("point", k.iPoint, true)) {
                if (k.iRing < 0 || k.iRing >= static_cast<int>(rings.size())) {
                    Error(ol.Path("ring"), fmt::format("names ring {}, the board has {}", k.iRing, rings.size()));
                } else {
                    const auto& paths = rings[static_cast<std::size_t>(k.iRing)].m_akPaths;
                    if (k.iPath < 0 || k.iPath >= static_cast<int>(paths.size()))
                        Error(ol.Path("path"), fmt::format("names path {}, ring {} has {}", k.iPath, k.iRing, paths.size()));
                    else if (const auto& pts = paths[static_cast<std::size_t>(k.iPath)].m_avPath;
                             k.iPoint < 0 || k.iPoint >= static_cast<int>(pts.size()))
                        Error(ol.Path("point"),
                              fmt::format("names waypoint {}, that path has {}", k.iPoint, pts.size()));
                }
            }
            d.m_akSplitLandings.push_back(k);
        }
    }
    return d;
}

}  // namespace duskmere
