#include "PlumoraApp/Companion/CompanionPreviewImageRefresh.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionSceneLoading.h"
#include "PlumoraApp/Rendering/Preview/CompanionPreviewAssetLoader.h"

namespace plumora {

CompanionPreviewImageRefresh::CompanionPreviewImageRefresh(CompanionSceneModel& scene, Clock& clock,
                                                           std::unique_ptr<CompanionPreviewStore> store,
                                                           QObject* parent)
    : QObject(parent), m_scene(scene),
      m_store(store ? std::move(store)
                    : std::make_unique<CompanionPreviewStore>(&SpineCompanionSceneLoading::semanticCatalog)),
      m_task(clock, this, QStringLiteral("companion preview image"))
{
}

CompanionPreviewImageRefresh::~CompanionPreviewImageRefresh()
{
    m_task.cancel();
}

void CompanionPreviewImageRefresh::refreshCompanionPreviewImage(const CompanionPack* pack)
{
    m_task.cancel();
    m_scene.setCompanionPreviewImage(CompanionPreviewAssetLoader::loadImage(pack));
    if (!pack)
        return;
    m_task.start([this, pack = *pack](TaskContext context) { return renderPreview(context, pack); });
}

QCoro::Task<> CompanionPreviewImageRefresh::renderPreview(TaskContext context, CompanionPack pack)
{
    // Named first: GCC 12 destroys temporaries made inside a co_await expression twice.
    std::optional<CompanionPack> request(pack);
    const CompanionPreviewStyle style = CompanionPreviewStyle::surfaceFallback();
    CompanionPreviewSnapshot snapshot = co_await m_store->image(std::move(request), style);
    if (context.isCancelled())
        co_return;
    const CompanionPack* selected = m_scene.selectedPack();
    if (!selected || selected->id() != pack.id())
        co_return;
    m_scene.setCompanionPreviewImage(snapshot.image.isNull() ? CompanionPreviewAssetLoader::loadImage(&pack)
                                                             : snapshot.image);
}

} // namespace plumora
