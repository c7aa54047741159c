/*
 * Keeps one table of typed values in memory and stores it as encrypted JSON in a main file with
 * one backup. All the static methods share the single State that St() returns: the first Get or
 * Set loads the table, the setters change only memory, and Save writes it out. Load tries the main
 * file and then the backup, and remembers which of them it refused; Save relies on that memory to
 * move such files aside instead of overwriting them. Time comes from an anchor taken at Init plus
 * a running seconds counter, and it stamps each written save. The data directory and its lock live
 * outside State, so changing folder or resetting has to deal with them separately.
 */
#include "framework/calyx/persistence/SaveLoad.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <utility>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/UtcClock.h"
#include "framework/calyx/persistence/Encrypt.h"
#include "framework/calyx/persistence/SaveLoadPlatform.h"
#include "framework/calyx/persistence/SaveTableJson.h"

namespace calyx {

namespace {

// The start is taken on the first call and outlives ResetForTests, so the reading goes on growing
// across a reset. SetStartTime subtracts the current reading, so where the count began does not
// matter.
double SteadySecondsSinceFirstUse() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Assigning a fresh State{} resets everything held here, including the two clock sources, which go
// back to their defaults.
struct State {
    std::optional<SaveTable> data;  // m_hData
    bool init = false;              // m_bInit
    // The table in memory counts as current, so the getters don't read the file. It is also true
    // after a load that found nothing usable and after Clear.
    bool loaded = false;
    // UTC ticks at which realTime would have read zero; CurrentTime adds the elapsed time to it.
    std::int64_t startTicks = 0;
    // The newest stamp written this run; "LastSave" never goes below it.
    std::int64_t lastStamp = std::numeric_limits<std::int64_t>::min();
    // The file text last read or written successfully, so Save can skip re-checking it.
    std::string knownGoodText;
    // The plain text of the last write: a save of the same values (but for the stamp) finds
    // the file already holding them and writes nothing (no new stamp, no backup of itself).
    std::string writtenPlain;
    // Files that could not be used at load: moved aside by the next save, never replaced.
    // (The main file is known by its text; one that can't be read is recognised anyway.)
    std::string refusedMain;
    // Set by Load and cleared once the backup has been moved aside or is found gone; while it is
    // set, Save never takes the Unchanged shortcut.
    bool backupRefused = false;
    bool checkedDirectory = false;  // leftovers removed, writability reported
    std::unique_ptr<iSaveLoad> platform;  // m_kSaveLoadPlatfom
    std::function<double()> realTime = SteadySecondsSinceFirstUse;
    std::function<std::int64_t()> utcNow = engine::UtcClock::NowTicks;
};

// Built on first use, so it is ready even for a call made while other static objects are still
// being constructed.
State& St() {
    static State s;
    return s;
}

// Outside State: ResetForTests and a new directory release it explicitly.
engine::FileLock& DirectoryLock() {
    static engine::FileLock lock;
    return lock;
}

std::string_view Password() { return Encrypt::PassPhrase(); }

// Must stay above kBackupFile, which is built from it: statics of one source file are initialized
// in the order they are written.
const std::string kFile(SaveLoad::sFileName);
const std::string kBackupFile = kFile + std::string(SaveLoad::kBackupSuffix);

// Seconds to ticks through whole milliseconds, halves away from zero.
std::int64_t SecondsToTicks(double seconds) {
    // llround has no defined result for NaN or infinity, so such a clock reading counts as no time
    // at all. For a finite one, 0.0625 s is 62.5 ms and becomes 63 whole milliseconds.
    if (!std::isfinite(seconds)) return 0;
    return std::llround(seconds * 1000.0) * engine::UtcClock::kTicksPerMillisecond;
}

// Gives nothing both when decryption yields no text and when the text is not a readable table;
// callers treat the two alike.
std::optional<SaveTable> Decode(const std::string& fileText) {
    std::string plain = Encrypt::DecryptString(fileText, Password());
    if (plain.empty()) return std::nullopt;
    return SaveTableJson::Read(plain);
}

// Ties to even without depending on the floating-point rounding mode.
double RoundHalfEven(double x) {
    // std::round takes halves away from zero, so only exact halves need the second step: 2.5 first
    // gives 3, then 2 * round(1.25) = 2, while 3.5 gives 2 * round(1.75) = 4.
    double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    return r;
}

// Converts whatever kind is stored to T, or gives nothing when that would lose the value's range
// or meaning. Texts and bools are refused, not read as numbers.
template <class T>
std::optional<T> ToInteger(const SaveValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<T> {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                // A stored null reads as zero, which differs from an absent key: that one gives
                // the caller's default.
                return T{0};
            } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
                const double r = RoundHalfEven(static_cast<double>(v));
                // Must come before the cast, as casting NaN or infinity to an integer is
                // undefined.
                if (!std::isfinite(r)) return std::nullopt;
                // max + 1 is exact in double for every target width, unlike max itself.
                if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
                    r >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
                    return std::nullopt;
                // The range was checked after rounding, and the order matters: for a 32-bit signed
                // target 2147483647.5 rounds to 2147483648 and is refused, though its whole part
                // would fit.
                return static_cast<T>(r);
            } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
                // Compares by value whatever the signs, so -1 is refused for an unsigned target
                // instead of wrapping to a huge number.
                if (!std::in_range<T>(v)) return std::nullopt;
                return static_cast<T>(v);
            } else {
                return std::nullopt;
            }
        },
        value);
}

