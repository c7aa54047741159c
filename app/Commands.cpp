#include "app/Commands.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/GameFlow.h"
#include "app/WindowMatch.h"
#include "duskmere/BuildConfig.h"
#include "engine/core/Log.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/content/ContentLoader.h"
#include "game/profile/DataManager.h"

namespace duskmere::app {
namespace {

namespace fs = std::filesystem;

// The executable's own directory, to find an installed content folder beside it.
fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe.parent_path();
}

}  // namespace

bool ApplyDataDir(const Options& o, std::ostream& err) {
    if (!o.dataDir) return true;
    std::error_code ec;
    if (fs::exists(*o.dataDir, ec) && !fs::is_directory(*o.dataDir, ec)) {
        err << "duskmere: --data-dir " << *o.dataDir << " is not a directory\n";
        return false;
    }
    calyx::SaveLoad::SetDataDirectory(fs::absolute(*o.dataDir, ec).string());
    return true;
}

int UseDataDir(const Options& o, std::ostream& err) {
    if (!ApplyDataDir(o, err)) return 2;
    std::string why;
    switch (calyx::SaveLoad::LockDataDirectory(&why)) {
        case calyx::SaveLoad::LockResult::Held: return 0;
        case calyx::SaveLoad::LockResult::Busy:
            err << "duskmere: another Duskmere is using " << calyx::SaveLoad::DataDirectoryPath() << '\n';
            return 1;
        case calyx::SaveLoad::LockResult::Failed:
            // A folder nobody can write can't be shared badly either; the store reports it.
            engine::Log::Warning("Commands - UseDataDir(). No lock on the data folder: {}", why);
            return 0;
    }
    return 0;
}

std::optional<std::string> ResolveContentDir(const Options& o, std::ostream& err) {
    std::error_code ec;
    if (o.contentDir) {
        if (!fs::is_directory(*o.contentDir, ec)) {
            err << "duskmere: --content-dir " << *o.contentDir << " is not a directory\n";
            return std::nullopt;
        }
        return *o.contentDir;
    }
    const fs::path candidates[] = {
        ExecutableDir() / ".." / "share" / "duskmere" / "content",
        build::kInstallContentDir,
        build::kSourceContentDir,
    };
    for (const fs::path& c : candidates)
        if (!c.empty() && fs::is_directory(c, ec)) return fs::weakly_canonical(c, ec).string();
    err << "duskmere: no content folder found (looked beside the executable, in " << build::kInstallContentDir
        << " and in " << build::kSourceContentDir << "); use --content-dir\n";
    return std::nullopt;
}

int ProfileShow(const Options& o, std::ostream& out, std::ostream& err) {
    if (int code = UseDataDir(o, err)) return code;
    DataManager::Load();
    out << DataManager::ToJson().dump() << '\n';
    return 0;
}

int ProfileReset(const Options& o, std::ostream& out, std::ostream& err) {
    if (int code = UseDataDir(o, err)) return code;
    // A reset by mistake can be undone: the save from before is copied next to it first.
    const bool hadSave = fs::exists(fs::symlink_status(calyx::SaveLoad::FilePath())) ||
                         fs::exists(fs::symlink_status(calyx::SaveLoad::FilePath() + ".bak"));
    std::optional<std::string> kept = calyx::SaveLoad::KeepCopy("before-reset");
    if (hadSave && !kept) {
        err << "duskmere: could not keep a copy of the profile in " << calyx::SaveLoad::FilePath()
            << "; nothing was reset\n";
        return 1;
    }
    if (!DataManager::Reset()) {
        err << "duskmere: could not write " << calyx::SaveLoad::FilePath() << '\n';
        return 1;
    }
    out << "profile reset: " << calyx::SaveLoad::FilePath() << '\n';
    if (kept) out << "the profile from before the reset is kept in " << *kept << '\n';
    return 0;
}

int ContentCheck(const Options& o, std::ostream& out, std::ostream& err) {
    auto dir = ResolveContentDir(o, err);
    if (!dir) return 2;
    ContentLoadResult result = ContentLoader::Load(*dir);
    (result.Ok() ? out : err) << result.Summary() << '\n';
    return result.Ok() ? 0 : 1;
}

int StartGame(const Options& o, std::ostream& out, std::ostream& err) { return RunGameFlowWindow(o, out, err); }

}  // namespace duskmere::app
