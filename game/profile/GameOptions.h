#pragma once
// The options the save profile has no key for, in <data directory>/settings.json:
//   {"uiScale": 100, "pauseOnFocusLoss": true, "settingsEndpoint": ""}
// uiScale is a percentage from 75 to 200; settingsEndpoint the URL of the remote settings
// (empty: never download). A missing file gives the defaults; an unreadable or invalid one
// gives the defaults and one warning. The window's size and mode stay in window.json.

#include <string>

namespace duskmere {

struct GameOptions {
    static constexpr int kMinUiScale = 75;
    static constexpr int kMaxUiScale = 200;

    int uiScale = 100;
    bool pauseOnFocusLoss = true;
    std::string settingsEndpoint;

    bool operator==(const GameOptions&) const = default;

    static std::string DefaultPath();
    static GameOptions Load(const std::string& sPath);
    static GameOptions Parse(const std::string& sText, const std::string& sPathForLog);
    std::string ToJson() const;
    bool Save(const std::string& sPath) const;

    // The run's options (loaded by the app; defaults until then).
    static GameOptions& Current();
};

}  // namespace duskmere