// Takes any number except a bool, and null as zero. Large whole numbers lose their low digits:
// 16777217 becomes 16777216.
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

// Three outcomes the callers must tell apart: an absent key gives the default, a convertible value
// gives itself, and a value that can't be converted gives nothing and logs an error, so the
// default never hides it.
template <class T>
std::optional<T> Typed(std::string_view op, std::string_view key, T defaultValue,
                       std::optional<T> (*convert)(const SaveValue&), const SaveValue* value) {
    if (!value) return defaultValue;
    auto converted = convert(*value);
    if (!converted) engine::Log::Error("SaveLoad - {}(). \"{}\" holds a value of another kind or out of range", op, key);
    return converted;
}

// The tick count keeps files set aside at different times from sharing a name.
std::string AsideSuffix(const State& s) { return std::string(SaveLoad::kUnreadableSuffix) + std::to_string(s.utcNow()); }

// A backup that could not be used at load is moved aside before anything can replace it.
bool ProtectRefusedBackup(State& s) {
    if (!s.backupRefused) return true;
    if (s.platform->Exists(kBackupFile)) {
        auto aside = s.platform->KeepAside(kBackupFile, AsideSuffix(s));
        if (!aside) {
            engine::Log::Error("SaveLoad - Save(). The backup {} can't be used nor moved aside; not overwriting it",
                               kBackupFile);
            // The flag stays set, so the next save tries again to move the file.
            return false;
        }
        engine::Log::Warning("SaveLoad - Save(). The backup {} could not be used; kept it as {}", kBackupFile, *aside);
    }
    // Also reached when the refused backup no longer exists, as there is then nothing left to
    // protect.
    s.backupRefused = false;
    return true;
}

// A main file that is about to be replaced: backed up when it is good, moved aside when
// it is not. False when an unusable file could not be moved, so it must not be replaced.
bool ProtectCurrentFile(State& s) {
    // Has to run first: backing up the main file below would write over the refused backup.
    const bool backupSafe = ProtectRefusedBackup(s);
    auto current = s.platform->Load(kFile);
    if (!current && !s.platform->Exists(kFile)) return true;
    // The refused text is compared first because it may decode well and yet hold values the
    // caller's check rejected. A match with knownGoodText then saves decrypting the file again.
    const bool good = current && *current != s.refusedMain &&
                      ((!s.knownGoodText.empty() && *current == s.knownGoodText) || Decode(*current));
    if (good) {
        // A backup that can't be made costs only a warning; the new save still goes ahead.
        if (!backupSafe || !s.platform->Backup(kFile, kBackupFile, *current))
            engine::Log::Warning("SaveLoad - Save(). Can't write the backup {}", kBackupFile);
        return true;
    }
    // An unusable main file is never copied over the backup, so a good backup survives this save.
    auto aside = s.platform->KeepAside(kFile, AsideSuffix(s));
    if (!aside) {
        engine::Log::Error("SaveLoad - Save(). {} can't be used nor moved aside; not overwriting it", kFile);
        return false;
    }
    engine::Log::Warning("SaveLoad - Save(). {} could not be used; kept it as {}", kFile, *aside);
    s.refusedMain.clear();
    return true;
}

// Once per directory, before its first load.
void CheckDirectory(State& s) {
    if (s.checkedDirectory) return;
    // Set before the work, so a failure is reported once and not at every load; SetDataDirectory
    // clears it when the folder changes.
    s.checkedDirectory = true;
    const int removed = s.platform->RemoveLeftovers(kFile) + s.platform->RemoveLeftovers(kBackupFile);
    if (removed > 0)
        engine::Log::Warning("SaveLoad - Load(). Removed {} temporary file(s) of a save that was cut off in {}", removed,
                             s.platform->GetDirectoryPath());
    if (!s.platform->IsWritable())
        engine::Log::Error("SaveLoad - Load(). The save folder {} can't be written: progress will not be kept",
                           s.platform->GetDirectoryPath());
}

