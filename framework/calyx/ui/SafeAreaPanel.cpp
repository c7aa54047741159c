/*
 * Fits a panel's anchors to the safe area by turning the screen's insets into fractions and
 * applying one rule per axis. Enabling applies it at once, and OnFrame repeats it when the
 * orientation differs from the one last handled. The authored anchors, kept from the first run,
 * are the starting point each time.
 */
#include "framework/calyx/ui/SafeAreaPanel.h"

#include "engine/core/Engine.h"

namespace calyx {

void SafeAreaPanel::OnEnable() { Apply(); }

void SafeAreaPanel::OnFrame() {
    if (engine::SafeArea::Of(GetEngine()).Orientation() != m_eDeviceOrientation) Apply();
}

void SafeAreaPanel::Apply() {
    engine::RectTransform* panel = m_rcPanel.Get();
    if (!panel) panel = GetComponent<engine::RectTransform>();
    // Leaves before the orientation is stored.
    if (!panel) return;
    engine::Engine& e = GetEngine();
    const engine::SafeArea& area = engine::SafeArea::Of(e);
    const engine::Rect safe = area.Get();
    const float W = static_cast<float>(e.Screen().Width());
    const float H = static_cast<float>(e.Screen().Height());
    // Insets become fractions of the screen, the unit anchors use. With W 2000, safe.x 100 and
    // safe.width 1800, L is 0.05 and R is (2000 - 1800 - 100) / 2000 = 0.05.
    const float L = safe.x / W, R = (W - safe.width - safe.x) / W;
    const float B = safe.y / H, T = (H - safe.height - safe.y) / H;

    // The sentinel pair marks the first run only; capturing again would take already moved anchors
    // as authored.
    if (m_vDefaultAnchorMin == kUncaptured && m_vDefaultAnchorMax == kUncaptured) {
        m_vDefaultAnchorMin = panel->AnchorMin();
        m_vDefaultAnchorMax = panel->AnchorMax();
    }
    engine::Vector2 min = m_vDefaultAnchorMin, max = m_vDefaultAnchorMax;

    const bool left = m_HorizontalConstraint != HorizontalConstraint::RIGHT;
    const bool right = m_HorizontalConstraint != HorizontalConstraint::LEFT;
    switch (m_HorizontalConstraintType) {
        case Constraint::SNAP:
            if (left) min.x = L;
            if (right) max.x = 1 - R;
            break;
        // Both anchors move together, so the size is kept: with L 0.05, anchors 0.1 to 0.3 become
        // 0.15 to 0.35. With both sides set, equal insets cancel out.
        case Constraint::PUSH:
            if (left) {
                min.x += L;
                max.x += L;
            }
            if (right) {
                min.x -= R;
                max.x -= R;
            }
            break;
        // The edge opposite the inset moves, so the panel grows inwards: with L 0.05, anchors 0 to
        // 0.2 become 0 to 0.25.
        case Constraint::ENLARGE:
            if (left) max.x += L;
            if (right) min.x -= R;
            break;
        case Constraint::NONE: break;
    }
    const bool down = m_VerticalConstraint != VerticalConstraint::UP;
    const bool up = m_VerticalConstraint != VerticalConstraint::DOWN;
    switch (m_VerticalConstraintType) {
        case Constraint::SNAP:
            if (down) min.y = B;
            if (up) max.y = 1 - T;
            break;
        case Constraint::PUSH:
            if (up) {
                min.y -= T;
                max.y -= T;
            }
            if (down) {
                min.y += B;
                max.y += B;
            }
            break;
        case Constraint::ENLARGE:
            if (up) min.y -= T;
            if (down) max.y += B;
            break;
        case Constraint::NONE: break;
    }
    panel->SetAnchors(min, max);
    m_eDeviceOrientation = area.Orientation();
}

}  // namespace calyx
