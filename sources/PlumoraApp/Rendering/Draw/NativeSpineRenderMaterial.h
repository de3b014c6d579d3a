#pragma once

#include "PlumoraApp/Rendering/RenderFrame.h"

#include <QSGGeometry>
#include <QSGMaterial>

class QSGTexture;

namespace plumora {

// One render pass on the GPU: the atlas page sampled bilinearly, times the vertex colour,
// composited premultiplied with the pass's blend mode. The scene graph of Qt 6.4 has one pair
// of blend factors for colour and alpha, so the alpha channel takes the colour factors:
//   normal    (one, one − source alpha)
//   additive  (one, one)
//   multiply  (destination colour, one − source alpha)
//   screen    (one, one − source colour)
class NativeSpineRenderMaterial : public QSGMaterial
{
public:
    NativeSpineRenderMaterial();

    QSGMaterialType* type() const override;
    QSGMaterialShader* createShader(QSGRendererInterface::RenderMode renderMode) const override;
    int compare(const QSGMaterial* other) const override;

    NativeSpineBlendMode blendMode = NativeSpineBlendMode::normal;
    // Set for a straight atlas: the shader premultiplies the vertex colours.
    bool premultiplyVertexColor = false;
    // Owned by the atlas texture cache.
    QSGTexture* texture = nullptr;

    // The vertex layout: NativeSpineRenderVertex as it lies in memory.
    static const QSGGeometry::AttributeSet& attributes();
};

} // namespace plumora
