#pragma once
// Keeps a panel clear of the screen's unsafe borders (notches, rounded corners, system bars)
// by moving its anchors: when it is enabled and whenever the device turns. Each application
// starts again from the panel's authored anchors, so insets never add up.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace calyx {

class SafeAreaPanel : public engine::Component {
public:
    enum class Constraint { NONE = 0, SNAP = 1, PUSH = 2, ENLARGE = 3 };
    enum class HorizontalConstraint { LEFT = 0, RIGHT = 1, LEFT_AND_RIGHT = 2 };
    enum class VerticalConstraint { UP = 0, DOWN = 1, UP_AND_DOWN = 2 };

    void Apply();

    Constraint m_HorizontalConstraintType = Constraint::NONE;
    Constraint m_VerticalConstraintType = Constraint::NONE;
    HorizontalConstraint m_HorizontalConstraint = HorizontalConstraint::LEFT_AND_RIGHT;
    VerticalConstraint m_VerticalConstraint = VerticalConstraint::UP_AND_DOWN;
    engine::Ref<engine::RectTransform> m_rcPanel;

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    static constexpr engine::Vector2 kUncaptured{-99, -99};
    engine::Vector2 m_vDefaultAnchorMin = kUncaptured;
    engine::Vector2 m_vDefaultAnchorMax = kUncaptured;
    engine::DeviceOrientation m_eDeviceOrientation = engine::DeviceOrientation::Unknown;
};

}  // namespace calyx
