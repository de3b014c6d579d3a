#include "PlumoraApp/Rendering/Scene/NativeSpineGridPoseFrames.h"

#include <algorithm>

namespace plumora {

namespace {

std::size_t frameBytes(const NativeSpineRenderFrame& frame)
{
    return sizeof(NativeSpineRenderFrame) + frame.passes.size() * sizeof(NativeSpineRenderPass) +
           frame.totalVertexCount() * sizeof(NativeSpineRenderVertex);
}

} // namespace

void NativeSpineGridPoseFrames::holdTo(const Conditions& conditions)
{
    if (m_conditions == conditions)
        return;
    clear();
    m_conditions = conditions;
}

std::shared_ptr<const NativeSpineRenderFrame> NativeSpineGridPoseFrames::find(const Points& points) const
{
    const auto found = std::find_if(m_frames.begin(), m_frames.end(),
                                    [&](const Kept& kept) { return kept.points == points; });
    return found == m_frames.end() ? nullptr : found->frame;
}

void NativeSpineGridPoseFrames::keep(Points points, std::shared_ptr<const NativeSpineRenderFrame> frame)
{
    if (!frame || !m_conditions || find(points))
        return;
    const std::size_t bytes = frameBytes(*frame) + points.size() * sizeof(Points::value_type);
    if (bytes > kByteBudget - m_bytes)
        return;
    m_bytes += bytes;
    m_frames.push_back({std::move(points), std::move(frame)});
}

void NativeSpineGridPoseFrames::clear()
{
    m_frames.clear();
    m_bytes = 0;
    m_conditions.reset();
}

} // namespace plumora
