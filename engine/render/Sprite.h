#pragma once
// An image the renderers can show: where its pixels come from, its pivot and scale.
// Shared by reference (SpritePtr) so that animations swap sprites without copying.

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {

class Sprite {
public:
    // path: the image resource ("Enemies/HalfStep/walk_0"); pivot in 0..1 of the rectangle
    // from the bottom left; size in pixels (zero until a back end has read the image).
    explicit Sprite(std::string path, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                    Vector2 sizePixels = {})
        : m_path(std::move(path)), m_pivot(pivot), m_pixelsPerUnit(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f),
          m_size(sizePixels) {}

    const std::string& Path() const { return m_path; }
    // Last segment of the path, as artists name frames.
    std::string_view Name() const {
        std::string_view p = m_path;
        std::size_t slash = p.find_last_of('/');
        return slash == std::string_view::npos ? p : p.substr(slash + 1);
    }
    Vector2 Pivot() const { return m_pivot; }
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    Vector2 SizePixels() const { return m_size; }
    // World size at scale 1.
    Vector2 SizeUnits() const { return m_size / m_pixelsPerUnit; }

private:
    std::string m_path;
    Vector2 m_pivot;
    float m_pixelsPerUnit;
    Vector2 m_size;
};

using SpritePtr = std::shared_ptr<const Sprite>;

inline SpritePtr MakeSprite(std::string path, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                            Vector2 sizePixels = {}) {
    return std::make_shared<const Sprite>(std::move(path), pivot, pixelsPerUnit, sizePixels);
}

}  // namespace engine
