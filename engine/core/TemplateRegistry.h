#pragma once
// Named builders of the objects copied at run time ("Enemies/HalfStep", "Towers/Zapper/Zapper").

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class TemplateRegistry {
public:
    using Builder = std::function<void(GameObject& root)>;

    // A second registration of the same path replaces the first (with a warning).
    void Register(std::string path, Builder builder);
    bool Has(const std::string& path) const { return m_builders.count(path) != 0; }
    const Builder* Find(const std::string& path) const;
    std::vector<std::string> Paths() const;

private:
    std::map<std::string, Builder> m_builders;
};

}  // namespace engine
