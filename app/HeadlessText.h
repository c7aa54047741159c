#pragma once
// Headless runs measure text with the window's font, so their screens lay out exactly as the
// window lays them out; the font module is loaded at the first measurement. Keep it alive
// while the engine's interface runs; it unhooks itself.

#include <memory>

namespace engine {
class Engine;
class ITextMeasurer;
}  // namespace engine

namespace duskmere::app {

class HeadlessText {
public:
    explicit HeadlessText(engine::Engine& engine);
    ~HeadlessText();
    HeadlessText(const HeadlessText&) = delete;
    HeadlessText& operator=(const HeadlessText&) = delete;

private:
    engine::Engine& m_engine;
    std::unique_ptr<engine::ITextMeasurer> m_measurer;
};

}  // namespace duskmere::app
