#pragma once
// Draws the engine's UI canvases over the world: the UI draw list of the frame, images as
// textured triangles (fills included) and labels through the text renderer, each clipped to
// its mask. While it lives it is the engine's text measurer, so layout and drawing agree.

#include <vector>

#include "backends/sdl/GeometryBatch.h"
#include "backends/sdl/SdlPresenter.h"
#include "engine/ui/UIDrawList.h"

namespace engine::sdl {

class UiLayer : public IRenderLayer {
public:
    UiLayer(Engine& engine, TextRenderer& text);
    ~UiLayer() override;
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    void Render(Engine& engine, RenderContext& context) override;
    int DrawnItems() const { return m_drawn; }

private:
    Engine& m_engine;
    std::vector<UIDrawItem> m_items;
    std::vector<Vector2> m_triangles;
    GeometryBatch m_batch;  // kept between frames, with its buffers
    int m_drawn = 0;
};

}  // namespace engine::sdl
