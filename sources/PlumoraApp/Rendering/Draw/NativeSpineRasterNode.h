#pragma once

#include "PlumoraApp/Rendering/Raster/NativeSpineKeptRaster.h"

#include <QRect>
#include <QSGTexture>
#include <QSGTransformNode>
#include <QSizeF>

#include <memory>
#include <vector>

class QQuickWindow;
class QSGImageNode;

namespace plumora {

class NativeSpineAtlasTextureCache;

// The processor form of a figure's view: its kept picture shown as image nodes. Where the picture
// lands pixel for pixel and stays in place, each tile of the picture that the figure reaches is
// one node, and a new frame gives new textures to the tiles whose pixels changed only: the
// software scene graph then repaints and sends to the window server just those tiles (and the
// places of removed or shrunk ones, which it clears itself). A figure on the move is repainted
// whole at every step anyway, so the part it covers is then one image: one node for the scene
// graph to move, clip and paint each frame rather than one per tile. Elsewhere that image is
// smoothed, as separately smoothed tiles would show seams. Every tile node shows its tile's part
// of the drawn rectangle, which holds every pixel that is not transparent, so the nodes together
// always show the whole picture.
//
// It is a transform node (of no transform) rather than a plain node because the software scene
// graph keeps the place, opacity and clip of transform nodes only: a child added later under a
// plain node is painted as if it stood at the window's origin, which left pieces of a moving
// figure on the screen.
class NativeSpineRasterNode : public QSGTransformNode
{
public:
    ~NativeSpineRasterNode() override;

    enum class Layout {
        tiles,        // lands pixel for pixel and stays in place
        whole,        // lands pixel for pixel on the move
        smoothedWhole // lands between pixels or stretched
    };
    // Shows the kept picture in an item of `itemSize`, after an update of it that reported
    // `changedTiles` (the raster's indices).
    void present(QQuickWindow& window, const std::vector<int>& changedTiles, Layout layout, QSizeF itemSize);
    // Whether no part of the picture is shown.
    bool showsNothing() const;

    NativeSpineKeptRaster raster;
    std::shared_ptr<NativeSpineAtlasTextureCache> cache;

private:
    struct Shown
    {
        QSGImageNode* image = nullptr;
        QSGTexture* texture = nullptr;
        QRect pixels; // image space (y down) of the kept picture
    };

    void show(QQuickWindow& window, Shown& shown, const QRect& pixels, QSGTexture::Filtering filtering);
    void remove(Shown& shown);
    void removeAll();

    Layout m_layout = Layout::tiles;
    QSize m_layoutSize;
    // By tile index while tiled; otherwise `m_whole`.
    std::vector<Shown> m_tiles;
    Shown m_whole;
};

} // namespace plumora
