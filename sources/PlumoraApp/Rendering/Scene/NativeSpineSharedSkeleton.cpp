#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"

#include "PlumoraApp/Rendering/Scene/ModelBoundsCache.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineBounds.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"

#include <algorithm>

namespace plumora {

namespace {

constexpr int kSharedModelBoundsSamples = 6;
constexpr double kSharedModelBoundsGrowth = 2;
// Raised whenever the way the bounds are sampled changes, so entries of the old way are not used.
constexpr char kModelBoundsSampling[] = "sampling 1";

} // namespace

// Everything the sampled bounds follow from: the skeleton and atlas texts, the number of page
// images the passes are collected over, the skin and animation of the sampling scene, the
// animations sampled, and how they are sampled.
QList<QByteArray> NativeSpineSharedSkeleton::modelBoundsInputs(const sceneLoading::PackSpineFiles& files,
                                                               const NativeSpineSharedSkeleton& skeleton,
                                                               const QStringList& animationNames)
{
    const auto optionalText = [](const std::optional<QString>& text) {
        return text ? QByteArray(1, '+') + text->toUtf8() : QByteArray(1, '-');
    };
    return {QByteArray(kModelBoundsSampling) + ' ' + QByteArray::number(kSharedModelBoundsSamples) + ' ' +
                QByteArray::number(kSharedModelBoundsGrowth),
            files.skeletonText,
            files.atlasText,
            QByteArray::number(skeleton.m_resources->pages()->images.size()),
            optionalText(skeleton.m_metadata.defaultSkinName),
            optionalText(skeleton.m_metadata.defaultAnimationName),
            animationNames.join(QChar(0)).toUtf8()};
}

NativeSpineSharedSkeleton::NativeSpineSharedSkeleton(std::shared_ptr<NativeSpineSkeletonResources> resources,
                                                     sceneLoading::SceneMetadata metadata,
                                                     NativeSpineSemanticCatalog semanticCatalog)
    : m_resources(std::move(resources)), m_metadata(std::move(metadata)),
      m_semanticCatalog(std::move(semanticCatalog))
{
}

std::shared_ptr<NativeSpineSharedSkeleton>
NativeSpineSharedSkeleton::load(const CompanionPack& pack, const NativeSpineSemanticCatalogBuilder& semantics,
                                const DecodedImageCache* images, const ModelBoundsCache* boundsCache)
{
    const std::optional<sceneLoading::PackSpineFiles> files = sceneLoading::readPackSpineFiles(pack);
    if (!files)
        return nullptr;
    return skeletal::NativeSpineRuntimeGate::withLock([&] {
        auto resources = sceneLoading::loadResourcesUnlocked(pack, *files, images);
        sceneLoading::SceneMetadata metadata =
            sceneLoading::sceneMetadataUnlocked(pack, resources->skeletonData());
        // In the order a scene lists its animations, so the catalog also serves the scenes' owner.
        QStringList sortedNames(metadata.availableAnimationNames.begin(),
                                metadata.availableAnimationNames.end());
        std::sort(sortedNames.begin(), sortedNames.end());
        NativeSpineSemanticCatalog catalog;
        try {
            if (semantics)
                catalog = semantics(pack, sortedNames);
        } catch (const std::exception&) {
            // Building the catalog does not fail; should it, the figure still shows, without one.
        }
        auto shared = std::make_shared<NativeSpineSharedSkeleton>(std::move(resources), std::move(metadata),
                                                                  std::move(catalog));

        // The bounds are sampled once, on a scene of its own that is dropped afterwards, or read
        // back from an earlier launch's sampling of the same inputs.
        const QStringList boundsAnimations =
            sceneLoading::modelBoundsAnimationNames(pack, shared->m_semanticCatalog);
        const ModelBoundsCache::Compute sample = [&]() -> std::optional<QRectF> {
            const auto sampler = shared->makeScene(shared->m_metadata.defaultSkinName.value_or(QString()), {},
                                                   {}, shared->m_metadata.defaultAnimationName);
            if (!sampler)
                return std::nullopt;
            NativeSpineBounds bounds;
            for (const QString& name : boundsAnimations) {
                if (const std::optional<QRectF> sampled =
                        sampler->sampledBounds(name, kSharedModelBoundsSamples))
                    bounds.add(*sampled);
            }
            const std::optional<QRectF> union_ = bounds.rect();
            if (!union_)
                return std::nullopt;
            return union_->adjusted(-kSharedModelBoundsGrowth, -kSharedModelBoundsGrowth,
                                    kSharedModelBoundsGrowth, kSharedModelBoundsGrowth);
        };
        const std::optional<QRectF> modelBounds =
            boundsCache ? boundsCache->bounds(files->atlasPath,
                                              modelBoundsInputs(*files, *shared, boundsAnimations), sample)
                        : sample();
        if (modelBounds)
            shared->m_modelBounds = *modelBounds;
        return shared;
    });
}

std::optional<QRectF> NativeSpineSharedSkeleton::restingBounds() const
{
    std::lock_guard guard(m_restingBoundsMutex);
    if (!m_restingBounds) {
        m_restingBounds = skeletal::NativeSpineRuntimeGate::withLock([&]() -> std::optional<QRectF> {
            const auto sampler = makeScene(m_metadata.defaultSkinName.value_or(QString()), {}, {},
                                           m_metadata.defaultAnimationName);
            return sampler ? sampler->sampledBounds(std::nullopt, kSharedModelBoundsSamples) : std::nullopt;
        });
    }
    return *m_restingBounds;
}

std::shared_ptr<NativeSpineScene>
NativeSpineSharedSkeleton::makeScene(const QString& baseSkinName, const QStringList& accessorySkinReferences,
                                     const QSet<QString>& suppressedSlots,
                                     const std::optional<QString>& defaultAnimationName) const
{
    return skeletal::NativeSpineRuntimeGate::withLock([&]() -> std::shared_ptr<NativeSpineScene> {
        auto drawable = std::make_unique<skeletal::SkeletonDrawable>(m_resources->skeletonData());
        sceneLoading::setMixTableUnlocked(*drawable, m_metadata);

        NativeSpineScene::Setup setup;
        setup.defaultAnimationName =
            defaultAnimationName ? defaultAnimationName : m_metadata.defaultAnimationName;
        setup.availableAnimationNames = m_metadata.availableAnimationNames;
        setup.availableBoneNames = m_metadata.availableBoneNames;
        setup.animationBoneNames = m_metadata.animationBoneNames;
        setup.defaultMixDuration = m_metadata.defaultMixDuration;
        setup.overlayMixDuration = m_metadata.overlayMixDuration;
        setup.zeroMixAnimationNames = m_metadata.zeroMixAnimationNames;
        setup.resources = m_resources;
        setup.drawable = std::move(drawable);
        setup.modelBounds = m_modelBounds;
        if (!baseSkinName.isEmpty())
            setup.defaultSkinName = baseSkinName;
        setup.presentationConfig = m_metadata.presentationConfig;
        setup.ownsSkeletonResources = false;
        setup.skeletonRetainer = shared_from_this();
        setup.accessorySkinReferences = accessorySkinReferences;
        setup.suppressedSlots = suppressedSlots;
        return std::make_shared<NativeSpineScene>(std::move(setup));
    });
}

} // namespace plumora