// "20240101-000000" for a tick count (100 ns since 0001-01-01 UTC).
std::string UtcStamp(std::int64_t ticks) {
    // Ticks from year 1 to 1970, taken off because time_t counts from 1970: 638396640000000000
    // becomes 1704067200 seconds, written as 20240101-000000.
    constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
    const std::time_t seconds = static_cast<std::time_t>((ticks - kUnixEpochTicks) / 10'000'000);
    std::tm tm{};
    // This text is what remains if the time can't be converted.
    char buf[32] = "00000000-000000";
    if (::gmtime_r(&seconds, &tm)) std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// True when the values, whatever stamp the caller put in, are those of the last write and the
// file still holds that write: the save is then already on disk, under its old stamp.
bool Unchanged(State& s) {
    // A refused file still has to be moved aside, which only a full save does, so the shortcut is
    // not taken then.
    if (s.writtenPlain.empty() || !s.refusedMain.empty() || s.backupRefused) return false;
    const std::string token(SaveLoad::mk_sLastSaveToken);
    auto stamp = s.data->find(token);
    if (stamp == s.data->end()) return false;
    SaveValue given = std::move(stamp->second);
    // The last stamp is put in for the comparison, so that only the other values can make the
    // texts differ. On a match it stays in the table, which then agrees with the file.
    stamp->second = SaveValue(s.lastStamp);
    // The file is read again as well, so a save deleted or changed from outside is written anew.
    if (SaveTableJson::Write(*s.data) == s.writtenPlain && s.platform->Load(kFile) == s.knownGoodText) return true;
    stamp->second = std::move(given);
    return false;
}

}  // namespace

// Does nothing once it has succeeded; if the platform fails to initialize, the next call tries
// again. Values already in memory are kept, but count as not loaded.
void SaveLoad::Init() {
    State& s = St();
    if (s.init) return;
    if (!s.data) s.data.emplace();
    s.loaded = false;
    s.platform = std::make_unique<SaveLoadPlatform>();
    s.init = s.platform->Init();
    SetStartTime(s.utcNow());
}

// Fills the table from the first file that decodes and that accept, if given, agrees to. With
// neither usable it leaves an empty table and returns false, without a warning when there simply
// are no files. The files themselves are not moved or changed here; that waits for the next save.
bool SaveLoad::Load(const std::function<bool()>& accept) {
    State& s = St();
    if (!s.init) Init();
    CheckDirectory(s);
    s.loaded = true;  // the caller's check reads through the getters
    s.refusedMain.clear();
    s.backupRefused = false;
    const std::string dir = s.platform->GetDirectoryPath();
    std::string mainTrouble;  // why the main file was not used, for the backup's warning
    for (const std::string* name : {&kFile, &kBackupFile}) {
        const bool isMain = name == &kFile;
        if (!s.platform->Exists(*name)) {
            if (isMain) mainTrouble = "is missing";
            continue;
        }
        auto text = s.platform->Load(*name);
        auto table = text ? Decode(*text) : std::nullopt;
        std::string why = text ? "is not a save this game can read" : "can't be read";
        if (table) {
            // The table goes in before accept runs, because accept sees it through the getters. A
            // rejected one is replaced by the backup's or by the empty table at the end.
            s.data = std::move(*table);
            if (!accept || accept()) {
                if (isMain)
                    s.knownGoodText = std::move(*text);
                else
                    engine::Log::Warning("SaveLoad - Load(). Loaded the backup {}{} because {}{} {}", dir, kBackupFile,
                                         dir, kFile, mainTrouble);
                return true;
            }
            why = "holds values the game can't use";
        }
        engine::Log::Error("SaveLoad - Load(). {}{} {}; it will be kept aside at the next save", dir, *name, why);
        if (isMain) {
            mainTrouble = why;
            // With an unreadable file there is no text to remember; ProtectCurrentFile recognises
            // it by its existing but failing to load.
            if (text) s.refusedMain = *text;
        } else {
            s.backupRefused = true;
        }
    }
    if (mainTrouble != "is missing" || s.backupRefused)
        engine::Log::Warning("SaveLoad - Load(). Neither {}{} nor its backup can be used; starting from an empty store",
                             dir, kFile);
    s.data.emplace();
    return false;
}

