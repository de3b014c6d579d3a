#include "PlumoraApp/Rendering/Draw/NativeSpinePassesNode.h"

#include "PlumoraApp/Rendering/Draw/NativeSpineAtlasTextureCache.h"
#include "PlumoraApp/Rendering/Draw/NativeSpineRenderMaterial.h"
#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTexture>
#include <QSGTransformNode>

#include <cstring>

namespace plumora {

namespace {

// One geometry node per pass under a transform from drawable pixels (y up) to item coordinates.
// Holds the atlas cache its materials' textures belong to, so the textures outlive every node
// that draws with them.
class NativeSpinePassesRoot : public QSGTransformNode
{
public:
    std::shared_ptr<NativeSpineAtlasTextureCache> cache;
};

} // namespace

QSGNode* nativeSpinePassesNode(QSGNode* oldNode, QQuickWindow& window, qreal itemHeight,
                               const NativeSpineRenderFrame* frame,
                               const std::shared_ptr<NativeSpineAtlasTextureCache>& cache, bool frameChanged)
{
    auto* root = static_cast<NativeSpinePassesRoot*>(oldNode);
    if (!root)
        root = new NativeSpinePassesRoot;
    const qreal ratio = window.effectiveDevicePixelRatio();
    QMatrix4x4 toItem;
    toItem.translate(0, static_cast<float>(itemHeight));
    toItem.scale(static_cast<float>(1.0 / ratio), static_cast<float>(-1.0 / ratio));
    if (root->matrix() != toItem)
        root->setMatrix(toItem);
    if (!frameChanged)
        return root;

    std::optional<QList<QSGTexture*>> textures;
    if (frame && cache)
        textures = cache->textures(&window);
    if (!textures) {
        // Nothing to draw, or the pages could not be made: a transparent frame.
        root->removeAllChildNodes();
        root->cache.reset();
        return root;
    }

    QSGNode* next = root->firstChild();
    QSGTexture* texture = nullptr;
    const bool premultiply = !cache->premultipliedAlpha();
    for (const NativeSpineRenderPass& pass : frame->passes) {
        // A pass whose page is unknown draws with the page before it, as a GPU keeps the last
        // bound texture; before any page is known it is left out.
        if (pass.atlasPageIndex >= 0 && pass.atlasPageIndex < textures->size())
            texture = (*textures)[pass.atlasPageIndex];
        const int count = static_cast<int>(pass.vertices.size() - pass.vertices.size() % 3);
        if (!texture || count == 0)
            continue;
        auto* node = static_cast<QSGGeometryNode*>(next);
        if (!node) {
            node = new QSGGeometryNode;
            auto* geometry = new QSGGeometry(NativeSpineRenderMaterial::attributes(), 0);
            geometry->setDrawingMode(QSGGeometry::DrawTriangles);
            geometry->setVertexDataPattern(QSGGeometry::DynamicPattern);
            node->setGeometry(geometry);
            node->setMaterial(new NativeSpineRenderMaterial);
            node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
            root->appendChildNode(node);
        }
        next = node->nextSibling();
        QSGGeometry* geometry = node->geometry();
        if (geometry->vertexCount() != count)
            geometry->allocate(count);
        std::memcpy(geometry->vertexData(), pass.vertices.data(), sizeof(NativeSpineRenderVertex) * count);
        geometry->markVertexDataDirty();
        auto* material = static_cast<NativeSpineRenderMaterial*>(node->material());
        if (material->blendMode != pass.blendMode || material->texture != texture ||
            material->premultiplyVertexColor != premultiply) {
            material->blendMode = pass.blendMode;
            material->texture = texture;
            material->premultiplyVertexColor = premultiply;
            node->markDirty(QSGNode::DirtyMaterial);
        }
        node->markDirty(QSGNode::DirtyGeometry);
    }
    while (next) {
        QSGNode* spare = next;
        next = next->nextSibling();
        root->removeChildNode(spare);
        delete spare;
    }
    root->cache = cache;
    return root;
}

} // namespace plumora
