#pragma once
// One problem found in the content: the file (relative to the content directory), the
// field as a JSON path such as "waves[2].spawns[0].enemy" (empty for the file as a whole)
// and what is wrong.

#include <string>

namespace duskmere {

struct ContentError {
    std::string m_sFile;
    std::string m_sField;
    std::string m_sProblem;

    // "levels/level_02.json: waves[2].spawns[0].enemy: unknown enemy kind \"HalfStepp\""
    std::string ToString() const {
        std::string s = m_sFile;
        if (!m_sField.empty()) s += ": " + m_sField;
        return s + ": " + m_sProblem;
    }
};

}  // namespace duskmere
