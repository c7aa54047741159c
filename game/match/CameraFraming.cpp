#include "game/match/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/content/BoardData.h"

namespace duskmere {

engine::Vector2 CameraFraming::HalfExtentsOf(const BoardData& kBoard) {
    engine::Vector2 v;
    const auto& rings = kBoard.Rings();
    if (!rings.empty()) {
        float fEdge = kBoard.OuterEdge(rings.size() - 1);
        v = {fEdge, fEdge};
    }
    auto take = [&](engine::Vector2 p) {
        v.x = std::max(v.x, std::fabs(p.x));
        v.y = std::max(v.y, std::fabs(p.y));
    };
    for (const auto& point : kBoard.SpawnPoints()) {
        take(point.Position());
        for (engine::Vector2 p : point.Path()) take(p);
    }
    take(kBoard.BodrinPosition());
    return v;
}

CameraFraming::Frame CameraFraming::Fit(engine::Vector2 vHalfExtents, float fMargin, int iScreenWidth,
                                        int iScreenHeight) {
    Frame f;
    const float fW = static_cast<float>(std::max(iScreenWidth, 1));
    const float fH = static_cast<float>(std::max(iScreenHeight, 1));
    const float fScale =
        engine::Canvas::ScaleFor({fW, fH}, engine::Canvas::kDefaultReferenceResolution, 0.5f);
    const float fTop = HudInsets::kTop * fScale;
    const float fBottom = HudInsets::kBottom * fScale;
    const float fFreeH = std::max(fH - fTop - fBottom, fH * 0.25f);
    const float fHalfX = std::max(vHalfExtents.x + fMargin, 0.1f);
    const float fHalfY = std::max(vHalfExtents.y + fMargin, 0.1f);
    // Pixels per world unit: the tighter of the two directions.
    const float fPixelsPerUnit = std::min(fW / (2 * fHalfX), fFreeH / (2 * fHalfY));
    f.fOrthographicSize = fH / (2 * fPixelsPerUnit);
    // The free area's centre lies (fTop - fBottom) / 2 pixels below the screen's.
    f.fCameraY = (fTop - fBottom) * 0.5f / fPixelsPerUnit;
    return f;
}

void CameraFraming::Apply() {
    engine::Camera* kCamera = GetGameObject()->GetComponent<engine::Camera>();
    if (!kCamera) return;
    const engine::Screen& kScreen = GetEngine().Screen();
    Frame f = Fit(m_vHalfExtents, m_fMargin, kScreen.Width(), kScreen.Height());
    kCamera->SetOrthographicSize(f.fOrthographicSize);
    engine::Vector3 p = GetTransform()->Position();
    GetTransform()->SetPosition({p.x, f.fCameraY, p.z});
}

void CameraFraming::OnLateFrame() {
    // Fitting again to the same screen and extents, with the camera where this left it,
    // would write what it already has.
    const engine::Screen& kScreen = GetEngine().Screen();
    const engine::GameObject* go = GetGameObject();
    if (go->ComponentRevision() != m_uCameraRevision) {
        m_kCamera = go->GetComponent<engine::Camera>();
        m_uCameraRevision = go->ComponentRevision();
    }
    const engine::Camera* kCamera = m_kCamera;
    const engine::Transform* t = GetTransform();
    const Fitted now{kScreen.Width(), kScreen.Height(), m_vHalfExtents, m_fMargin,
                     kCamera ? kCamera->OrthographicSize() : 0.0f, t->LocalPosition()};
    if (m_bFitted && !t->Parent() && kCamera && std::memcmp(&now, &m_kFitted, sizeof now) == 0) return;
    Apply();
    m_kFitted = {kScreen.Width(), kScreen.Height(), m_vHalfExtents, m_fMargin,
                 kCamera ? kCamera->OrthographicSize() : 0.0f, t->LocalPosition()};
    m_bFitted = true;
}

}  // namespace duskmere
