#include "PlumoraApp/Rendering/View/NativeSpineCompanionStage.h"

namespace plumora {

NativeSpineCompanionStage::NativeSpineCompanionStage(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_eventAudio(parts.eventAudio)
{
}

NativeSpineCompanionStage::~NativeSpineCompanionStage() = default;

void NativeSpineCompanionStage::show(std::shared_ptr<NativeSpineScene> scene, CompanionPack pack,
                                     const QString& animationName)
{
    if (m_sceneReference)
        m_sceneReference->deleteLater();
    m_sceneReference = scene ? new NativeSpineSceneReference(std::move(scene), this) : nullptr;
    m_pack = std::move(pack);
    m_animationName = animationName;
    emit sceneChanged();
}

std::shared_ptr<NativeSpineScene> NativeSpineCompanionStage::companionScene() const
{
    return m_sceneReference ? m_sceneReference->scene() : nullptr;
}

} // namespace plumora
