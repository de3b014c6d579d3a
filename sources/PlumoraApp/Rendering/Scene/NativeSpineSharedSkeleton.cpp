#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineBounds.h"
#include "PlumoraSkeletalRuntime/Access/NativeSpineRuntimeGate.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"

namespace plumora {

namespace {

constexpr int kSharedModelBoundsSamples = 6;
constexpr double kSharedModelBoundsGrowth = 2;

} // namespace

NativeSpineSharedSkeleton::NativeSpineSharedSkeleton(std::shared_ptr<NativeSpineSkeletonResources> resources,
                                                     sceneLoading::SceneMetadata metadata)
    : m_resources(std::move(resources)), m_metadata(std::move(metadata))
{
}

std::shared_ptr<NativeSpineSharedSkeleton>
NativeSpineSharedSkeleton::load(const CompanionPack& pack, const NativeSpineSemanticCatalogBuilder& semantics,
                                const DecodedImageCache* images)
{
    const std::optional<sceneLoading::PackSpineFiles> files = sceneLoading::readPackSpineFiles(pack);
    if (!files)
        return nullptr;
    return skeletal::NativeSpineRuntimeGate::withLock([&] {
        auto resources = sceneLoading::loadResourcesUnlocked(pack, *files, images);
        sceneLoading::SceneMetadata metadata =
            sceneLoading::sceneMetadataUnlocked(pack, resources->skeletonData());
        const NativeSpineSemanticCatalog catalog =
            semantics ? semantics(pack, metadata.runtimeAnimationNames) : NativeSpineSemanticCatalog{};
        auto shared = std::make_shared<NativeSpineSharedSkeleton>(std::move(resources), std::move(metadata));

        // The bounds are sampled once, on a scene of its own that is dropped afterwards.
        if (auto sampler = shared->makeScene(shared->m_metadata.defaultSkinName.value_or(QString()), {}, {},
                                             shared->m_metadata.defaultAnimationName)) {
            NativeSpineBounds bounds;
            for (const QString& name : sceneLoading::modelBoundsAnimationNames(pack, catalog)) {
                if (const std::optional<QRectF> sampled =
                        sampler->sampledBounds(name, kSharedModelBoundsSamples))
                    bounds.add(*sampled);
            }
            if (const std::optional<QRectF> union_ = bounds.rect())
                shared->m_modelBounds = union_->adjusted(-kSharedModelBoundsGrowth, -kSharedModelBoundsGrowth,
                                                         kSharedModelBoundsGrowth, kSharedModelBoundsGrowth);
        }
        return shared;
    });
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
