#include "PlumoraApp/Menu/Pages/Developer/DeveloperConversationGesturesCardModel.h"

#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Voice/RealtimeVoiceController.h"
#include "PlumoraAppSupport/TextEnum.h"

namespace plumora {

DeveloperConversationGesturesCardModel::DeveloperConversationGesturesCardModel(const Parts& parts,
                                                                               QObject* parent)
    : QObject(parent), m_parts(parts)
{
    connect(&m_parts.scene, &CompanionSceneModel::selectedPackChanged, this,
            &DeveloperConversationGesturesCardModel::gestureDataAvailableChanged);
}

bool DeveloperConversationGesturesCardModel::gestureDataAvailable() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack && pack->animations() && pack->animations()->conversationOverlays;
}

QString DeveloperConversationGesturesCardModel::note() const
{
    if (!gestureDataAvailable())
        return QStringLiteral(
            "The selected companion has no conversation gesture data. Switch to Zuva or Dizo "
            "to preview.");
    return QStringLiteral("Preview the live conversational gesture beats with no chat request, no credits, "
                          "and no voice. Auto-restores idle after ") +
           QString::number(CompanionConversationBeats::beatPreviewSeconds) +
           QStringLiteral("s. Best on desktop placement.");
}

void DeveloperConversationGesturesCardModel::startPreview(const QString& state)
{
    const std::optional<CompanionConversationState> parsed = fromRawValue<CompanionConversationState>(state);
    if (!parsed || !gestureDataAvailable())
        return;
    m_parts.beats.startConversationBeatPreview(*parsed);
}

void DeveloperConversationGesturesCardModel::stopPreview()
{
    m_parts.beats.stopConversationBeatPreview();
}

void DeveloperConversationGesturesCardModel::startRealtimeSession()
{
    if (m_parts.realtimeVoice)
        m_parts.realtimeVoice->start(m_parts.scene.selectedPackIDText());
}

} // namespace plumora
