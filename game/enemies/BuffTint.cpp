#include "game/enemies/BuffTint.h"

#include "engine/render/SpriteRenderer.h"
#include "game/core/Palette.h"
#include "game/enemies/BaseEnemy.h"

namespace duskmere {

void BuffTint::OnLateFrame() {
    const BaseEnemy* e = m_kEnemy.Get();
    engine::SpriteRenderer* sr = m_kSprite.Get();
    if (!e || !sr) return;
    const bool bSpeed = e->SpeedUpDuration() > 0;
    const bool bShield = e->HasResistanceBuff();
    if (!bSpeed && !bShield && !e->IsDead()) {
        if (m_bTinted) {
            const float a = sr->GetColor().a;
            sr->SetColor({1, 1, 1, a});
            m_bTinted = false;
        }
        return;
    }
    if (e->IsDead()) return;
    engine::Color c = bSpeed && bShield ? palette::Lantern : bSpeed ? palette::Gold : palette::Sky;
    c.a = sr->GetColor().a;
    sr->SetColor(c);
    m_bTinted = true;
}

}  // namespace duskmere
