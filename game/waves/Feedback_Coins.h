#pragma once
// The small coin pop-up: "+" and the amount, rising along one curve while its text fades
// along another, then gone. Runs on real time, like the rest of the interface.

#include <functional>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Graphic;
class Text;
}  // namespace engine

namespace duskmere {

class Feedback_Coins : public engine::Component {
public:
    using Callback = std::function<void()>;

    // Shows "+iCoins"; fnCallback (may be empty) runs when both curves have played.
    void Show(int iCoins, Callback fnCallback = {});
    bool IsShowing() const;

    // ---- authored ----
    engine::Ref<engine::Text> m_tCoins;
    // Fades with the text (optional): the coin drawn beside the amount.
    engine::Ref<engine::Graphic> m_kIcon;
    // Vertical offset in canvas units over seconds.
    engine::AnimationCurve m_crvVertical;
    // Opacity of the text over seconds.
    engine::AnimationCurve m_crvAlpha;

private:
    engine::Routine Play(Callback fnCallback);
};

}  // namespace duskmere
