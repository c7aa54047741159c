#include "engine/core/TemplateRegistry.h"

#include "engine/core/Log.h"

namespace engine {

void TemplateRegistry::Register(std::string path, Builder builder) {
    if (path.empty() || !builder) {
        Log::Error("TemplateRegistry - Register(). A template needs a path and a builder");
        return;
    }
    auto it = m_builders.find(path);
    if (it != m_builders.end()) {
        Log::Warning("TemplateRegistry - Register(). Template {} registered twice; the last one wins", path);
        it->second = std::move(builder);
        return;
    }
    m_builders.emplace(std::move(path), std::move(builder));
}

const TemplateRegistry::Builder* TemplateRegistry::Find(const std::string& path) const {
    auto it = m_builders.find(path);
    return it == m_builders.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateRegistry::Paths() const {
    std::vector<std::string> out;
    out.reserve(m_builders.size());
    for (const auto& [path, builder] : m_builders) out.push_back(path);
    return out;
}

}  // namespace engine
