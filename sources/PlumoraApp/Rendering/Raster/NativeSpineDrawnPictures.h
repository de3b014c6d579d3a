#pragma once

#include "PlumoraApp/Rendering/Raster/NativeSpineFrameMemo.h"
#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

namespace plumora {

// Pictures of a figure's drawn part, kept by the exact contents of the frames that drew them
// (NativeSpineFrameMemo): a frame whose every vertex, page and blend mode is bit for bit one
// drawn before gets that picture copied instead of drawn again.
class NativeSpineDrawnPictures
{
public:
    // What one frame is drawn from besides its own passes.
    struct Drawing
    {
        QSize drawableSize;
        const QList<QImage>* pages = nullptr;
        bool premultipliedVertexColors = false;
    };

    // What every figure's kept pictures together may take by default: about 80 pictures of a
    // figure 120 × 200 pixels, a 3.2 s idle stepping 24 times a second.
    static constexpr std::size_t kDefaultByteBudget = std::size_t{8} << 20;
    static constexpr std::uint64_t kStaleAfterLooks = NativeSpineFrameMemo<QImage, int>::kStaleAfterLooks;
    static constexpr std::uint64_t kSweepEveryLooks = NativeSpineFrameMemo<QImage, int>::kSweepEveryLooks;
    // Pictures let go for staleness add up to this before the allocator is asked to hand their
    // pages back: they are freed in the middle of its heaps, which keep them otherwise.
    static constexpr std::size_t kReturnToSystemAfterBytes = std::size_t{1} << 20;

    // Draws from the budget every figure shares (kDefaultByteBudget).
    NativeSpineDrawnPictures();
    // Within a budget of its own.
    explicit NativeSpineDrawnPictures(std::size_t byteBudget);

    // Looks up the picture of `frame` drawn as `drawing` says: the drawn part's pixels (its own
    // size, image space), or null. Counts as a look for the budget's ageing; pictures not looked
    // at for kStaleAfterLooks looks are let go on the way.
    const QImage* find(const std::shared_ptr<const NativeSpineRenderFrame>& frame, const Drawing& drawing);
    // Offers the picture just drawn for the frame last looked up, `drawnPart` of `kept`. It is
    // kept only when the same frame was looked up before and there is room.
    void offer(const QImage& kept, const QRect& drawnPart);
    void clear() { m_memo.clear(); }

    std::size_t pictureCount() const { return m_memo.entryCount(); }
    std::size_t byteCount() const { return m_memo.byteCount(); }

private:
    struct DrawnWith
    {
        QSize drawableSize;
        std::vector<qint64> pageKeys;
        bool premultipliedVertexColors = false;
        bool operator==(const DrawnWith&) const = default;
    };

    NativeSpineFrameMemo<QImage, DrawnWith> m_memo;
    std::size_t m_letGoSinceReturn = 0;
};

} // namespace plumora
