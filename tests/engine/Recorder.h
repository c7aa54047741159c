#pragma once
// A component that writes every hook it receives into a shared journal.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}

    std::function<void()> onCreate, onEnable, onDisable, onFirstFrame, onFrame, onLateFrame, onDestroy;
    const std::string& Label() const { return m_name; }

protected:
    void OnCreate() override { Note("Create", onCreate); }
    void OnEnable() override { Note("Enable", onEnable); }
    void OnDisable() override { Note("Disable", onDisable); }
    void OnFirstFrame() override { Note("FirstFrame", onFirstFrame); }
    void OnFrame() override { Note("Frame", onFrame); }
    void OnLateFrame() override { Note("LateFrame", onLateFrame); }
    void OnDestroy() override { Note("Destroy", onDestroy); }

private:
    void Note(const char* hook, const std::function<void()>& extra) {
        m_journal.push_back(m_name + "." + hook);
        if (extra) extra();
    }
    Journal& m_journal;
    std::string m_name;
};

// Journal lines that start with a prefix, in order.
inline Journal Only(const Journal& j, const std::string& suffix) {
    Journal out;
    for (const auto& s : j)
        if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(s);
    return out;
}

}  // namespace enginetest
