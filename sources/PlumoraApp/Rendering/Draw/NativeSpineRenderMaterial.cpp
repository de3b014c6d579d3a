#include "PlumoraApp/Rendering/Draw/NativeSpineRenderMaterial.h"

#include <QSGMaterialShader>
#include <QSGTexture>

#include <cstddef>
#include <cstring>

namespace plumora {

namespace {

// One type per blend mode: the blend factors are part of the pipeline, so passes of different
// modes never share a batch.
QSGMaterialType nativeSpineMaterialTypes[4];

class NativeSpineRenderShader : public QSGMaterialShader
{
public:
    NativeSpineRenderShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/plumora/rendering/shaders/nativespine.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/plumora/rendering/shaders/nativespine.frag.qsb"));
        setFlag(UpdatesGraphicsPipelineState);
    }

    bool updateUniformData(RenderState& state, QSGMaterial* newMaterial, QSGMaterial*) override
    {
        auto* material = static_cast<NativeSpineRenderMaterial*>(newMaterial);
        QByteArray* buffer = state.uniformData();
        Q_ASSERT(buffer->size() >= 72);
        if (state.isMatrixDirty())
            std::memcpy(buffer->data(), state.combinedMatrix().constData(), 64);
        if (state.isOpacityDirty()) {
            const float opacity = state.opacity();
            std::memcpy(buffer->data() + 64, &opacity, 4);
        }
        const float premultiply = material->premultiplyVertexColor ? 1.0f : 0.0f;
        std::memcpy(buffer->data() + 68, &premultiply, 4);
        return true;
    }

    void updateSampledImage(RenderState& state, int binding, QSGTexture** texture, QSGMaterial* newMaterial,
                            QSGMaterial*) override
    {
        auto* material = static_cast<NativeSpineRenderMaterial*>(newMaterial);
        if (binding != 1 || !material->texture)
            return;
        material->texture->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = material->texture;
    }

    bool updateGraphicsPipelineState(RenderState&, GraphicsPipelineState* pipeline, QSGMaterial* newMaterial,
                                     QSGMaterial*) override
    {
        auto* material = static_cast<NativeSpineRenderMaterial*>(newMaterial);
        pipeline->blendEnable = true;
        switch (material->blendMode) {
        case NativeSpineBlendMode::normal:
            pipeline->srcColor = GraphicsPipelineState::One;
            pipeline->dstColor = GraphicsPipelineState::OneMinusSrcAlpha;
            break;
        case NativeSpineBlendMode::additive:
            pipeline->srcColor = GraphicsPipelineState::One;
            pipeline->dstColor = GraphicsPipelineState::One;
            break;
        case NativeSpineBlendMode::multiply:
            pipeline->srcColor = GraphicsPipelineState::DstColor;
            pipeline->dstColor = GraphicsPipelineState::OneMinusSrcAlpha;
            break;
        case NativeSpineBlendMode::screen:
            pipeline->srcColor = GraphicsPipelineState::One;
            pipeline->dstColor = GraphicsPipelineState::OneMinusSrcColor;
            break;
        }
        pipeline->cullMode = GraphicsPipelineState::CullNone;
        return true;
    }
};

} // namespace

NativeSpineRenderMaterial::NativeSpineRenderMaterial()
{
    setFlag(Blending);
}

QSGMaterialType* NativeSpineRenderMaterial::type() const
{
    return &nativeSpineMaterialTypes[static_cast<int>(blendMode)];
}

QSGMaterialShader* NativeSpineRenderMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new NativeSpineRenderShader;
}

int NativeSpineRenderMaterial::compare(const QSGMaterial* other) const
{
    const auto* that = static_cast<const NativeSpineRenderMaterial*>(other);
    if (blendMode != that->blendMode)
        return static_cast<int>(blendMode) - static_cast<int>(that->blendMode);
    if (premultiplyVertexColor != that->premultiplyVertexColor)
        return premultiplyVertexColor ? 1 : -1;
    const qint64 a = texture ? texture->comparisonKey() : 0;
    const qint64 b = that->texture ? that->texture->comparisonKey() : 0;
    return a == b ? 0 : (a < b ? -1 : 1);
}

const QSGGeometry::AttributeSet& NativeSpineRenderMaterial::attributes()
{
    static const QSGGeometry::Attribute list[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType,
                                                        QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 4, QSGGeometry::FloatType,
                                                        QSGGeometry::ColorAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 2, QSGGeometry::FloatType,
                                                        QSGGeometry::TexCoordAttribute),
    };
    static const QSGGeometry::AttributeSet set = {3, static_cast<int>(sizeof(NativeSpineRenderVertex)), list};
    static_assert(offsetof(NativeSpineRenderVertex, color) == 2 * sizeof(float));
    static_assert(offsetof(NativeSpineRenderVertex, uv) == 6 * sizeof(float));
    return set;
}

} // namespace plumora
