#include "framework/calyx/persistence/SaveLoad.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/UtcClock.h"
#include "framework/calyx/persistence/Encrypt.h"
#include "framework/calyx/persistence/SaveLoadPlatform.h"
#include "framework/calyx/persistence/SaveTableJson.h"

namespace calyx {

namespace {

double SteadySecondsSinceFirstUse() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct State {
    std::optional<SaveTable> data;  // m_hData
    bool init = false;              // m_bInit
    bool loaded = false;
    std::int64_t startTicks = 0;
    // The newest stamp written this run; "LastSave" never goes below it.
    std::int64_t lastStamp = std::numeric_limits<std::int64_t>::min();
    // The file text last read or written successfully, so Save can skip re-checking it.
    std::string knownGoodText;
    std::unique_ptr<iSaveLoad> platform;  // m_kSaveLoadPlatfom
    std::function<double()> realTime = SteadySecondsSinceFirstUse;
    std::function<std::int64_t()> utcNow = engine::UtcClock::NowTicks;
};

State& St() {
    static State s;
    return s;
}

std::string_view Password() { return Encrypt::PassPhrase(); }

const std::string kFile(SaveLoad::sFileName);
const std::string kBackupFile = kFile + std::string(SaveLoad::kBackupSuffix);

// Seconds to ticks through whole milliseconds, halves away from zero.
std::int64_t SecondsToTicks(double seconds) {
    if (!std::isfinite(seconds)) return 0;
    return std::llround(seconds * 1000.0) * engine::UtcClock::kTicksPerMillisecond;
}

std::optional<SaveTable> Decode(const std::string& fileText) {
    std::string plain = Encrypt::DecryptString(fileText, Password());
    if (plain.empty()) return std::nullopt;
    return SaveTableJson::Read(plain);
}

// Ties to even without depending on the floating-point rounding mode.
double RoundHalfEven(double x) {
    double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    return r;
}

template <class T>
std::optional<T> ToInteger(const SaveValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<T> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                return T{0};
            } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
                const double r = RoundHalfEven(static_cast<double>(v));
                if (!std::isfinite(r)) return std::nullopt;
                // max + 1 is exact in double for every target width, unlike max itself.
                if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
                    r >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
                    return std::nullopt;
                return static_cast<T>(r);
            } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
                if (!std::in_range<T>(v)) return std::nullopt;
                return static_cast<T>(v);
            } else {
                return std::nullopt;
            }
        },
        value);
}

std::optional<float> ToFloat(const SaveValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<float> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>)
                return 0.0f;
            else if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool>)
                return static_cast<float>(v);
            else
                return std::nullopt;
        },
        value);
}

template <class T>
std::optional<T> Typed(std::string_view op, std::string_view key, T defaultValue,
                       std::optional<T> (*convert)(const SaveValue&), const SaveValue* value) {
    if (!value) return defaultValue;
    auto converted = convert(*value);
    if (!converted) engine::Log::Error("SaveLoad - {}(). \"{}\" holds a value of another kind or out of range", op, key);
    return converted;
}

// A main file that is about to be replaced: backed up when it is good, moved aside when
// it is not. False when an unreadable file could not be moved, so it must not be replaced.
bool ProtectCurrentFile(State& s) {
    auto current = s.platform->Load(kFile);
    if (!current) return true;
    if ((!s.knownGoodText.empty() && *current == s.knownGoodText) || Decode(*current)) {
        if (!s.platform->Save(kBackupFile, *current))
            engine::Log::Warning("SaveLoad - Save(). Can't write the backup {}", kBackupFile);
        return true;
    }
    auto aside = s.platform->KeepAside(kFile, std::string(SaveLoad::kUnreadableSuffix) + std::to_string(s.utcNow()));
    if (!aside) {
        engine::Log::Error("SaveLoad - Save(). {} can't be read nor moved aside; not overwriting it", kFile);
        return false;
    }
    engine::Log::Warning("SaveLoad - Save(). {} could not be read; kept it as {}", kFile, *aside);
    return true;
}

}  // namespace

