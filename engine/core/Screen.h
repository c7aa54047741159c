#pragma once
// Size of the output in pixels, set by the back end (origin bottom left).

namespace engine {

class Screen {
public:
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetSize(int width, int height) {
        if (width > 0) m_width = width;
        if (height > 0) m_height = height;
    }
    float Dpi() const { return m_dpi; }
    void SetDpi(float dpi) { m_dpi = dpi; }

private:
    int m_width = 1920;
    int m_height = 1080;
    float m_dpi = 96.0f;
};

}  // namespace engine
