#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QImage>
#include <QList>

#include <cstddef>
#include <vector>

namespace plumora {

class NativeSpineBounds;

namespace skeletal {
struct RenderCommand;
}

// The runtime's render commands of one posed frame as passes in y-up render coordinates. The
// passes are kept from frame to frame and refilled, so a frame step allocates nothing once the
// figure's passes have been seen. Callers hold the runtime gate.
class NativeSpinePassCollector
{
public:
    // Collects the commands from `first` whose page is one of `pages`; returns how many passes
    // the frame has (the first ones of passes()).
    std::size_t collect(const skeletal::RenderCommand* first, const QList<QImage>& pages);
    const std::vector<NativeSpineRenderPass>& passes() const { return m_passes; }
    // Adds every vertex of the first `count` passes.
    void addTo(NativeSpineBounds& bounds, std::size_t count) const;

private:
    std::vector<NativeSpineRenderPass> m_passes;
};

} // namespace plumora
