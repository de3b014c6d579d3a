#include "PlumoraApp/Desktop/Chat/DesktopChatTurnContext.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatReplyTurn.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Speech/SpeechCaptureControl.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora {

DesktopChatTurnContext::DesktopChatTurnContext(Parts parts) : m_parts(parts) {}

std::optional<QString> DesktopChatTurnContext::stateUserKey() const
{
    return m_parts.userState.stateUserKey();
}

std::optional<QString> DesktopChatTurnContext::selectedPackID() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack ? std::optional<QString>(pack->id()) : std::nullopt;
}

bool DesktopChatTurnContext::chatAttachmentsEnabled() const
{
    return m_parts.settings.featureFlags().chatAttachments == PlumoraFeatureAvailability::enabled;
}

bool DesktopChatTurnContext::memoryEnabled() const
{
    return m_parts.settings.featureFlags().memory == PlumoraFeatureAvailability::enabled;
}

bool DesktopChatTurnContext::turnIsCurrent(const DesktopChatReplyTurn& turn) const
{
    return m_parts.chat.activeConversationRequestID() == std::optional<QUuid>(turn.requestID) &&
           m_parts.chat.conversationStateGeneration() == turn.requestGeneration &&
           selectedPackID() == turn.requestPackID;
}

void DesktopChatTurnContext::setStatusMessage(const QString& message)
{
    m_parts.status.setStatusMessage(message);
}

void DesktopChatTurnContext::setPresenceMessage(const std::optional<QString>& message)
{
    m_parts.stage.setDesktopPresenceMessage(message);
}

void DesktopChatTurnContext::holdInteractionFor(double seconds)
{
    m_parts.stage.setDesktopInteractionHoldUntil(m_parts.clock.now().addMSecs(qint64(seconds * 1000)));
}

void DesktopChatTurnContext::record(PlumoraDiagnosticsLogLevel level, const QString& message,
                                    DiagnosticsMetadata metadata)
{
    // The journal hands warnings and errors on to error reporting itself.
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(level, QLatin1String(diagnosticsCategory), message, std::move(metadata));
}

QCoro::Task<> DesktopChatTurnContext::restartListeningIfStillOn(bool speechEnabled,
                                                                SpeechCaptureFocusSurface surface)
{
    if (speechEnabled && m_parts.capture.desktopContinuousListening())
        co_await startListening(surface);
}

QCoro::Task<> DesktopChatTurnContext::startListening(SpeechCaptureFocusSurface surface)
{
    co_await m_parts.listening.startSpeechListening(surface);
}

} // namespace plumora
