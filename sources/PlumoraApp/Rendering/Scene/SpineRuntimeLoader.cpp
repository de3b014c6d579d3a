#include "PlumoraApp/Rendering/Scene/SpineRuntimeLoader.h"

#include "PlumoraApp/Rendering/Scene/NativeSpineSharedSkeleton.h"

#include <QHash>

#include <exception>
#include <mutex>

namespace plumora {

namespace {

const QString kSceneLoaderCategory = QStringLiteral("pack");

bool loadCancelled(const SpineRuntimeLoader::Cancellation& cancellation)
{
    return cancellation && cancellation->load();
}

// A figure in the pack's default skin and default animation.
std::shared_ptr<NativeSpineScene> makeFigure(const NativeSpineSharedSkeleton& skeleton)
{
    return skeleton.makeScene(skeleton.defaultSkinName().value_or(QString()), {}, {}, std::nullopt);
}

} // namespace

// States between their load and their taking. The mutex guards one map operation at a time; the
// scenes of a removed state are released after it is let go.
class SpineRuntimeLoader::LoadedStateRegistry : public std::enable_shared_from_this<LoadedStateRegistry>
{
public:
    std::shared_ptr<LoadedSpineSceneHandle> store(LoadedSpineSceneState state)
    {
        const QUuid id = QUuid::createUuid();
        {
            std::lock_guard guard(m_lock);
            m_storage.insert(id, std::move(state));
        }
        std::weak_ptr<LoadedStateRegistry> registry = weak_from_this();
        return std::make_shared<LoadedSpineSceneHandle>(id, [registry](const QUuid& stored) {
            if (auto alive = registry.lock())
                alive->take(stored);
        });
    }

    LoadedSpineSceneState take(const QUuid& id)
    {
        std::lock_guard guard(m_lock);
        return m_storage.take(id);
    }

private:
    std::mutex m_lock;
    QHash<QUuid, LoadedSpineSceneState> m_storage;
};

LoadedSpineSceneHandle::LoadedSpineSceneHandle(QUuid id, std::function<void(const QUuid&)> releaseState)
    : m_id(id), m_releaseState(std::move(releaseState))
{
}

LoadedSpineSceneHandle::~LoadedSpineSceneHandle()
{
    if (m_releaseState)
        m_releaseState(m_id);
}

SpineRuntimeLoader::SpineRuntimeLoader(NativeSpineSemanticCatalogBuilder semantics,
                                       SpineRuntimeLoaderDiagnostics* diagnostics,
                                       const DecodedImageCache* images, const ModelBoundsCache* boundsCache)
    : m_registry(std::make_shared<LoadedStateRegistry>()), m_semantics(std::move(semantics)),
      m_diagnostics(diagnostics), m_images(images), m_boundsCache(boundsCache)
{
}

SpineRuntimeLoader::~SpineRuntimeLoader()
{
    m_worker.drain();
}

QCoro::Task<std::shared_ptr<LoadedSpineSceneHandle>>
SpineRuntimeLoader::loadSceneState(std::optional<CompanionPack> pack, Cancellation cancellation)
{
    // Not a coroutine itself: GCC 12 destroys a lambda temporary twice inside co_await.
    return m_worker.run(
        [this, pack = std::move(pack), cancellation]() -> std::shared_ptr<LoadedSpineSceneHandle> {
            if (!pack)
                return nullptr;
            return loadOnWorker(*pack, cancellation);
        });
}

std::shared_ptr<LoadedSpineSceneHandle> SpineRuntimeLoader::loadOnWorker(const CompanionPack& pack,
                                                                         const Cancellation& cancellation)
{
    if (loadCancelled(cancellation))
        return nullptr;
    // One read of the pack serves both figures: the notch scene shares the desktop scene's
    // atlas, decoded pages (and so their textures), skeleton data and model bounds, and costs
    // only its own pose.
    std::shared_ptr<NativeSpineSharedSkeleton> skeleton;
    std::shared_ptr<NativeSpineScene> scene;
    try {
        skeleton = NativeSpineSharedSkeleton::load(pack, m_semantics, m_images, m_boundsCache);
        if (skeleton)
            scene = makeFigure(*skeleton);
    } catch (const std::exception&) {
        scene = nullptr;
    }
    if (!scene) {
        report(PlumoraDiagnosticsLogLevel::error, QStringLiteral("spine_scene_load_failed"));
        return nullptr;
    }

    if (loadCancelled(cancellation))
        return nullptr;
    std::shared_ptr<NativeSpineScene> notchScene;
    try {
        notchScene = makeFigure(*skeleton);
    } catch (const std::exception&) {
        notchScene = nullptr;
    }
    if (!notchScene)
        report(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("spine_notch_scene_load_failed"));

    LoadedSpineSceneState state;
    // Built by the skeleton's load over the scene's animation names.
    state.semanticCatalog = skeleton->semanticCatalog();
    state.scene = std::move(scene);
    state.notchScene = std::move(notchScene);
    return m_registry->store(std::move(state));
}

LoadedSpineSceneState
SpineRuntimeLoader::takeSceneState(const std::shared_ptr<LoadedSpineSceneHandle>& handle)
{
    if (!handle)
        return {};
    return m_registry->take(handle->m_id);
}

void SpineRuntimeLoader::report(PlumoraDiagnosticsLogLevel level, const QString& message)
{
    if (m_diagnostics)
        m_diagnostics->record(level, kSceneLoaderCategory, message, std::nullopt);
}

} // namespace plumora