void SaveLoad::Init() {
    State& s = St();
    if (s.init) return;
    if (!s.data) s.data.emplace();
    s.loaded = false;
    s.platform = std::make_unique<SaveLoadPlatform>();
    s.init = s.platform->Init();
    SetStartTime(s.utcNow());
}

void SaveLoad::Load() {
    State& s = St();
    if (!s.init) Init();
    auto text = s.platform->Load(kFile);
    if (!text) {
        s.loaded = true;
        return;
    }
    if (auto table = Decode(*text)) {
        s.data = std::move(*table);
        s.knownGoodText = std::move(*text);
    } else {
        engine::Log::Error("SaveLoad - Load(). {}{} can't be read; it will be kept aside at the next save",
                           s.platform->GetDirectoryPath(), kFile);
        auto backup = s.platform->Load(kBackupFile);
        auto fromBackup = backup ? Decode(*backup) : std::nullopt;
        if (fromBackup) {
            engine::Log::Warning("SaveLoad - Load(). Loaded the backup {} instead", kBackupFile);
            s.data = std::move(*fromBackup);
        } else {
            s.data.emplace();
        }
    }
    s.loaded = true;
}

bool SaveLoad::Save() {
    State& s = St();
    if (!s.init) Init();
    if (!s.data) s.data.emplace();
    s.lastStamp = std::max(CurrentTime(), s.lastStamp);
    s.data->insert_or_assign(std::string(mk_sLastSaveToken), SaveValue(s.lastStamp));

    std::string text = Encrypt::EncryptString(SaveTableJson::Write(*s.data), Password());
    if (text.empty()) {
        engine::Log::Error("SaveLoad - Save(). Encryption failed; the file was left as it was");
        return false;
    }
    if (!ProtectCurrentFile(s)) return false;
    if (!s.platform->Save(kFile, text)) {
        engine::Log::Error("SaveLoad - Save(). Can't write {}{}", s.platform->GetDirectoryPath(), kFile);
        return false;
    }
    s.knownGoodText = std::move(text);
    return true;
}

bool SaveLoad::DeleteSave() {
    St().data.emplace();
    return Save();
}

void SaveLoad::Set(std::string_view key, SaveValue value) {
    // "$type" and its kin would collide with the tags of the JSON layer.
    if (key.starts_with('$')) {
        engine::Log::Error("SaveLoad - Set(). Keys may not begin with '$': \"{}\"", key);
        return;
    }
    State& s = St();
    if (!s.data || !s.loaded) Load();
    s.data->insert_or_assign(std::string(key), std::move(value));
}

const SaveValue* SaveLoad::Get(std::string_view key) {
    State& s = St();
    if (!s.data || !s.loaded) Load();
    auto it = s.data->find(key);
    return it == s.data->end() ? nullptr : &it->second;
}

void SaveLoad::SetString(std::string_view key, std::string value) { Set(key, SaveValue(std::move(value))); }
void SaveLoad::SetLong(std::string_view key, std::int64_t value) { Set(key, SaveValue(value)); }
void SaveLoad::SetULong(std::string_view key, std::uint64_t value) { Set(key, SaveValue(value)); }
void SaveLoad::SetInt(std::string_view key, std::int32_t value) { Set(key, SaveValue(value)); }
void SaveLoad::SetUInt(std::string_view key, std::uint32_t value) { Set(key, SaveValue(value)); }
void SaveLoad::SetFloat(std::string_view key, float value) { Set(key, SaveValue(value)); }
void SaveLoad::SetBool(std::string_view key, bool value) { Set(key, SaveValue(value)); }

bool SaveLoad::HasKey(std::string_view key) { return Get(key) != nullptr; }

std::optional<std::string> SaveLoad::GetString(std::string_view key, std::string defaultValue) {
    const SaveValue* value = Get(key);
    if (!value) return defaultValue;
    if (const auto* text = std::get_if<std::string>(value)) return *text;
    if (std::holds_alternative<std::monostate>(*value)) return std::string();
    engine::Log::Error("SaveLoad - GetString(). \"{}\" does not hold a text", key);
    return std::nullopt;
}

