#pragma once
// A headless match of the shipped content as the benches play it: a fresh profile in `dir`
// (anything left there by an earlier iteration is removed first) and the given level and bot.

#include <filesystem>
#include <string>

#include "app/Options.h"
#include "framework/calyx/persistence/SaveLoad.h"
#include "game/profile/DataManager.h"

namespace duskmere::benchsupport {

inline app::Options FreshHeadlessMatch(const std::filesystem::path& dir, int level, std::string bot = "idle") {
    std::filesystem::remove_all(dir);
    DataManager::ResetForTests();
    calyx::SaveLoad::ResetForTests();
    app::Options o;
    o.command = app::Command::Headless;
    o.level = level;
    o.bot = std::move(bot);
    o.dataDir = dir.string();
    return o;
}

}  // namespace duskmere::benchsupport
