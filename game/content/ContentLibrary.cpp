#include "game/content/ContentLibrary.h"

#include <fmt/format.h>

namespace duskmere {

const BoardData* ContentLibrary::FindBoard(std::string_view sName) const {
    for (const auto& board : m_akBoards)
        if (board.Name() == sName) return &board;
    return nullptr;
}

std::string ContentLoadResult::Summary() const {
    if (Ok()) {
        const auto& k = *m_kLibrary;
        return fmt::format(
            "content ok: {} enemies, {} towers, {} power-ups, {} levels, {} boards, {} localization sheets, {} sound clips, "
            "{} particle looks",
            k.Enemies().size(), k.Towers().size(), k.PowerUps().size(), k.Levels().size(), k.Boards().size(),
            k.Localization() ? k.Localization()->Sheets().size() : 0, k.Clips().Clips().size(), k.ParticleLooks().size());
    }
    std::string s = m_akErrors.size() == 1 ? "content has 1 error:" : fmt::format("content has {} errors:", m_akErrors.size());
    for (const auto& e : m_akErrors) s += "\n  " + e.ToString();
    return s;
}

}  // namespace duskmere