std::optional<std::int64_t> SaveLoad::GetLong(std::string_view key, std::int64_t defaultValue) {
    return Typed<std::int64_t>("GetLong", key, defaultValue, ToInteger<std::int64_t>, Get(key));
}

std::optional<std::uint64_t> SaveLoad::GetULong(std::string_view key, std::uint64_t defaultValue) {
    return Typed<std::uint64_t>("GetULong", key, defaultValue, ToInteger<std::uint64_t>, Get(key));
}

std::optional<std::int32_t> SaveLoad::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Typed<std::int32_t>("GetInt", key, defaultValue, ToInteger<std::int32_t>, Get(key));
}

std::optional<std::uint32_t> SaveLoad::GetUInt(std::string_view key, std::uint32_t defaultValue) {
    return Typed<std::uint32_t>("GetUInt", key, defaultValue, ToInteger<std::uint32_t>, Get(key));
}

std::optional<float> SaveLoad::GetFloat(std::string_view key, float defaultValue) {
    return Typed<float>("GetFloat", key, defaultValue, ToFloat, Get(key));
}

std::optional<bool> SaveLoad::GetBool(std::string_view key, bool defaultValue) {
    const SaveValue* value = Get(key);
    if (!value) return defaultValue;
    if (const auto* b = std::get_if<bool>(value)) return *b;
    engine::Log::Error("SaveLoad - GetBool(). \"{}\" does not hold a bool", key);
    return std::nullopt;
}

void SaveLoad::SetStartTime(std::int64_t ticks) { St().startTicks = ticks - SecondsToTicks(St().realTime()); }

bool SaveLoad::IsLoaded() { return St().loaded; }

std::int64_t SaveLoad::StartTime() { return St().startTicks; }

std::int64_t SaveLoad::CurrentTime() {
    // Before Init the anchor is still zero; starting the clock here keeps every reading real.
    if (!St().init) Init();
    return St().startTicks + SecondsToTicks(St().realTime());
}

std::int64_t SaveLoad::LastSaveTime() { return GetLong(mk_sLastSaveToken, 0).value_or(0); }

bool SaveLoad::IsCloudAdvance(const SaveTable& table) {
    auto it = table.find(mk_sLastSaveToken);
    if (it == table.end()) return false;
    auto cloud = ToInteger<std::int64_t>(it->second);
    return cloud && *cloud > LastSaveTime();
}

void SaveLoad::CloudLoadCallback(bool success, std::string_view plainJson) {
    if (success && !plainJson.empty()) {
        auto cloud = SaveTableJson::Read(plainJson);
        if (cloud && IsCloudAdvance(*cloud)) St().data = std::move(*cloud);
        Save();
    }
    if (ResetSettingsCallback) ResetSettingsCallback();
    St().loaded = true;
}

void SaveLoad::SetDataDirectory(std::string path) {
    engine::DataDirectory::SetOverride(std::move(path));
    State& s = St();
    if (s.platform) {
        s.platform = std::make_unique<SaveLoadPlatform>();
        s.knownGoodText.clear();
    }
}

std::string SaveLoad::FilePath() {
    const State& s = St();
    return (s.platform ? s.platform->GetDirectoryPath() : SaveLoadPlatform().GetDirectoryPath()) + kFile;
}

void SaveLoad::SetRealTimeSource(std::function<double()> seconds) {
    St().realTime = seconds ? std::move(seconds) : SteadySecondsSinceFirstUse;
}

void SaveLoad::SetUtcNowSource(std::function<std::int64_t()> ticks) {
    St().utcNow = ticks ? std::move(ticks) : engine::UtcClock::NowTicks;
}

void SaveLoad::ResetForTests() {
    St() = State{};
    ResetSettingsCallback = nullptr;
}

}  // namespace calyx
