#pragma once
// The game's persistent store: one process-wide table from text keys to typed values,
// kept in memory and written whole to one enciphered file (see SaveTableJson for the
// JSON layer, Encrypt for the cipher).
//
// Writes are careful: the new file replaces the old one atomically, the previous good
// file is kept as SaveData.sav.bak, and a file this build cannot read is never overwritten.
// Loading tries the main file, then the backup, and changes no file; each one that can't
// be used (not a regular file, unreadable, over 16 MiB, not a save, or refused by the
// caller's check) is named in the log and moved aside as <name>.unreadable-<ticks> by the
// next save, before anything replaces it. When neither can be used the store starts empty
// and both end up aside.
//
// The first load of a directory removes the temporary files of a write that was cut off
// and reports, once, a save folder that can't be written.
//
// The first Set or Get of a run loads the file, even when Init ran before it, so nothing
// written before that first load can replace the player's file by accident.
//
// Typed getters return nullopt (and log) when the stored value cannot be read as the
// asked type: a non-bool for GetBool, a non-number for a numeric getter, a number out of
// the target's range. Missing keys give the caller's default.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "framework/calyx/persistence/SaveValue.h"
#include "framework/calyx/persistence/SerializableData.h"

namespace calyx {

class SaveLoad {
public:
    SaveLoad() = delete;

    static constexpr std::string_view sFileName = "SaveData.sav";
    static constexpr std::string_view mk_sLastSaveToken = "LastSave";
    static constexpr std::string_view kBackupSuffix = ".bak";
    static constexpr std::string_view kUnreadableSuffix = ".unreadable-";

    // Creates the table and the file layer and starts the clock; once per process.
    static void Init();
    // Replaces the table with the file's contents (the backup's if the file can't be used).
    // `accept`, when given, runs with the candidate table loaded (the getters read it) and
    // says whether the caller can use it; a refused file counts as unreadable. True when a
    // file was loaded.
    static bool Load(const std::function<bool()>& accept = {});
    // Copies the current save (the main file, else the backup, whichever reads) to
    // SaveData.sav.<label>-<UTC date and time>; returns the copy's full path, nullopt when
    // there is no save to copy or the copy failed (logged).
    static std::optional<std::string> KeepCopy(std::string_view label);

    enum class LockResult { Held, Busy, Failed };
    // An exclusive advisory lock on the data folder's lock file, held until the process ends
    // (or the directory changes). Busy: another process uses the folder.
    static LockResult LockDataDirectory(std::string* why = nullptr);
    // The data folder the store lives in (the save directory's parent).
    static std::string DataDirectoryPath();
    static constexpr std::string_view kLockFileName = "duskmere.lock";
    // Stamps "LastSave" and writes the whole table. False (logged) if nothing was written.
    static bool Save();
    // Empties the table, then saves: the file keeps only "LastSave".
    static bool DeleteSave();
    // Empties the table without loading or writing; the next Save writes what is set after.
    static void Clear();

    static void SetString(std::string_view key, std::string value);
    static void SetLong(std::string_view key, std::int64_t value);
    static void SetULong(std::string_view key, std::uint64_t value);
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetUInt(std::string_view key, std::uint32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetBool(std::string_view key, bool value);
    // Keeps the list itself: later changes to it reach the next save.
    template <class T>
    static void SetList(std::string_view key, SaveList<T> list) {
        static_assert(kIsSaveListElement<T>, "no save tag for this list element type");
        Set(key, SaveValue(std::move(list)));
    }
    template <class T>
    static void SetList(std::string_view key, std::vector<T> list) {
        SetList<T>(key, std::make_shared<std::vector<T>>(std::move(list)));
    }
    // T must be registered with SerializableData::Register<T>() for the file to read back.
    template <class T>
    static void SetObject(std::string_view key, std::shared_ptr<T> object) {
        Set(key, SaveValue(std::shared_ptr<SerializableData>(std::move(object))));
    }

    static bool HasKey(std::string_view key);
    static std::optional<std::string> GetString(std::string_view key, std::string defaultValue = "");
    static std::optional<std::int64_t> GetLong(std::string_view key, std::int64_t defaultValue = -1);
    static std::optional<std::uint64_t> GetULong(std::string_view key, std::uint64_t defaultValue = 0);
    static std::optional<std::int32_t> GetInt(std::string_view key, std::int32_t defaultValue = -1);
    static std::optional<std::uint32_t> GetUInt(std::string_view key, std::uint32_t defaultValue = 0);
    static std::optional<float> GetFloat(std::string_view key, float defaultValue = -1.0f);
    static std::optional<bool> GetBool(std::string_view key, bool defaultValue = false);
    // Null when the key is missing or holds something other than a list of T.
    template <class T>
    static SaveList<T> GetList(std::string_view key) {
        const SaveValue* value = Get(key);
        const auto* list = value ? std::get_if<SaveList<T>>(value) : nullptr;
        return list ? *list : nullptr;
    }
    // Null when the key is missing; null and logged when it holds something else.
    template <class T>
    static std::shared_ptr<T> GetObject(std::string_view key) {
        const SaveValue* value = Get(key);
        if (!value) return nullptr;
        const auto* data = std::get_if<std::shared_ptr<SerializableData>>(value);
        std::shared_ptr<T> object = data ? std::dynamic_pointer_cast<T>(*data) : nullptr;
        if (!object) engine::Log::Error("SaveLoad - GetObject(). \"{}\" holds another type", key);
        return object;
    }

    // Clock, in ticks (100 ns since 0001-01-01 UTC): anchored to the wall clock once by
    // Init, then advanced by the monotonic real-time clock.
    static void SetStartTime(std::int64_t ticks);
    static bool IsLoaded();
    static std::int64_t StartTime();
    static std::int64_t CurrentTime();
    static std::int64_t LastSaveTime();

    // No cloud on this platform; the completion rule is kept for a platform that has one.
    static void LoadFromCloud() {}
    static void CloudLoadCallback(bool success, std::string_view plainJson);
    static bool IsCloudAdvance(const SaveTable& table);
    static inline std::function<void()> ResetSettingsCallback;

    // Where the save directory lives: sets engine::DataDirectory's override. Call before the
    // first use; a later call points the store at the new directory from then on.
    static void SetDataDirectory(std::string path);
    // The full path of the save file.
    static std::string FilePath();
    // Seconds of real time since start (default: a steady clock from its first reading).
    static void SetRealTimeSource(std::function<double()> seconds);
    // UTC now in ticks (default: the system clock).
    static void SetUtcNowSource(std::function<std::int64_t()> ticks);
    // Back to the uninitialised state with the default clocks; the data directory stays.
    static void ResetForTests();

private:
    static void Set(std::string_view key, SaveValue value);
    static const SaveValue* Get(std::string_view key);
};

}  // namespace calyx
