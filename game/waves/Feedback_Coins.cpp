/*
 * Plays the coin pop-up as a single routine on its own object. Show switches the object on, writes
 * the amount and restarts the routine, which samples both curves by unscaled time, runs the
 * callback and switches the object off. The active flag is therefore the only record of whether it
 * is showing.
 */
#include "game/waves/Feedback_Coins.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace duskmere {

bool Feedback_Coins::IsShowing() const { return GetGameObject()->ActiveSelf(); }

void Feedback_Coins::Show(int iCoins, Callback fnCallback) {
    GetGameObject()->SetActive(true);
    if (engine::Text* t = m_tCoins.Get()) t->SetText("+" + std::to_string(iCoins));
    // A new amount replaces one still playing: the old routine is dropped before its end, and its
    // callback with it.
    StopAllRoutines();
    StartRoutine(Play(std::move(fnCallback)));
}

engine::Routine Feedback_Coins::Play(Callback fnCallback) {
    engine::RectTransform* rt = GetGameObject()->GetComponent<engine::RectTransform>();
    engine::Text* kText = m_tCoins.Get();
    const float fRise = m_crvVertical.Duration();
    const float fFade = m_crvAlpha.Duration();
    // Both run side by side; the pop-up is done when the longer one is.
    const float fLength = std::max(fRise, fFade);
    float fElapsed = 0;
    for (;;) {
        // A curve that runs out first holds its end value: with a 0.5 s fade and a 1 s rise, at
        // 0.8 s the fade is still read at 0.5.
        const float fRiseAt = std::min(fElapsed, fRise);
        const float fFadeAt = std::min(fElapsed, fFade);
        if (rt && !m_crvVertical.Empty()) {
            engine::Vector2 p = rt->AnchoredPosition();
            p.y = m_crvVertical.Evaluate(fRiseAt);
            rt->SetAnchoredPosition(p);
        }
        if (!m_crvAlpha.Empty()) {
            const float fAlpha = m_crvAlpha.Evaluate(fFadeAt);
            if (kText) kText->SetAlpha(fAlpha);
            if (engine::Graphic* kIcon = m_kIcon.Get()) kIcon->SetAlpha(fAlpha);
        }
        // Tested after the curves are applied, so their end values are set even when the last
        // frame overshoots.
        if (fElapsed >= fLength) break;
        co_await engine::NextFrame();
        fElapsed += GetEngine().Time().UnscaledDeltaTime();
    }
    if (fnCallback) fnCallback();
    GetGameObject()->SetActive(false);
}

}  // namespace duskmere
