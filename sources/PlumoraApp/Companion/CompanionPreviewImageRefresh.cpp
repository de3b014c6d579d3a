#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"

namespace plumora {

CompanionPreviewImageRefresh::CompanionPreviewImageRefresh(Parts parts, QObject* parent)
    : QObject(parent), m_scene(parts.scene),
      m_store(parts.store
                  ? std::move(parts.store)
                  : std::make_unique<CompanionPreviewStore>(&SpineCompanionSceneLoading::semanticCatalog)),
      m_task(parts.clock, this, QStringLiteral("companion preview image"))
{
    connect(&m_scene, &CompanionSceneModel::companionSceneLoadPendingChanged, this, [this] {
        if (!m_waitingForScene || m_scene.companionSceneLoadPending())
            return;
        const CompanionPack pack = std::move(*m_waitingForScene);
        m_waitingForScene.reset();
        startRender(pack);
    });
}

CompanionPreviewImageRefresh::~CompanionPreviewImageRefresh()
{
    m_task.cancel();
}

void CompanionPreviewImageRefresh::refreshCompanionPreviewImage(const CompanionPack* pack)
{
    m_task.cancel();
    m_waitingForScene.reset();
    m_scene.setCompanionPreviewImage(CompanionPreviewAssetLoader::loadImage(pack));
    if (!pack)
        return;
    if (m_scene.companionSceneLoadPending()) {
        m_waitingForScene = *pack;
        return;
    }
    startRender(*pack);
}

void CompanionPreviewImageRefresh::startRender(const CompanionPack& pack)
{
    std::shared_ptr<const NativeSpineSharedSkeleton> borrowed;
    const CompanionPack* selected = m_scene.selectedPack();
    if (selected && selected->id() == pack.id() && m_scene.companionScene())
        borrowed = m_scene.companionScene()->sharedSkeleton();
    m_task.start(
        [this, pack, borrowed](TaskContext context) { return renderPreview(context, pack, borrowed); });
}

QCoro::Task<>
CompanionPreviewImageRefresh::renderPreview(TaskContext context, CompanionPack pack,
                                            std::shared_ptr<const NativeSpineSharedSkeleton> borrowed)
{
    // Named first: GCC 12 destroys temporaries made inside a co_await expression twice.
    std::optional<CompanionPack> request(pack);
    const CompanionPreviewStyle style = CompanionPreviewStyle::surfaceFallback();
    CompanionPreviewSnapshot snapshot =
        co_await m_store->image(std::move(request), style, std::move(borrowed));
    if (context.isCancelled())
        co_return;
    const CompanionPack* selected = m_scene.selectedPack();
    if (!selected || selected->id() != pack.id())
        co_return;
    m_scene.setCompanionPreviewImage(snapshot.image.isNull() ? CompanionPreviewAssetLoader::loadImage(&pack)
                                                             : snapshot.image);
}

} // namespace plumora
