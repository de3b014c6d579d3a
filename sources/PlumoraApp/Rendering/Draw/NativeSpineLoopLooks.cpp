#include "PlumoraApp/Rendering/Draw/NativeSpineLoopLooks.h"

#include <cmath>
#include <utility>

namespace plumora {

std::optional<NativeSpineLoopLooks::Look> NativeSpineLoopLooks::drew(std::optional<std::uint64_t> reference,
                                                                     std::uint64_t frame, double now,
                                                                     double gridStep, double heldFor)
{
    const std::optional<Since> since = std::exchange(m_since, std::nullopt);
    // Off the grid the frames are of exact times, which no loop repeats.
    if (!(gridStep > 0) || !reference || !std::isfinite(heldFor) || heldFor < 0)
        return std::nullopt;
    if (since && since->expectedFrame && *since->expectedFrame != frame)
        m_next.erase(since->drawn);
    // Only a wait that spared looks is worth keeping.
    if (since && !since->expectedFrame && since->passedOver > 0) {
        const double after = now - since->at;
        if (after > 0 && after <= kLongestWait) {
            if (m_next.size() >= kMostRemembered)
                m_next.clear();
            m_next[since->drawn] = {now - since->nextPointAt, gridStep, frame};
        }
    }
    const Drawn drawn{*reference, frame};
    m_since = Since{drawn, now, now + heldFor, 0, std::nullopt};
    const auto learnt = m_next.find(drawn);
    if (learnt == m_next.end())
        return std::nullopt;
    m_since->expectedFrame = learnt->second.nextFrame;
    return Look{heldFor + learnt->second.pastNextPoint, learnt->second.gridStep};
}

void NativeSpineLoopLooks::passedOver()
{
    if (!m_since)
        return;
    // The loop before drew at this look; this one did not, so its wait no longer holds.
    if (m_since->expectedFrame) {
        m_next.erase(m_since->drawn);
        m_since.reset();
        return;
    }
    ++m_since->passedOver;
}

void NativeSpineLoopLooks::clear()
{
    m_next.clear();
    m_since.reset();
}

} // namespace plumora
