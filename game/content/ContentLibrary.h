#pragma once
// Every content table of the game, loaded and validated together. The kind tables hold
// exactly one record per kind in enum order; the levels are in play order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputMapper.h"
#include "framework/calyx/audio/AudioClipCatalogue.h"
#include "framework/calyx/localization/LocalizationManager.h"
#include "game/content/ArtManifest.h"
#include "game/content/BoardData.h"
#include "game/content/ContentError.h"
#include "game/content/ParticleLook.h"
#include "game/core/EnemyData.h"
#include "game/core/LevelData.h"
#include "game/core/PowerUpData.h"
#include "game/core/TowerData.h"

namespace duskmere {

class ContentLibrary {
public:
    // Indexed by eEnemyType / eTowerType / ePowerUpType value.
    const std::vector<EnemyData>& Enemies() const { return m_akEnemies; }
    const std::vector<TowerData>& Towers() const { return m_akTowers; }
    const std::vector<PowerUpData>& PowerUps() const { return m_akPowerUps; }
    // Position = level number.
    const std::vector<LevelData>& Levels() const { return m_akLevels; }
    // In file name order.
    const std::vector<BoardData>& Boards() const { return m_akBoards; }
    // Indexed by eParticleLook value (particles.json).
    const std::vector<ParticleLook>& ParticleLooks() const { return m_akParticleLooks; }

    // The board a level names as its BackgroundLevelName, or null.
    const BoardData* FindBoard(std::string_view sName) const;

    // Controller and keyboard bindings (input/bindings.json), applied to each engine's mapper.
    const engine::InputBindings& Bindings() const { return m_kBindings; }
    // The sound clips (sounds/clips.json), registered with each engine's audio system.
    const calyx::AudioClipCatalogue& Clips() const { return m_kClips; }
    // The sprites and frame sequences (art/manifest.json), installed in each engine.
    const ArtManifest& Art() const { return m_kArt; }
    // The localization sheets; the first tables made in a process serve Localize().
    const std::shared_ptr<calyx::LocalizationManager>& Localization() const { return m_kLocalization; }

private:
    friend class ContentLoader;
    std::vector<EnemyData> m_akEnemies;
    std::vector<TowerData> m_akTowers;
    std::vector<PowerUpData> m_akPowerUps;
    std::vector<LevelData> m_akLevels;
    std::vector<BoardData> m_akBoards;
    std::vector<ParticleLook> m_akParticleLooks;
    engine::InputBindings m_kBindings;
    calyx::AudioClipCatalogue m_kClips;
    ArtManifest m_kArt;
    std::shared_ptr<calyx::LocalizationManager> m_kLocalization;
};

// What loading a content directory gave: the tables when everything was valid, else none,
// and every problem found.
class ContentLoadResult {
public:
    bool Ok() const { return m_kLibrary != nullptr && m_akErrors.empty(); }
    // Null unless Ok().
    const std::shared_ptr<const ContentLibrary>& Library() const { return m_kLibrary; }
    const std::vector<ContentError>& Errors() const { return m_akErrors; }

    // What `content check` prints: "content ok: " and the size of every table, or the
    // error count followed by one error per line.
    std::string Summary() const;

private:
    friend class ContentLoader;
    std::shared_ptr<const ContentLibrary> m_kLibrary;
    std::vector<ContentError> m_akErrors;
};

}  // namespace duskmere
