#pragma once

#include "PlumoraApp/Rendering/Raster/NativeSpineDrawnPictures.h"
#include "PlumoraApp/Rendering/Raster/NativeSpinePictureStep.h"
#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plumora {

// A figure's picture kept from frame to frame on the processor: each new frame is drawn again
// only where it differs from the last one (nativeSpineFrameDamage), and the picture is cut into a
// fixed grid of tiles so that a frame tells which parts of the picture changed (none when the
// new pose draws the same pixels, which then need not be handed on). Every pixel ends
// exactly as a new picture of the part the frame covers (nativeSpineRasterDrawnPixels), drawn
// with that part's corner as its origin, would draw it; a frame drawn before comes from its
// kept picture (NativeSpineDrawnPictures) instead of being drawn again.
class NativeSpineKeptRaster
{
public:
    // Tile side in pixels: small enough that a breathing chest leaves most of the figure's
    // tiles alone, large enough that a picture has a few dozen of them.
    static constexpr int kTileSide = 64;

    // The kept pictures of poses drawn before draw from the budget every figure shares, or from
    // `pictureBudget` bytes of their own (0: none kept).
    NativeSpineKeptRaster() = default;
    explicit NativeSpineKeptRaster(std::size_t pictureBudget) : m_pictures(pictureBudget) {}

    // Brings the picture to `frame` at `drawableSize` (its pages by index, premultiplied as
    // nativeSpinePremultipliedPage gives them) and returns the indices of the tiles whose pixels
    // changed, in grid order. A new size draws the whole picture and reports every tile.
    // `mayComeBack`: whether the frame may be seen again (a pose on its loop's grid), so that its
    // first drawing is worth keeping. Where the frame is a step between two kept pictures,
    // `showsStep` is offered it first: when it returns true it has shown the step itself (from the
    // pixels it holds), and the picture is left behind (isBehind()) rather than changed for it.
    using ShowsStep = std::function<bool(const NativeSpinePictureStep&)>;
    std::vector<int> update(std::shared_ptr<const NativeSpineRenderFrame> frame, QSize drawableSize,
                            const QList<QImage>& pages, bool premultipliedVertexColors,
                            bool mayComeBack = true, const ShowsStep& showsStep = {});
    // Whether the picture still shows an earlier frame than the last update's, which was shown
    // elsewhere; image() is then not the frame's until catchUp().
    bool isBehind() const { return m_behind; }
    // Brings a picture left behind to the last update's frame, drawn whole from `pages` as update
    // was given them.
    void catchUp(const QList<QImage>& pages, bool premultipliedVertexColors);
    // The step between kept pictures the last update made, null when it made none (another pose,
    // one drawn or not kept, nothing changed).
    NativeSpinePictureStep step() const { return m_step; }
    // Forgets the picture and the kept pictures: the next update draws it whole.
    void reset();

    // Premultiplied ARGB32, image space (y down).
    const QImage& image() const { return m_image; }
    int tileCount() const { return m_columns * m_rows; }
    // The pixels of tile `index`, image space, inside the picture.
    QRect tileRect(int index) const;
    // The part of the picture the figure covers (image space), as nativeSpineRasterDrawnPixels
    // gives it; transparent around it.
    QRect drawnRect() const { return m_drawn; }
    const NativeSpineDrawnPictures& drawnPictures() const { return m_pictures; }
    // The part of the picture the last update may have changed (image space): the changed tiles'
    // pixels lie within it, so a copy of the picture need take no more.
    QRect updatedArea() const { return m_updated; }
    // For each tile the last update reported, in its order, the box of the pixels that changed
    // in it (image space): what a window holding the picture before needs sent.
    const std::vector<QRect>& changedBoxes() const { return m_changedBoxes; }
    // Updates that drew with the rasteriser rather than from kept pictures; for tests and
    // measurements.
    std::size_t rasterisedFrameCount() const { return m_rasterisedFrameCount; }

private:
    // Calls `visit(index, pixels)` for each tile `area` reaches, in grid order, with the part of
    // `area` in it.
    template <typename TileVisit> void forEachTileIn(const QRect& area, TileVisit&& visit) const;
    // Draws `frame` into its part `drawn` of the picture (`drawnInFrame` in render-frame pixels),
    // only within `clip` (the part's pixels) unless that is empty.
    void drawFrame(const NativeSpineRenderFrame& frame, const QRect& drawn, const QRect& drawnInFrame,
                   const QRect& clip, const QList<QImage>& pages, bool premultipliedVertexColors);
    // Draws `frame`, whose part is `drawn`, into the picture left behind.
    void catchUpTo(const NativeSpineRenderFrame& frame, const QRect& drawn, const QList<QImage>& pages,
                   bool premultipliedVertexColors);

    QImage m_image;
    std::shared_ptr<const NativeSpineRenderFrame> m_frame;
    // The serial of the kept picture the image shows (NativeSpineDrawnPictures::Kept), 0 when it
    // shows none.
    std::uint64_t m_shownSerial = 0;
    NativeSpinePictureStep m_step;
    // While left behind: the part of the picture that drew the frame it still shows.
    bool m_behind = false;
    QRect m_behindDrawn;
    QRect m_drawn;
    QRect m_updated;
    std::vector<QRect> m_changedBoxes;
    int m_columns = 0;
    int m_rows = 0;
    std::size_t m_rasterisedFrameCount = 0;
    NativeSpineDrawnPictures m_pictures;
};

} // namespace plumora
