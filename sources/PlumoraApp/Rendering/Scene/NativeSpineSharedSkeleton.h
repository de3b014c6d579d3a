#pragma once

#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSceneLoading.h"

#include <memory>
#include <mutex>
#include <optional>

namespace plumora {

class ModelBoundsCache;

// A pack's atlas and skeleton data loaded once, for layers that show many copies of one figure:
// every scene it makes shares the atlas, the data, the page images (and so the textures) and the
// model bounds, and costs only a drawable. Each scene keeps the shared skeleton alive.
class NativeSpineSharedSkeleton : public std::enable_shared_from_this<NativeSpineSharedSkeleton>
{
public:
    // None when the pack has no skeletal assets; failures as NativeSpineScene::load. The page
    // images come through `images` and the model bounds through `boundsCache` when given.
    static std::shared_ptr<NativeSpineSharedSkeleton> load(const CompanionPack& pack,
                                                           const NativeSpineSemanticCatalogBuilder& semantics,
                                                           const DecodedImageCache* images = nullptr,
                                                           const ModelBoundsCache* boundsCache = nullptr);

    // None when the runtime cannot make a drawable. An empty base skin name sets no skin.
    std::shared_ptr<NativeSpineScene> makeScene(const QString& baseSkinName,
                                                const QStringList& accessorySkinReferences,
                                                const QSet<QString>& suppressedSlots,
                                                const std::optional<QString>& defaultAnimationName) const;

    const QRectF& modelBounds() const { return m_modelBounds; }
    // Where the figure stands in its default animation: sampled on a scene of its own the first
    // time it is asked for, then kept. Any thread.
    std::optional<QRectF> restingBounds() const;
    const std::optional<QString>& defaultAnimationName() const { return m_metadata.defaultAnimationName; }
    const std::optional<QString>& defaultSkinName() const { return m_metadata.defaultSkinName; }
    const std::shared_ptr<const NativeSpineAtlasPages>& atlasPages() const { return m_resources->pages(); }
    // What the load's semantics builder made of the animations, in ascending name order (as a
    // scene lists them): built once per load, for the bounds and for whoever shows the figure.
    const NativeSpineSemanticCatalog& semanticCatalog() const { return m_semanticCatalog; }

    // Use load().
    NativeSpineSharedSkeleton(std::shared_ptr<NativeSpineSkeletonResources> resources,
                              sceneLoading::SceneMetadata metadata,
                              NativeSpineSemanticCatalog semanticCatalog);

private:
    static QList<QByteArray> modelBoundsInputs(const sceneLoading::PackSpineFiles& files,
                                               const NativeSpineSharedSkeleton& skeleton,
                                               const QStringList& animationNames);

    std::shared_ptr<NativeSpineSkeletonResources> m_resources;
    sceneLoading::SceneMetadata m_metadata;
    NativeSpineSemanticCatalog m_semanticCatalog;
    QRectF m_modelBounds{0, 0, 1, 1};
    mutable std::mutex m_restingBoundsMutex;
    mutable std::optional<std::optional<QRectF>> m_restingBounds;
};

} // namespace plumora
