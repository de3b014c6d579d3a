#include "PlumoraApp/Rendering/Raster/NativeSpineKeptRaster.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineRasterPlacement.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineFrameDamage.h"
#include "PlumoraApp/Rendering/Raster/NativeSpinePixelMatches.h"
#include "PlumoraApp/Rendering/Raster/NativeSpineRasterizer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace plumora {

namespace {

void clearPixels(QImage& image, const QRect& rect)
{
    const auto bytes = static_cast<std::size_t>(rect.width()) * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        std::memset(image.scanLine(y) + static_cast<std::ptrdiff_t>(rect.left()) * 4, 0, bytes);
}

// The box of the pixels that differ between two pictures, grown row by row from the top down.
class DifferingBox
{
public:
    // Widens it by the pixels of row `y` from `x` on where `now` and `was` (`count` pixels each)
    // differ; returns whether any do.
    bool addRow(int x, int y, const quint32* now, const quint32* was, int count)
    {
        const NativeSpineDifferingPixels differing = nativeSpineDifferingPixels(now, was, count);
        if (differing.last < 0)
            return false;
        if (!m_any) {
            m_any = true;
            m_left = x + differing.first;
            m_right = x + differing.last;
            m_top = y;
        }
        m_left = std::min(m_left, x + differing.first);
        m_right = std::max(m_right, x + differing.last);
        m_bottom = y;
        return true;
    }
    // Empty when no pixel differs.
    QRect rect() const { return m_any ? QRect(QPoint(m_left, m_top), QPoint(m_right, m_bottom)) : QRect(); }

private:
    bool m_any = false;
    int m_left = 0, m_right = 0, m_top = 0, m_bottom = 0;
};

// The box of the pixels of `area` of `image` that differ from those `before` holds, `before`
// being a copy of `copied`; empty when none do.
QRect differingPixels(const QImage& image, const QImage& before, const QRect& copied, const QRect& area)
{
    DifferingBox box;
    const uchar* const imageBits = image.constBits();
    const uchar* const beforeBits = before.constBits();
    const qsizetype imageStride = image.bytesPerLine(), beforeStride = before.bytesPerLine();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* now = reinterpret_cast<const quint32*>(imageBits + y * imageStride) + area.left();
        const auto* was = reinterpret_cast<const quint32*>(beforeBits + (y - copied.top()) * beforeStride) +
                          (area.left() - copied.left());
        box.addRow(area.left(), y, now, was, area.width());
    }
    return box.rect();
}

// The image's pixels row by row, found once: each scanLine() of an image asks whether it must be
// detached first, which costs more than a short row's work.
class PixelRows
{
public:
    explicit PixelRows(QImage& image) : m_bits(image.bits()), m_bytesPerLine(image.bytesPerLine()) {}
    quint32* at(int x, int y) const
    {
        return reinterpret_cast<quint32*>(m_bits + static_cast<std::ptrdiff_t>(y) * m_bytesPerLine) + x;
    }

private:
    uchar* m_bits;
    qsizetype m_bytesPerLine;
};

// Puts `picture` (the drawn part's own pixels, `drawn` in the image) into place within `area`,
// transparent around it.
void placePicture(QImage& image, const NativeSpineCompactPicture& picture, const QRect& drawn,
                  const QRect& area)
{
    const QRect part = area.intersected(drawn);
    const PixelRows rows(image);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        quint32* row = rows.at(area.left(), y);
        if (part.isEmpty() || y < part.top() || y > part.bottom()) {
            std::fill(row, row + area.width(), 0u);
            continue;
        }
        std::fill(row, row + (part.left() - area.left()), 0u);
        picture.readRow(y - drawn.top(), part.left() - drawn.left(), part.width(),
                        row + (part.left() - area.left()));
        std::fill(row + (part.right() + 1 - area.left()), row + area.width(), 0u);
    }
}

// Puts `picture` (the drawn part's own pixels, `drawn` in the image) into place within `area`,
// transparent around it, where `area` shows something else; returns the box of the pixels that
// changed, empty when `area` already showed it.
QRect placeChangedPicture(QImage& image, const NativeSpineCompactPicture& picture, const QRect& drawn,
                          const QRect& area, std::vector<quint32>& row)
{
    const QRect part = area.intersected(drawn);
    row.resize(static_cast<std::size_t>(area.width()));
    DifferingBox box;
    const PixelRows rows(image);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        std::fill(row.begin(), row.end(), 0u);
        if (!part.isEmpty() && y >= part.top() && y <= part.bottom())
            picture.readRow(y - drawn.top(), part.left() - drawn.left(), part.width(),
                            row.data() + (part.left() - area.left()));
        quint32* shown = rows.at(area.left(), y);
        if (box.addRow(area.left(), y, row.data(), shown, area.width()))
            std::copy(row.begin(), row.end(), shown);
    }
    return box.rect();
}

} // namespace

