#include "PlumoraApp/Rendering/Draw/NativeSpineRasterNode.h"

#include <QQuickWindow>
#include <QSGImageNode>

namespace plumora {

namespace {

// The picture's pixels in `pixels`, read in place: a texture copies what it is made from into its
// own pixmap, so a copy made here first would be a second one. The region lives only until then.
QImage pictureRegion(const QImage& picture, const QRect& pixels)
{
    if (!picture.rect().contains(pixels) || picture.depth() % 8 != 0)
        return picture.copy(pixels);
    const uchar* first = picture.constBits() + qsizetype(pixels.y()) * picture.bytesPerLine() +
                         qsizetype(pixels.x()) * (picture.depth() / 8);
    return QImage(first, pixels.width(), pixels.height(), picture.bytesPerLine(), picture.format());
}

} // namespace

// Textures are deleted before the children that show them, which never touch them on
// destruction.
NativeSpineRasterNode::~NativeSpineRasterNode()
{
    for (Shown& tile : m_tiles)
        delete tile.texture;
    delete m_whole.texture;
}

bool NativeSpineRasterNode::showsNothing() const
{
    // Not childCount(): it walks every child.
    return firstChild() == nullptr;
}

void NativeSpineRasterNode::remove(Shown& shown)
{
    if (!shown.image)
        return;
    // Removing the node has the scene graph clear the place it showed.
    removeChildNode(shown.image);
    delete shown.image;
    delete shown.texture;
    shown = {};
}

void NativeSpineRasterNode::removeAll()
{
    for (Shown& tile : m_tiles)
        remove(tile);
    m_tiles.clear();
    remove(m_whole);
}

void NativeSpineRasterNode::show(QQuickWindow& window, Shown& shown, const QRect& pixels,
                                 QSGTexture::Filtering filtering)
{
    QSGTexture* texture = pixels.isEmpty()
                              ? nullptr
                              : window.createTextureFromImage(pictureRegion(raster.image(), pixels),
                                                              QQuickWindow::TextureHasAlphaChannel);
    if (!texture) {
        remove(shown);
        return;
    }
    // A node joins a root that may be on screen already only once it has its texture: the
    // software renderer looks at it as soon as it is added.
    const bool added = !shown.image;
    if (added) {
        shown.image = window.createImageNode();
        shown.image->setOwnsTexture(false);
    }
    shown.image->setTexture(texture);
    delete shown.texture;
    shown.texture = texture;
    shown.pixels = pixels;
    if (shown.image->filtering() != filtering)
        shown.image->setFiltering(filtering);
    if (added)
        appendChildNode(shown.image);
}

void NativeSpineRasterNode::present(QQuickWindow& window, const std::vector<int>& changedTiles, Layout layout,
                                    QSizeF itemSize)
{
    const QImage& picture = raster.image();
    if (picture.isNull()) {
        removeAll();
        return;
    }
    const bool relayout = layout != m_layout || picture.size() != m_layoutSize || showsNothing();
    if (relayout) {
        removeAll();
        m_layout = layout;
        m_layoutSize = picture.size();
    }
    const QRect drawn = raster.drawnRect();
    if (layout == Layout::tiles) {
        const auto showTile = [&](int index) {
            show(window, m_tiles[static_cast<std::size_t>(index)], raster.tileRect(index).intersected(drawn),
                 QSGTexture::Nearest);
        };
        if (relayout) {
            m_tiles.resize(static_cast<std::size_t>(raster.tileCount()));
            for (int index = 0; index < raster.tileCount(); ++index)
                showTile(index);
        } else {
            for (int index : changedTiles)
                showTile(index);
        }
    } else if (relayout || !changedTiles.empty()) {
        show(window, m_whole, drawn, layout == Layout::whole ? QSGTexture::Nearest : QSGTexture::Linear);
    }

    // The whole picture spans the item; each shown part keeps its place in it.
    const double toItemX = itemSize.width() / picture.width();
    const double toItemY = itemSize.height() / picture.height();
    const auto place = [&](Shown& shown) {
        if (!shown.image)
            return;
        const QRect& pixels = shown.pixels;
        const QRectF rect(pixels.x() * toItemX, pixels.y() * toItemY, pixels.width() * toItemX,
                          pixels.height() * toItemY);
        if (shown.image->rect() != rect)
            shown.image->setRect(rect);
    };
    for (Shown& tile : m_tiles)
        place(tile);
    place(m_whole);
}

} // namespace plumora
