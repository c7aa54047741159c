#include "game/profile/DataManager.h"

#include "engine/core/Log.h"
#include "framework/calyx/persistence/SaveLoad.h"

namespace duskmere {

using calyx::SaveLoad;

engine::Event<std::int64_t, std::int64_t> DataManager::OnCoinValueChange;
std::unique_ptr<DataManager> DataManager::ms_kInstance;

namespace {

// Marking calls index the flag arrays by enum value; a bad value is the caller's error,
// logged instead of writing past the array.
template <class E, class V>
bool Index(const V& values, E e, std::string_view op, std::size_t& index) {
    const auto i = static_cast<std::int64_t>(e);
    if (i < 0 || static_cast<std::size_t>(i) >= values.size()) {
        engine::Log::Error("DataManager - {}(). Index {} is out of range", op, i);
        return false;
    }
    index = static_cast<std::size_t>(i);
    return true;
}

template <class E>
bool Flag(const std::vector<bool>& flags, E e, std::string_view op) {
    std::size_t i = 0;
    return Index(flags, e, op, i) && flags[i];
}

template <class E>
void Raise(std::vector<bool>& flags, E e, std::string_view op) {
    std::size_t i = 0;
    if (Index(flags, e, op, i)) flags[i] = true;
}

// Copies a stored list over `array`, padded with T{} up to `count`; leaves it alone when
// the store has no list of T under the key. More entries than the game has is a damaged
// save: false.
template <class T, class A>
bool ReadList(std::string_view key, A& array, std::size_t count) {
    auto list = SaveLoad::GetList<T>(key);
    if (!list) return true;
    if (list->size() > count) {
        engine::Log::Error("DataManager - Load(). \"{}\" is not a list of at most {} entries", key, count);
        return false;
    }
    array.assign(list->begin(), list->end());
    if (array.size() < count) array.resize(count, T{});
    return true;
}

template <class A>
nlohmann::ordered_json Array(const A& values) {
    auto out = nlohmann::ordered_json::array();
    for (auto v : values) out.push_back(v);
    return out;
}

}  // namespace

DataManager::DataManager() {
    m_iLastSave = SaveLoad::CurrentTime();
    SetCoins(0);
    Init();
}

void DataManager::Init() {
    m_abEnemies.assign(kEnemyTypeCount, false);
    m_abTowers.assign(kTowerTypeCount, false);
    m_abPowerUps.assign(kPowerUpTypeCount, false);
    m_abTutorials.assign(kTutorialCount, false);
    m_aiStars.assign(Levels, 0);
    m_abTowers[static_cast<std::size_t>(eTowerType::Base)] = true;
    m_iNextLevel = 0;
    m_eLanguage = LanguageCode::EN;
}

DataManager& DataManager::Instance() {
    if (!ms_kInstance) ms_kInstance = std::make_unique<DataManager>();
    return *ms_kInstance;
}

void DataManager::SetCoins(std::int64_t iCoins) {
    if (OnCoinValueChange.HasSubscribers()) OnCoinValueChange.Raise(m_iCoins, iCoins - m_iCoins);
    m_iCoins = iCoins;
}

bool DataManager::ReadFromStore() {
    // The first read loads the store's file and starts its clock, so the default is taken
    // after it.
    // Every file holds "LastSave"; a store without it has no file (a first run).
    const bool hasFile = SaveLoad::HasKey(ms_sLastSave);
    auto lastSave = hasFile ? SaveLoad::GetLong(ms_sLastSave) : std::optional<std::int64_t>(SaveLoad::CurrentTime());
    auto level = SaveLoad::GetLong(ms_sLevel, 0);
    auto coins = SaveLoad::GetLong(ms_sCoins, 0);
    if (!lastSave || !level || !coins) return false;
    m_iLastSave = *lastSave;
    m_iLevel = *level;
    SetCoins(*coins);

    auto haptic = SaveLoad::GetBool(ms_sHaptic, true);
    auto music = SaveLoad::GetBool(ms_sMusic, true);
    auto sound = SaveLoad::GetBool(ms_sSound, true);
    auto volume = SaveLoad::GetInt(ms_sVolume, 0);
    if (!haptic || !music || !sound || !volume) return false;
    m_bHaptic = *haptic;
    m_bMusic = *music;
    m_bSound = *sound;
    m_iVolume = *volume;

    if (!ReadList<bool>(ms_sEnemies, m_abEnemies, kEnemyTypeCount) ||
        !ReadList<bool>(ms_sTowers, m_abTowers, kTowerTypeCount) ||
        !ReadList<bool>(ms_sPowerUps, m_abPowerUps, kPowerUpTypeCount) ||
        !ReadList<bool>(ms_sTutorials, m_abTutorials, kTutorialCount) ||
        !ReadList<std::int16_t>(ms_sStars, m_aiStars, Levels))
        return false;

    auto nextLevel = SaveLoad::GetInt(ms_sNextLevel, 0);
    // A file without a language means none was chosen; a first run keeps the fresh English.
    auto language = SaveLoad::GetInt(ms_sLanguage, static_cast<std::int32_t>(hasFile ? LanguageCode::N : LanguageCode::EN));
    if (!nextLevel || !language) return false;
    m_iNextLevel = *nextLevel;
    m_eLanguage = static_cast<LanguageCode>(*language);
    return true;
}

void DataManager::WriteToStore() {
    m_iLastSave = SaveLoad::CurrentTime();
    SaveLoad::SetLong(ms_sLevel, m_iLevel);
    SaveLoad::SetLong(ms_sCoins, m_iCoins);
    SaveLoad::SetBool(ms_sHaptic, m_bHaptic);
    SaveLoad::SetBool(ms_sMusic, m_bMusic);
    SaveLoad::SetBool(ms_sSound, m_bSound);
    SaveLoad::SetLong(ms_sLastSave, m_iLastSave);
    SaveLoad::SetInt(ms_sVolume, m_iVolume);
    SaveLoad::SetList(ms_sEnemies, m_abEnemies);
    SaveLoad::SetList(ms_sTowers, m_abTowers);
    SaveLoad::SetList(ms_sPowerUps, m_abPowerUps);
    SaveLoad::SetList(ms_sTutorials, m_abTutorials);
    SaveLoad::SetList(ms_sStars, m_aiStars);
    SaveLoad::SetInt(ms_sNextLevel, m_iNextLevel);
    SaveLoad::SetInt(ms_sLanguage, static_cast<std::int32_t>(m_eLanguage));
}

void DataManager::ResetForTests() {
    ms_kInstance.reset();
    OnCoinValueChange.Clear();
}

void DataManager::Load() {
    // A save whose values the profile can't take counts as unreadable: the store keeps it
    // aside and tries the backup, so the next save can't overwrite the good backup.
    bool tried = false;  // a refused file may have left half its values in the instance
    const bool loaded = SaveLoad::Load([&tried] {
        if (tried) ms_kInstance = std::make_unique<DataManager>();
        tried = true;
        if (Instance().ReadFromStore()) return true;
        engine::Log::Error("DataManager - Load(). The save holds a value of the wrong kind or out of range");
        return false;
    });
    if (!loaded) {
        // A first run, or nothing usable (kept aside by the store): the fresh profile.
        if (tried) ms_kInstance = std::make_unique<DataManager>();
        Instance().ReadFromStore();
    }
}

bool DataManager::Save() {
    Instance().WriteToStore();
    const bool saved = SaveLoad::Save();
    // The store stamps its own time again; keep the one that is in the file.
    if (saved) Instance().m_iLastSave = SaveLoad::LastSaveTime();
    return saved;
}

bool DataManager::Reset() {
    // One write, so the progress from before stays as the backup.
    SaveLoad::Clear();
    ms_kInstance = std::make_unique<DataManager>();
    return Save();
}

void DataManager::EnemySeen(eEnemyType eEnemy) { Raise(Instance().m_abEnemies, eEnemy, "EnemySeen"); }
bool DataManager::HasSeenEnemy(eEnemyType eEnemy) { return Flag(Instance().m_abEnemies, eEnemy, "HasSeenEnemy"); }

void DataManager::UnlockAllEnemies() {
    auto& flags = Instance().m_abEnemies;
    flags.assign(flags.size(), true);
    Save();
}

void DataManager::UnlockTower(eTowerType eTower) { Raise(Instance().m_abTowers, eTower, "UnlockTower"); }
bool DataManager::IsTowerUnlocked(eTowerType eTower) { return Flag(Instance().m_abTowers, eTower, "IsTowerUnlocked"); }

std::vector<eTowerType> DataManager::UnlockedTowers() {
    std::vector<eTowerType> towers;
    const auto& flags = Instance().m_abTowers;
    for (int i = 0; i < kTowerTypeCount && static_cast<std::size_t>(i) < flags.size(); ++i)
        if (flags[static_cast<std::size_t>(i)]) towers.push_back(static_cast<eTowerType>(i));
    return towers;
}

void DataManager::UnlockAllTowers() {
    auto& flags = Instance().m_abTowers;
    flags.assign(flags.size(), true);
    Save();
}

void DataManager::UnlockPowerUp(ePowerUpType ePowerUp) { Raise(Instance().m_abPowerUps, ePowerUp, "UnlockPowerUp"); }
bool DataManager::IsPowerUpUnlocked(ePowerUpType ePowerUp) {
    return Flag(Instance().m_abPowerUps, ePowerUp, "IsPowerUpUnlocked");
}

void DataManager::UnlockTutorial(eTutorial eTutorialId) { Raise(Instance().m_abTutorials, eTutorialId, "UnlockTutorial"); }
bool DataManager::HasUnlockedTutorial(eTutorial eTutorialId) {
    return Flag(Instance().m_abTutorials, eTutorialId, "HasUnlockedTutorial");
}

void DataManager::UnlockAllTutorials() {
    auto& flags = Instance().m_abTutorials;
    flags.assign(flags.size(), true);
    Save();
}

bool DataManager::CanUpgradeTower() { return HasUnlockedTutorial(eTutorial::UpgradeTower); }
bool DataManager::CanTurnBattleground() { return HasUnlockedTutorial(eTutorial::TurnBattleground); }

void DataManager::SetLevelStars(int iLevel, std::int16_t iStars) {
    std::size_t i = 0;
    auto& stars = Instance().m_aiStars;
    if (Index(stars, iLevel, "SetLevelStars", i) && iStars > stars[i]) stars[i] = iStars;
}

std::int16_t DataManager::GetLevelStars(int iLevel) {
    std::size_t i = 0;
    const auto& stars = Instance().m_aiStars;
    return Index(stars, iLevel, "GetLevelStars", i) ? stars[i] : std::int16_t{0};
}

std::int16_t DataManager::GetGainedStars() {
    int sum = 0;
    for (auto s : Instance().m_aiStars) sum += s;
    return static_cast<std::int16_t>(sum);
}

std::int32_t DataManager::NextLevel() { return Instance().m_iNextLevel; }
void DataManager::SetNextLevel(std::int32_t iLevel) { Instance().m_iNextLevel = iLevel; }

nlohmann::ordered_json DataManager::ToJson() {
    const DataManager& p = Instance();
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["LastSave"] = p.m_iLastSave;
    j["Level"] = p.m_iLevel;
    j["Coins"] = p.m_iCoins;
    j["Haptic"] = p.m_bHaptic;
    j["Music"] = p.m_bMusic;
    j["Sound"] = p.m_bSound;
    j["Volume"] = p.m_iVolume;
    j["Language"] = static_cast<std::int32_t>(p.m_eLanguage);
    j["NextLevel"] = p.m_iNextLevel;
    j["Enemies"] = Array(p.m_abEnemies);
    j["Towers"] = Array(p.m_abTowers);
    j["PowerUps"] = Array(p.m_abPowerUps);
    j["Tutorials"] = Array(p.m_abTutorials);
    j["Stars"] = Array(p.m_aiStars);
    return j;
}

}  // namespace duskmere