void NativeSpineKeptRaster::reset()
{
    m_pictures.clear();
    m_image = QImage();
    m_frame.reset();
    m_shownSerial = 0;
    m_step = {};
    m_behind = false;
    m_behindDrawn = {};
    m_drawn = {};
    m_updated = {};
    m_changedBoxes.clear();
    m_columns = m_rows = 0;
}

void NativeSpineKeptRaster::catchUp(const QList<QImage>& pages, bool premultipliedVertexColors)
{
    if (m_behind && m_frame)
        catchUpTo(*m_frame, m_drawn, pages, premultipliedVertexColors);
}

void NativeSpineKeptRaster::catchUpTo(const NativeSpineRenderFrame& frame, const QRect& drawn,
                                      const QList<QImage>& pages, bool premultipliedVertexColors)
{
    m_behind = false;
    // Every pixel as a new picture of the frame's part would draw it, which is what its kept
    // picture holds: the frame is drawn whole, the part that showed the earlier one cleared.
    clearPixels(m_image, std::exchange(m_behindDrawn, {}).united(drawn).intersected(m_image.rect()));
    if (!drawn.isEmpty())
        drawFrame(frame, drawn, nativeSpineRasterDrawnPixels(frame.passes, m_image.size()), QRect(), pages,
                  premultipliedVertexColors);
}

void NativeSpineKeptRaster::drawFrame(const NativeSpineRenderFrame& frame, const QRect& drawn,
                                      const QRect& drawnInFrame, const QRect& clip,
                                      const QList<QImage>& pages, bool premultipliedVertexColors)
{
    // A view of the kept image's pixels, as wide as the drawn part: drawing into it is drawing
    // that part's own picture in place.
    QImage part(m_image.bits() + static_cast<std::ptrdiff_t>(drawn.top()) * m_image.bytesPerLine() +
                    static_cast<std::ptrdiff_t>(drawn.left()) * 4,
                drawn.width(), drawn.height(), m_image.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    ++m_rasterisedFrameCount;
    NativeSpineRasterizer::drawPasses(
        part, frame.passes, pages,
        {NativeSpineTextureSampling::bilinear, premultipliedVertexColors, drawnInFrame.topLeft(), clip});
}

QRect NativeSpineKeptRaster::tileRect(int index) const
{
    if (index < 0 || index >= tileCount())
        return {};
    const QRect tile((index % m_columns) * kTileSide, (index / m_columns) * kTileSide, kTileSide, kTileSide);
    return tile.intersected(m_image.rect());
}

template <typename TileVisit>
void NativeSpineKeptRaster::forEachTileIn(const QRect& area, TileVisit&& visit) const
{
    const int firstColumn = area.left() / kTileSide, lastColumn = area.right() / kTileSide;
    const int firstRow = area.top() / kTileSide, lastRow = area.bottom() / kTileSide;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const int index = row * m_columns + column;
            visit(index, tileRect(index).intersected(area));
        }
    }
}

