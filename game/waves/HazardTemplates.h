#pragma once
// Builders of the hazards' copied objects: the two kinds of sector warning, the bonus
// creature and its coin pop-up.

namespace engine {
class Engine;
}

namespace duskmere {

inline constexpr const char* kAnticipationTemplate = "UI/SpawnAnticipation";
inline constexpr const char* kAnticipationMisstepTemplate = "UI/SpawnAnticipationMisstep";
inline constexpr const char* kSpecialElementTemplate = "SpecialElements/SpecialElement";
inline constexpr const char* kFeedbackCoinsTemplate = "UI/FeedbackCoins";

void RegisterHazardTemplates(engine::Engine& kEngine);

}  // namespace duskmere
