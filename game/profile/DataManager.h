#pragma once
// The player's persistent profile: options, progress through the levels, and which
// enemies, towers, power-ups and tutorials have been met or unlocked. One process-wide
// instance, kept in memory and written through the save store under fixed keys.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "game/core/EnemyType.h"
#include "game/core/PowerUpType.h"
#include "game/core/TowerType.h"
#include "game/core/eTutorial.h"
#include "game/profile/LanguageCode.h"

namespace duskmere {

class DataManager {
public:
    static constexpr int Levels = 24;
    static constexpr int Stars = Levels * 3;

    static constexpr std::string_view ms_sLastSave = "LastSave";
    static constexpr std::string_view ms_sLevel = "Level";
    static constexpr std::string_view ms_sCoins = "Coins";
    static constexpr std::string_view ms_sHaptic = "Haptic";
    static constexpr std::string_view ms_sMusic = "Music";
    static constexpr std::string_view ms_sSound = "Sound";
    static constexpr std::string_view ms_sVolume = "Volume";
    static constexpr std::string_view ms_sEnemies = "Enemies";
    static constexpr std::string_view ms_sTowers = "Towers";
    static constexpr std::string_view ms_sPowerUps = "PowerUps";
    static constexpr std::string_view ms_sTutorials = "Tutorials";
    static constexpr std::string_view ms_sStars = "Stars";
    static constexpr std::string_view ms_sNextLevel = "NextLevel";
    static constexpr std::string_view ms_sLanguage = "Language";

    // (old value, difference), raised before a new coin balance is stored.
    static engine::Event<std::int64_t, std::int64_t> OnCoinValueChange;

    // The profile; a fresh one on first use.
    static DataManager& Instance();

    // Fills the profile from the store. Any value the store can't read as its field's kind
    // is logged and the profile is replaced by a fresh one, saved at once.
    static void Load();
    // Writes every field to the store and saves the file; false if the file was not written.
    static bool Save();
    // Empties the save, starts a fresh profile and saves it; false if the file was not written.
    static bool Reset();

    static void EnemySeen(eEnemyType eEnemy);
    static bool HasSeenEnemy(eEnemyType eEnemy);
    static void UnlockAllEnemies();
    static void UnlockTower(eTowerType eTower);
    static bool IsTowerUnlocked(eTowerType eTower);
    // In ascending order of their values.
    static std::vector<eTowerType> UnlockedTowers();
    static void UnlockAllTowers();
    static void UnlockPowerUp(ePowerUpType ePowerUp);
    static bool IsPowerUpUnlocked(ePowerUpType ePowerUp);
    static void UnlockTutorial(eTutorial eTutorialId);
    static bool HasUnlockedTutorial(eTutorial eTutorialId);
    static void UnlockAllTutorials();
    static bool CanUpgradeTower();
    static bool CanTurnBattleground();
    // Keeps the best: stores the stars only if they beat the stored ones.
    static void SetLevelStars(int iLevel, std::int16_t iStars);
    static std::int16_t GetLevelStars(int iLevel);
    static std::int16_t GetGainedStars();
    static std::int32_t NextLevel();
    static void SetNextLevel(std::int32_t iLevel);

    // Drops the instance and the coin subscribers; the next use starts a fresh profile.
    static void ResetForTests();

    // Every field as one JSON object, for the command line's "profile show".
    static nlohmann::ordered_json ToJson();

    // Ticks of the store's clock at the last save.
    std::int64_t LastSave() const { return m_iLastSave; }
    void SetLastSave(std::int64_t iTicks) { m_iLastSave = iTicks; }
    std::int64_t Level() const { return m_iLevel; }
    void SetLevel(std::int64_t iLevel) { m_iLevel = iLevel; }
    std::int64_t Coins() const { return m_iCoins; }
    void SetCoins(std::int64_t iCoins);
    bool Haptic() const { return m_bHaptic; }
    void SetHaptic(bool bOn) { m_bHaptic = bOn; }
    bool Music() const { return m_bMusic; }
    void SetMusic(bool bOn) { m_bMusic = bOn; }
    bool Sound() const { return m_bSound; }
    void SetSound(bool bOn) { m_bSound = bOn; }
    std::int32_t Volume() const { return m_iVolume; }
    void SetVolume(std::int32_t iVolume) { m_iVolume = iVolume; }
    LanguageCode Language() const { return m_eLanguage; }
    void SetLanguage(LanguageCode eLanguage) { m_eLanguage = eLanguage; }

    DataManager();

private:
    void Init();
    // False at the first value the store can't read.
    bool ReadFromStore();
    void WriteToStore();

    std::int64_t m_iLastSave = 0;
    std::int64_t m_iLevel = 0;
    std::int64_t m_iCoins = 0;
    bool m_bHaptic = true;
    bool m_bMusic = true;
    bool m_bSound = true;
    std::int32_t m_iVolume = 0;
    LanguageCode m_eLanguage = LanguageCode::EN;
    std::vector<bool> m_abEnemies;
    std::vector<bool> m_abTowers;
    std::vector<bool> m_abPowerUps;
    std::vector<bool> m_abTutorials;
    std::vector<std::int16_t> m_aiStars;
    std::int32_t m_iNextLevel = 0;

    static std::unique_ptr<DataManager> ms_kInstance;
};

}  // namespace duskmere
