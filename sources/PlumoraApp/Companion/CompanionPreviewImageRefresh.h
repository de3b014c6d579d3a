#pragma once

#include "PlumoraApp/Rendering/Preview/CompanionPreviewStore.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QObject>

#include <memory>
#include <optional>

namespace plumora {

class Clock;
class CompanionSceneModel;
class NativeSpineSharedSkeleton;

// Keeps the scene model's preview picture on the selected companion: the still picture the pack
// ships at once, then a frame rendered from its scene once the preview store has one. While the
// companion's scene loads the render waits for it, then poses the skeleton the live figures
// share instead of loading the pack a second time (a failed load renders from the pack). A newer
// refresh, or another selected pack, drops a late render. Main thread.
class CompanionPreviewImageRefresh : public QObject
{
    Q_OBJECT
public:
    // `scene` and `clock` outlive the part; `store` renders the frames (null: the live scenes'
    // renderer with the semantic catalog they load with).
    struct Parts
    {
        CompanionSceneModel& scene;
        Clock& clock;
        std::unique_ptr<CompanionPreviewStore> store = nullptr;
    };

    explicit CompanionPreviewImageRefresh(Parts parts, QObject* parent = nullptr);
    ~CompanionPreviewImageRefresh() override;

    void refreshCompanionPreviewImage(const CompanionPack* pack);

private:
    void startRender(const CompanionPack& pack);
    QCoro::Task<> renderPreview(TaskContext context, CompanionPack pack,
                                std::shared_ptr<const NativeSpineSharedSkeleton> borrowed);

    CompanionSceneModel& m_scene;
    // Before the task: the task is cancelled first, then the store finishes what it was given.
    std::unique_ptr<CompanionPreviewStore> m_store;
    SerialTask m_task;
    // The pack whose render waits for its scene load to end.
    std::optional<CompanionPack> m_waitingForScene;
};

} // namespace plumora
