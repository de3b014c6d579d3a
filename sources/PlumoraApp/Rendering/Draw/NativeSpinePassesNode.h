#pragma once

#include <QtGlobal>

#include <memory>

class QQuickWindow;
class QSGNode;

namespace plumora {

class NativeSpineAtlasTextureCache;
struct NativeSpineRenderFrame;

// The GPU form of a figure's frame in a view `itemHeight` tall: every render pass one geometry
// node with the figure's material, textured from `cache`'s atlas pages. The transform follows the
// window's pixel ratio on every call; the passes are rebuilt only when `frameChanged`. A frame
// whose pages could not be made, or none, draws nothing.
QSGNode* nativeSpinePassesNode(QSGNode* oldNode, QQuickWindow& window, qreal itemHeight,
                               const NativeSpineRenderFrame* frame,
                               const std::shared_ptr<NativeSpineAtlasTextureCache>& cache, bool frameChanged);

} // namespace plumora