// Copies the stored, still encrypted text of the first file that decodes, main before backup, and
// returns the copy's full path. Values in memory that were not saved are not in it.
std::optional<std::string> SaveLoad::KeepCopy(std::string_view label) {
    State& s = St();
    if (!s.init) Init();
    for (const std::string* name : {&kFile, &kBackupFile}) {
        auto text = s.platform->Load(*name);
        if (!text || !Decode(*text)) continue;
        const std::string base = kFile + "." + std::string(label) + "-" + UtcStamp(s.utcNow());
        std::string copy = base;
        // The stamp counts whole seconds, so two copies within one second would share a name: the
        // second gets "-1", and so on up to "-99". If even that is taken, the copy is refused and
        // nothing is overwritten.
        for (int n = 1; s.platform->Exists(copy) && n < 100; ++n) copy = base + "-" + std::to_string(n);
        if (s.platform->Exists(copy) || !s.platform->Save(copy, *text)) {
            engine::Log::Error("SaveLoad - KeepCopy(). Can't copy {}{} to {}", s.platform->GetDirectoryPath(), *name, copy);
            return std::nullopt;
        }
        return s.platform->GetDirectoryPath() + copy;
    }
    return std::nullopt;
}

// The lock's path is built exactly as SetDataDirectory builds it for comparison; the two must stay
// the same, or choosing the same folder again would release the lock.
SaveLoad::LockResult SaveLoad::LockDataDirectory(std::string* why) {
    switch (DirectoryLock().TryLock(DataDirectoryPath() + "/" + std::string(kLockFileName), why)) {
        case engine::FileLock::Result::Held: return LockResult::Held;
        case engine::FileLock::Result::Busy: return LockResult::Busy;
        case engine::FileLock::Result::Failed: break;
    }
    return LockResult::Failed;
}

