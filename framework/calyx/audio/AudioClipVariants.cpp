#include "framework/calyx/audio/AudioClipVariants.h"

namespace calyx {

engine::AudioClipPtr AudioClipVariants::GetClip(engine::Random& kRandom) {
    const int iCount = static_cast<int>(m_akVariants.size());
    if (iCount == 0) return nullptr;
    if (m_eVariantsSelection == eVariantsSelection::RoundRobin) {
        // An index left out of range by an edit of the list starts over.
        if (m_iLastClip < 0 || m_iLastClip >= iCount) m_iLastClip = 0;
        engine::AudioClipPtr sndClip = m_akVariants[static_cast<std::size_t>(m_iLastClip)];
        m_iLastClip = (m_iLastClip + 1) % iCount;
        return sndClip;
    }
    m_iLastClip = kRandom.Range(0, iCount);
    return m_akVariants[static_cast<std::size_t>(m_iLastClip)];
}

}  // namespace calyx
