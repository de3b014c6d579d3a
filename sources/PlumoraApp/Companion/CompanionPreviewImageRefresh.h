#pragma once

#include "PlumoraApp/Rendering/Preview/CompanionPreviewStore.h"
#include "PlumoraAppSupport/Task.h"

#include <QObject>

#include <memory>

namespace plumora {

class Clock;
class CompanionPack;
class CompanionSceneModel;

// Keeps the scene model's preview picture on the selected companion: the still picture the pack
// ships at once, then a frame rendered from its scene once the preview store has one. A newer
// refresh, or another selected pack, drops a late render. Main thread.
class CompanionPreviewImageRefresh : public QObject
{
    Q_OBJECT
public:
    // `scene` and `clock` outlive the part; `store` renders the frames (null: the live scenes'
    // renderer with the semantic catalog they load with).
    CompanionPreviewImageRefresh(CompanionSceneModel& scene, Clock& clock,
                                 std::unique_ptr<CompanionPreviewStore> store = nullptr,
                                 QObject* parent = nullptr);
    ~CompanionPreviewImageRefresh() override;

    void refreshCompanionPreviewImage(const CompanionPack* pack);

private:
    QCoro::Task<> renderPreview(TaskContext context, CompanionPack pack);

    CompanionSceneModel& m_scene;
    // Before the task: the task is cancelled first, then the store finishes what it was given.
    std::unique_ptr<CompanionPreviewStore> m_store;
    SerialTask m_task;
};

} // namespace plumora
