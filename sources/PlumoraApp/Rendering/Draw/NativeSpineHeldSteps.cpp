#include "PlumoraApp/Rendering/Draw/NativeSpineHeldSteps.h"

#include <algorithm>
#include <utility>

namespace plumora {

namespace {

// The sightings remembered of steps not held: a figure that never repeats a step (a long walk
// through new poses) would otherwise grow them without end.
constexpr std::size_t kMostSeen = 4096;

} // namespace

const NativeSpineHeldSteps::Held* NativeSpineHeldSteps::show(const NativeSpinePictureStep& step)
{
    ++m_shows;
    const auto found = m_held.find(step);
    if (found == m_held.end())
        return nullptr;
    found->second.lastShown = m_shows;
    return &found->second;
}

bool NativeSpineHeldSteps::shouldHold(const NativeSpinePictureStep& step, std::size_t bytes,
                                      std::vector<std::uint32_t>& letGo)
{
    if (step.isNull() || bytes > m_budget || m_held.contains(step))
        return false;
    if (m_seen.insert(step).second) {
        if (m_seen.size() > kMostSeen) {
            m_seen.clear();
            m_seen.insert(step);
        }
        return false;
    }
    // The stalest first, for as long as room is short.
    while (m_bytes + bytes > m_budget) {
        auto stalest = std::min_element(m_held.begin(), m_held.end(), [](const auto& a, const auto& b) {
            return a.second.lastShown < b.second.lastShown;
        });
        if (stalest == m_held.end() || m_shows - stalest->second.lastShown < kFreshForShows)
            return false;
        letGo.push_back(stalest->second.picture);
        m_bytes -= stalest->second.bytes;
        m_held.erase(stalest);
    }
    m_seen.erase(step);
    return true;
}

void NativeSpineHeldSteps::hold(const NativeSpinePictureStep& step, std::uint32_t picture,
                                std::vector<Part> parts, std::size_t bytes)
{
    m_bytes += bytes;
    m_held[step] = Held{picture, std::move(parts), bytes, m_shows};
}

void NativeSpineHeldSteps::clear(std::vector<std::uint32_t>& letGo)
{
    for (const auto& [step, held] : m_held)
        letGo.push_back(held.picture);
    m_held.clear();
    m_seen.clear();
    m_bytes = 0;
}

} // namespace plumora