// Trailing slashes are dropped so that two spellings of one folder give one lock path; a lone "/"
// is kept, being the root itself.
std::string SaveLoad::DataDirectoryPath() {
    std::string dir = engine::DataDirectory::Path();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// The order protects what is on disk: encrypt first, then back up or set aside the current file,
// then write. A failure at any step returns false and leaves the remembered texts as they were.
bool SaveLoad::Save() {
    State& s = St();
    if (!s.init) Init();
    if (!s.data) s.data.emplace();
    if (Unchanged(s)) return true;
    // If the clock has gone back, the old stamp is used again: with 500 written before and 450
    // now, the save is stamped 500.
    s.lastStamp = std::max(CurrentTime(), s.lastStamp);
    s.data->insert_or_assign(std::string(mk_sLastSaveToken), SaveValue(s.lastStamp));

    std::string plain = SaveTableJson::Write(*s.data);
    std::string text = Encrypt::EncryptString(plain, Password());
    if (text.empty()) {
        engine::Log::Error("SaveLoad - Save(). Encryption failed; the file was left as it was");
        return false;
    }
    if (!ProtectCurrentFile(s)) return false;
    if (!s.platform->Save(kFile, text)) {
        engine::Log::Error("SaveLoad - Save(). Can't write {}{}", s.platform->GetDirectoryPath(), kFile);
        return false;
    }
    // Remembered only after the write succeeded, as Unchanged and ProtectCurrentFile take these
    // texts for what the file holds.
    s.knownGoodText = std::move(text);
    s.writtenPlain = std::move(plain);
    return true;
}

// The file is not removed but replaced by a table holding only the save stamp. A good old save
// becomes the backup on the way.
bool SaveLoad::DeleteSave() {
    St().data.emplace();
    return Save();
}

// Empties memory only; the file stays until the next Save. Init has to come first, since it marks
// the table as not loaded and a later getter would then bring the old values back.
void SaveLoad::Clear() {
    State& s = St();
    if (!s.init) Init();
    s.data.emplace();
    s.loaded = true;
}

void SaveLoad::Set(std::string_view key, SaveValue value) {
    // "$type" and its kin would collide with the tags of the JSON layer.
    if (key.starts_with('$')) {
        engine::Log::Error("SaveLoad - Set(). Keys may not begin with '$': \"{}\"", key);
        return;
    }
    State& s = St();
    // Loading comes before the insert because Load replaces the whole table and would drop the new
    // value.
    if (!s.data || !s.loaded) Load();
    s.data->insert_or_assign(std::string(key), std::move(value));
}

// Gives null for an absent key. The pointer leads into the live table, so don't hold it across
// Load, Clear or anything else that replaces the table.
const SaveValue* SaveLoad::Get(std::string_view key) {
    State& s = St();
    if (!s.data || !s.loaded) Load();
    auto it = s.data->find(key);
    return it == s.data->end() ? nullptr : &it->second;
}

// The typed setters all go through Set, so its refusal of '$' keys and its load on first use hold
// for them too.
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
    // A stored null reads as an empty text, not as the default, which is for absent keys.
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

// Stricter than the number getters: neither a number nor a stored null is taken for a bool, and
// both give nothing.
std::optional<bool> SaveLoad::GetBool(std::string_view key, bool defaultValue) {
    const SaveValue* value = Get(key);
    if (!value) return defaultValue;
    if (const auto* b = std::get_if<bool>(value)) return *b;
    engine::Log::Error("SaveLoad - GetBool(). \"{}\" does not hold a bool", key);
    return std::nullopt;
}

// Stores ticks less the time already counted, so that CurrentTime gives ticks at this moment: set
// to 1000 s at a reading of 5 s, the anchor is 995 s, and a reading of 12 s gives 1007 s. Later
// changes of the system clock don't move it.
void SaveLoad::SetStartTime(std::int64_t ticks) { St().startTicks = ticks - SecondsToTicks(St().realTime()); }

bool SaveLoad::IsLoaded() { return St().loaded; }

std::int64_t SaveLoad::StartTime() { return St().startTicks; }

std::int64_t SaveLoad::CurrentTime() {
    // Before Init the anchor is still zero; starting the clock here keeps every reading real.
    if (!St().init) Init();
    return St().startTicks + SecondsToTicks(St().realTime());
}

// Zero stands both for a table never saved and for a stamp that is not a usable number. It may
// load the file, as any getter does.
std::int64_t SaveLoad::LastSaveTime() { return GetLong(mk_sLastSaveToken, 0).value_or(0); }

// Only a strictly newer stamp counts, so on a tie the local values stay; a table without a usable
// stamp never wins.
bool SaveLoad::IsCloudAdvance(const SaveTable& table) {
    auto it = table.find(mk_sLastSaveToken);
    if (it == table.end()) return false;
    auto cloud = ToInteger<std::int64_t>(it->second);
    return cloud && *cloud > LastSaveTime();
}

// Takes plain JSON, not the encrypted file text. The newer table replaces the local one whole,
// with no merging of keys.
void SaveLoad::CloudLoadCallback(bool success, std::string_view plainJson) {
    if (success && !plainJson.empty()) {
        auto cloud = SaveTableJson::Read(plainJson);
        if (cloud && IsCloudAdvance(*cloud)) St().data = std::move(*cloud);
        Save();
    }
    if (ResetSettingsCallback) ResetSettingsCallback();
    St().loaded = true;
}

// The override is set first so that DataDirectoryPath below already gives the new folder. The
// table in memory is kept; only what was remembered about the old folder's files is dropped, as it
// says nothing about the new ones.
void SaveLoad::SetDataDirectory(std::string path) {
    engine::DataDirectory::SetOverride(std::move(path));
    // The same folder again keeps its lock; another one gives it up.
    if (DirectoryLock().Path() == DataDirectoryPath() + "/" + std::string(kLockFileName)) return;
    State& s = St();
    if (s.platform) {
        s.platform = std::make_unique<SaveLoadPlatform>();
        s.knownGoodText.clear();
        s.writtenPlain.clear();
        s.refusedMain.clear();
        s.backupRefused = false;
        s.checkedDirectory = false;
    }
    DirectoryLock().Release();
}

// Works before Init by asking a temporary platform object, and does not start the clock or load
// anything.
std::string SaveLoad::FilePath() {
    const State& s = St();
    return (s.platform ? s.platform->GetDirectoryPath() : SaveLoadPlatform().GetDirectoryPath()) + kFile;
}

// An empty function brings the default back. The anchor is not adjusted, so CurrentTime jumps by
// the difference between the two counters unless SetStartTime follows.
void SaveLoad::SetRealTimeSource(std::function<double()> seconds) {
    St().realTime = seconds ? std::move(seconds) : SteadySecondsSinceFirstUse;
}

// Read at Init for the anchor and later for the names of copies and files set aside; CurrentTime
// does not follow it after Init.
void SaveLoad::SetUtcNowSource(std::function<std::int64_t()> ticks) {
    St().utcNow = ticks ? std::move(ticks) : engine::UtcClock::NowTicks;
}

void SaveLoad::ResetForTests() {
    St() = State{};
    DirectoryLock().Release();
    ResetSettingsCallback = nullptr;
}

}  // namespace calyx
