#pragma once
// A polyline of some width (beams, rays, chains): points in world space or in the object's
// local space, width and colour blended from the start to the end of the line. A model
// only; the presenter draws it as a strip of quads facing the camera.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class LineRenderer : public Component {
public:
    const std::vector<Vector3>& Positions() const { return m_positions; }
    void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    // Grows or shrinks the list; new points start at the origin.
    void SetPositionCount(int count) { m_positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0u); }
    void SetPosition(int index, Vector3 position) {
        if (index >= 0 && index < PositionCount()) m_positions[static_cast<std::size_t>(index)] = position;
    }

    bool UseWorldSpace() const { return m_worldSpace; }
    void SetUseWorldSpace(bool world) { m_worldSpace = world; }

    // World units.
    float StartWidth() const { return m_startWidth; }
    float EndWidth() const { return m_endWidth; }
    void SetWidth(float start, float end) {
        m_startWidth = start;
        m_endWidth = end;
    }
    Color StartColor() const { return m_startColor; }
    Color EndColor() const { return m_endColor; }
    void SetColors(Color start, Color end) {
        m_startColor = start;
        m_endColor = end;
    }

    int SortingLayer() const { return m_sortingLayer; }
    void SetSortingLayer(int layer) { m_sortingLayer = layer; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    bool IsVisible() const { return m_positions.size() >= 2 && IsActiveAndEnabled(); }

private:
    std::vector<Vector3> m_positions;
    bool m_worldSpace = true;
    float m_startWidth = 0.1f;
    float m_endWidth = 0.1f;
    Color m_startColor = Color::White();
    Color m_endColor = Color::White();
    int m_sortingLayer = 0;
    int m_sortingOrder = 0;
};

}  // namespace engine
