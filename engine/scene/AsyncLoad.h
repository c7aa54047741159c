#pragma once
// Progress of a background scene load. Done from the frame step that applied it.

#include <string>

namespace engine {

class AsyncLoad {
public:
    explicit AsyncLoad(std::string sceneName) : m_sceneName(std::move(sceneName)) {}

    bool IsDone() const { return m_done; }
    float Progress() const { return m_done ? 1.0f : 0.0f; }
    // True when the load could not happen (unknown scene); such a load reports done at once.
    bool Failed() const { return m_failed; }
    const std::string& SceneName() const { return m_sceneName; }

private:
    friend class SceneManager;
    std::string m_sceneName;
    bool m_done = false;
    bool m_failed = false;
};

}  // namespace engine