std::vector<int> NativeSpineKeptRaster::update(std::shared_ptr<const NativeSpineRenderFrame> frame,
                                               QSize drawableSize, const QList<QImage>& pages,
                                               bool premultipliedVertexColors, bool mayComeBack,
                                               const ShowsStep& showsStep)
{
    m_updated = {};
    m_changedBoxes.clear();
    m_step = {};
    if (!frame || drawableSize.isEmpty()) {
        reset();
        return {};
    }
    const bool whole = m_image.size() != drawableSize;
    if (whole) {
        m_behind = false;
        m_behindDrawn = {};
        m_image = QImage(drawableSize, QImage::Format_ARGB32_Premultiplied);
        if (m_image.isNull()) {
            reset();
            return {};
        }
        m_image.fill(Qt::transparent);
        m_pictures.clear();
        m_frame.reset();
        m_shownSerial = 0;
        m_drawn = {};
        m_columns = (drawableSize.width() + kTileSide - 1) / kTileSide;
        m_rows = (drawableSize.height() + kTileSide - 1) / kTileSide;
    }
    // Render-frame pixels are y up; the image's rows run down.
    const auto toImage = [&](const QRect& r) {
        return QRect(r.x(), drawableSize.height() - r.y() - r.height(), r.width(), r.height());
    };
    const QRect drawnInFrame = nativeSpineRasterDrawnPixels(frame->passes, drawableSize);
    const QRect drawn = toImage(drawnInFrame);
    // The figure is drawn into the part it covers with that part's corner as the origin, exactly
    // as a picture of that part alone: the samples' rounding follows the origin, so a moved part
    // is drawn whole, and within one part only the damage is drawn again.
    QRect area;
    if (m_frame && drawn == m_drawn)
        area = toImage(nativeSpineFrameDamage(m_frame.get(), *frame, drawableSize)).intersected(drawn);
    else
        area = drawn.united(m_drawn);
    const QRect drawnBefore = m_drawn;
    const std::shared_ptr<const NativeSpineRenderFrame> shownBefore =
        std::exchange(m_frame, std::move(frame));
    m_drawn = drawn;
    m_updated = whole ? m_image.rect() : area;
    // The picture shown stays that kept picture's while no pixel of it changes.
    if (area.isEmpty())
        return {};
    const std::uint64_t shownSerial = std::exchange(m_shownSerial, 0);
    const NativeSpineDrawnPictures::Kept* kept =
        m_pictures.find(m_frame, {drawableSize, &pages, premultipliedVertexColors}, mayComeBack);

    // A step between two kept pictures, offered to be shown without changing the picture.
    const auto shownElsewhere = [&] {
        m_step = {shownSerial, kept->serial};
        if (m_step.isNull() || !showsStep || !showsStep(m_step))
            return false;
        if (!m_behind)
            m_behindDrawn = drawnBefore;
        m_behind = true;
        m_shownSerial = kept->serial;
        m_changedBoxes = kept->changedBoxes;
        return true;
    };
    // A picture left behind is brought to the frame shown before this one ahead of any change.
    const auto bringBack = [&] {
        if (m_behind && shownBefore)
            catchUpTo(*shownBefore, drawnBefore, pages, premultipliedVertexColors);
    };

    // The pose that followed the one shown the time before: the pixels it changed go in again.
    bool replacesKeptChange = false;
    if (kept && kept->over) {
        if (!whole && kept->changes(shownBefore.get()) && area.contains(kept->changedArea)) {
            if (shownElsewhere())
                return kept->changedTiles;
            bringBack();
            const QRect& changed = kept->changedArea;
            const PixelRows rows(m_image);
            for (int y = changed.top(); y <= changed.bottom(); ++y)
                kept->picture.changeRow(y - changed.top(), rows.at(changed.left(), y));
            m_shownSerial = kept->serial;
            m_changedBoxes = kept->changedBoxes;
            return kept->changedTiles;
        }
        // Another pose is shown: drawn as if nothing were kept, and kept on its own from now on.
        m_shownSerial = kept->serial;
        kept = nullptr;
        replacesKeptChange = true;
    }
    const NativeSpineCompactPicture* keptPicture =
        kept && kept->picture.size() == drawn.size() ? &kept->picture : nullptr;

    // A pose seen before: its kept picture goes in, with the place around it cleared, only where
    // the picture shows something else.
    if (keptPicture && !whole) {
        m_shownSerial = kept->serial;
        // After the picture it followed the last time: the pixels it changed then are the ones
        // that differ now, with no need to compare.
        if (shownSerial != 0 && kept->follows == shownSerial) {
            if (shownElsewhere())
                return kept->changedTiles;
            bringBack();
            for (const QRect& box : kept->changedBoxes)
                placePicture(m_image, *keptPicture, drawn, box);
            m_changedBoxes = kept->changedBoxes;
            return kept->changedTiles;
        }
        bringBack();
        std::vector<int> changed;
        std::vector<quint32> row;
        forEachTileIn(area, [&](int index, const QRect& part) {
            const QRect box = placeChangedPicture(m_image, *keptPicture, drawn, part, row);
            if (!box.isEmpty()) {
                changed.push_back(index);
                m_changedBoxes.push_back(box);
            }
        });
        if (shownSerial != 0)
            m_pictures.noteFollowing(shownSerial, changed, m_changedBoxes);
        return changed;
    }

    bringBack();
    const QImage before = m_image.copy(area);
    if (keptPicture)
        placePicture(m_image, *keptPicture, drawn, area);
    else
        clearPixels(m_image, area);
    if (!keptPicture && !drawn.isEmpty()) {
        const QRect clip = drawn == drawnBefore ? area.translated(-drawn.topLeft()) : QRect();
        drawFrame(*m_frame, drawn, drawnInFrame, clip, pages, premultipliedVertexColors);
    }

    std::vector<int> changed;
    if (keptPicture)
        m_shownSerial = kept->serial;
    // A new picture reports every tile, transparent or not: whatever showed before is stale.
    if (whole) {
        if (!keptPicture && !drawn.isEmpty())
            m_shownSerial = m_pictures.offer(m_image, drawn);
        for (int index = 0; index < tileCount(); ++index) {
            changed.push_back(index);
            m_changedBoxes.push_back(tileRect(index));
        }
        return changed;
    }
    forEachTileIn(area, [&](int index, const QRect& part) {
        const QRect box = differingPixels(m_image, before, area, part);
        if (!box.isEmpty()) {
            changed.push_back(index);
            m_changedBoxes.push_back(box);
        }
    });
    // The next time round this pose most likely follows the same one again.
    if (replacesKeptChange && !drawn.isEmpty())
        m_pictures.replaceKeptChange(m_image, drawn);
    else if (!keptPicture && !drawn.isEmpty())
        m_shownSerial =
            m_pictures.offer(m_image, drawn, {area, before, shownBefore, changed, m_changedBoxes});
    return changed;
}

} // namespace plumora
