#include "game/content/GameContent.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/content/ArtManifest.h"
#include "game/content/ContentLibrary.h"

namespace duskmere {

void GameContent::Install(engine::Engine& kEngine, std::shared_ptr<const ContentLibrary> kContent) {
    if (kContent) ArtManifest::Install(kEngine, kContent->Art());
    kEngine.Services().Get<GameContent>().m_kContent = std::move(kContent);
}

const ContentLibrary* GameContent::Of(engine::Engine& kEngine) {
    GameContent* k = kEngine.Services().Find<GameContent>();
    return k ? k->m_kContent.get() : nullptr;
}

engine::AudioClipPtr GameContent::Sound(engine::Engine& kEngine, std::string_view sName) {
    return engine::AudioSystem::Of(kEngine).FindClip(std::string(sName));
}

calyx::AudioClipVariants GameContent::Sounds(engine::Engine& kEngine, std::string_view sName) {
    const ContentLibrary* kContent = Of(kEngine);
    if (!kContent) return {};
    auto k = kContent->Clips().MakeVariants(sName, engine::AudioSystem::Of(kEngine));
    return k ? std::move(*k) : calyx::AudioClipVariants{};
}

}  // namespace duskmere
