#pragma once
// Draws a Mesh at its object's transform in one material colour (range discs, wave
// visuals). A model only, like SpriteRenderer: the presenter reads it and draws it in the
// same order as sprites (sorting layer, order in layer, then depth).

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    const MeshPtr& GetMesh() const { return m_mesh; }
    void SetMesh(MeshPtr mesh) { m_mesh = std::move(mesh); }
    void SetMesh(Mesh mesh) { m_mesh = std::make_shared<const Mesh>(std::move(mesh)); }

    // The material's colour ("_Color"); its alpha fades the whole mesh.
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    void SetAlpha(float alpha) { m_color.a = alpha; }

    int SortingLayer() const { return m_sortingLayer; }
    void SetSortingLayer(int layer) { m_sortingLayer = layer; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    bool IsVisible() const { return m_mesh && !m_mesh->vertices.empty() && IsActiveAndEnabled(); }

private:
    MeshPtr m_mesh;
    Color m_color = Color::White();
    int m_sortingLayer = 0;
    int m_sortingOrder = 0;
};

}  // namespace engine
