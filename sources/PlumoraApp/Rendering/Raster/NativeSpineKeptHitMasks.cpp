#include "PlumoraApp/Rendering/Raster/NativeSpineKeptHitMasks.h"

#include <QHashFunctions>

namespace plumora {

namespace {

std::shared_ptr<NativeSpineMemoBudget> sharedMaskBudget()
{
    static const auto budget =
        std::make_shared<NativeSpineMemoBudget>(NativeSpineKeptHitMasks::kDefaultByteBudget);
    return budget;
}

} // namespace

NativeSpineKeptHitMasks::NativeSpineKeptHitMasks() : m_memo(sharedMaskBudget()) {}

std::optional<NativeSpineRenderFrameHitMask>
NativeSpineKeptHitMasks::maskOf(const std::shared_ptr<const NativeSpineRenderFrame>& frame)
{
    if (!frame)
        return std::nullopt;
    // The mask's grid follows the frame's size as well as its vertices.
    const std::uint64_t sizeHash =
        nativeSpineMixHash(::qHash(frame->size.width()), ::qHash(frame->size.height()));
    if (const auto* kept = m_memo.find(frame, frame->size, sizeHash))
        return *kept;
    ++m_madeCount;
    std::optional<NativeSpineRenderFrameHitMask> mask = NativeSpineRenderFrameHitMask::make(*frame);
    m_memo.offer(mask ? mask->occupiedCells().size() : 0,
                 [&] { return std::optional<std::optional<NativeSpineRenderFrameHitMask>>(mask); });
    return mask;
}

} // namespace plumora
