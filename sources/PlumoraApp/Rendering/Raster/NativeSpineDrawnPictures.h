#pragma once

#include "PlumoraApp/Rendering/Raster/NativeSpineCompactPicture.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineFrameMemo.h"
#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace plumora {

// Pictures of a figure's drawn part, kept by the exact contents of the frames that drew them
// (NativeSpineFrameMemo): a frame whose every vertex, page and blend mode is bit for bit one
// drawn before gets that picture copied instead of drawn again. They are kept compactly
// (NativeSpineCompactPicture), so that every pose of an idle loop fits the budget (a loop that
// does not fit draws most of its frames again every time round): a pose drawn in place over the
// one before it keeps only the pixels it changed, which the next time round go over that pose's
// picture again; any other keeps its own picture without the empty space around it.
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

    // What is kept of one frame's picture.
    struct Kept
    {
        // The drawn part's own pixels (its size, image space), or, with `over`, the change of
        // `changedArea` (image space) from the picture of `over` to this frame's.
        NativeSpineCompactPicture picture;
        std::shared_ptr<const NativeSpineRenderFrame> over;
        QRect changedArea;
        // The tiles whose pixels the change changes, as the kept raster numbers them, and the
        // box of its changed pixels in each. For a picture of its own, those it changed over
        // the picture of `follows`, the one it was last shown after.
        std::vector<int> changedTiles;
        std::vector<QRect> changedBoxes;
        // Names the picture for as long as it is kept (the same frame drawn the same way, however
        // it is kept); never 0, and never used again for another.
        std::uint64_t serial = 0;
        // For a picture of its own: the serial of the picture it was last shown after, 0 for none.
        std::uint64_t follows = 0;

        // Whether this is a change to be made over the picture of `frame`.
        bool changes(const NativeSpineRenderFrame* frame) const;
        // The memory it holds, in bytes.
        std::size_t byteCount() const;
        // The memory a kept picture with these parts would hold, in bytes.
        static std::size_t byteCountOf(const NativeSpineCompactPicture& picture,
                                       const std::vector<int>& changedTiles,
                                       const std::vector<QRect>& changedBoxes);
    };

    // What every figure's kept pictures together may take by default: the poses of the default
    // companion's idle loops at its size on the desktop, some 75 of them, with room to spare.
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

    // Looks up what was kept of the picture of `frame` drawn as `drawing` says, or null. Counts
    // as a look for the budget's ageing; pictures not looked at for kStaleAfterLooks looks are
    // let go on the way. The picture of a frame that `mayComeBack` says will not be seen again
    // is kept only if it is.
    const Kept* find(const std::shared_ptr<const NativeSpineRenderFrame>& frame, const Drawing& drawing,
                     bool mayComeBack = true);
    // How a picture just drawn changed the one shown before.
    struct Change
    {
        // Where it may have changed pixels (image space), and what they were before.
        QRect area;
        QImage before;
        // The frame of the picture shown before, null for none.
        std::shared_ptr<const NativeSpineRenderFrame> over;
        // The tiles whose pixels it changed, and the box of its changed pixels in each.
        std::vector<int> changedTiles;
        std::vector<QRect> changedBoxes;
    };
    // Offers the picture just drawn for the frame last looked up, `drawnPart` of `image`, made
    // as `change` says. It is kept when there is room (at a first sighting on trial, see
    // NativeSpineFrameMemo), as whichever takes less: the change, or the picture on its own.
    // Returns the kept picture's serial, 0 when it was not kept.
    std::uint64_t offer(const QImage& image, const QRect& drawnPart, Change change = {});
    // Keeps the picture just drawn for the frame last looked up, `drawnPart` of `image`, on its own
    // in place of the change kept for that frame, which did not serve: it changes another pose
    // than the one shown before it now. The picture serves after any pose, so a pose that once
    // followed one pose and now follows another is not drawn again every time round. The change
    // stays when the budget has no room for the picture.
    void replaceKeptChange(const QImage& image, const QRect& drawnPart);
    // Notes of the picture of its own last looked up that it was just shown after the picture
    // `follows` names, changing `changedTiles` with `changedBoxes` over it (as Kept has them), so
    // that the next time it follows that picture they need not be found again. Left as it was
    // when the budget has no room for them.
    void noteFollowing(std::uint64_t follows, std::vector<int> changedTiles, std::vector<QRect> changedBoxes);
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

    using Memo = NativeSpineFrameMemo<Kept, DrawnWith>;
    Memo m_memo;
    std::size_t m_letGoSinceReturn = 0;
    std::uint64_t m_lastSerial = 0;
};

} // namespace plumora
