#pragma once
// The content an engine plays, as a service: builders of scenes and templates reach the
// records, the art and the sounds through it. Installed by RegisterGame; empty in tests
// that build objects in code, where lookups give nothing and builders fall back.

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "framework/calyx/audio/AudioClipVariants.h"

namespace engine {
class Engine;
}

namespace duskmere {

class ContentLibrary;

class GameContent {
public:
    // Keeps the library for the engine and installs its art (ArtManifest::Of).
    static void Install(engine::Engine& kEngine, std::shared_ptr<const ContentLibrary> kContent);
    // Null until installed.
    static const ContentLibrary* Of(engine::Engine& kEngine);

    // The registered clip of that name, or null.
    static engine::AudioClipPtr Sound(engine::Engine& kEngine, std::string_view sName);
    // A fresh set for a clip or a group of the catalogue; empty when it has none.
    static calyx::AudioClipVariants Sounds(engine::Engine& kEngine, std::string_view sName);

    std::shared_ptr<const ContentLibrary> m_kContent;
};

}  // namespace duskmere
