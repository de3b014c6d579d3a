#pragma once

#include "PlumoraApp/Rendering/Raster/NativeSpineFrameMemo.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineRenderFrameHitMask.h"

#include <QSizeF>

#include <memory>
#include <optional>

namespace plumora {

// The hit masks of frames seen before, kept by the frames' exact contents (NativeSpineFrameMemo):
// a looping idle's masks come back with its poses, and are not rasterised into cells again.
class NativeSpineKeptHitMasks
{
public:
    // What every figure's kept masks together may take by default: some sixty masks of a full grid.
    static constexpr std::size_t kDefaultByteBudget = std::size_t{1} << 20;

    // Draws from the budget every figure shares (kDefaultByteBudget).
    NativeSpineKeptHitMasks();
    // Within a budget of its own.
    explicit NativeSpineKeptHitMasks(std::size_t byteBudget) : m_memo(byteBudget) {}

    // The mask of `frame`, as NativeSpineRenderFrameHitMask::make gives it.
    std::optional<NativeSpineRenderFrameHitMask>
    maskOf(const std::shared_ptr<const NativeSpineRenderFrame>& frame);
    void clear() { m_memo.clear(); }
    std::size_t maskCount() const { return m_memo.entryCount(); }
    // Masks rasterised into cells so far, not found among the kept ones.
    std::size_t madeCount() const { return m_madeCount; }

private:
    NativeSpineFrameMemo<std::optional<NativeSpineRenderFrameHitMask>, QSizeF> m_memo;
    std::size_t m_madeCount = 0;
};

} // namespace plumora
