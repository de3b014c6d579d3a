#include "PlumoraApp/Chat/Turn/DesktopChatTurnController.h"

#include "PlumoraApp/Chat/ChatProjections.h"
#include "PlumoraApp/Chat/CompanionChatSessionController.h"
#include "PlumoraApp/Chat/CompanionDisplayTagStripper.h"
#include "PlumoraApp/Chat/CompanionResponseGuard.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/Turn/DesktopChatReplyTurn.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <QPointer>

namespace plumora {

ChatTurnHost::~ChatTurnHost() = default;
ChatTurnListening::~ChatTurnListening() = default;
ChatTurnQuestKnock::~ChatTurnQuestKnock() = default;
ChatTurnRealtimeVoice::~ChatTurnRealtimeVoice() = default;
ChatTurnOnboardingSeed::~ChatTurnOnboardingSeed() = default;
ChatTurnIntegrations::~ChatTurnIntegrations() = default;

ChatTurnNoteCard::~ChatTurnNoteCard() = default;

DesktopChatTurnController::DesktopChatTurnController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_ports(parts.ports),
      m_transcript(
          {.chat = parts.chat, .scene = parts.scene, .userState = parts.userState, .session = parts.session},
          this),
      m_replyPreview({.clock = parts.clock, .chat = parts.chat}, this),
      m_replySpeech(
          {.clock = parts.clock, .scene = parts.scene, .preview = m_replyPreview, .host = parts.ports.host},
          this),
      m_thinking({.clock = parts.clock, .chat = parts.chat, .host = parts.ports.host}, this),
      m_motivationalNote({.clock = parts.clock,
                          .settings = parts.settings,
                          .chat = parts.chat,
                          .scene = parts.scene,
                          .speech = m_replySpeech,
                          .host = parts.ports.host,
                          .noteCard = parts.ports.noteCard},
                         this)
{
    // A reply ended from outside (a companion switch, a sign-out) cancels its task; the stream
    // it waits on is ended with it, so the task winds down at once.
    connect(&m_parts.chat, &DesktopChatModel::desktopConversationPendingChanged, this,
            &DesktopChatTurnController::cancelActiveReplyStreamIfAbandoned);
}

DesktopChatTurnController::~DesktopChatTurnController() = default;

void DesktopChatTurnController::setDesktopChatToolActivity(const std::optional<QString>& activity)
{
    if (published::assignValue(m_toolActivity, activity))
        Q_EMIT desktopChatToolActivityChanged();
}

void DesktopChatTurnController::cancelActiveReplyStreamIfAbandoned()
{
    const std::shared_ptr<DesktopChatReplyTurn> reply = m_activeReply.lock();
    if (!reply || !reply->events)
        return;
    if (m_parts.chat.activeConversationRequestID() != std::optional<QUuid>(reply->requestID))
        reply->events->cancel();
}

// Shared steps.

std::optional<QString> DesktopChatTurnController::stateUserKey() const
{
    return m_parts.userState.stateUserKey();
}

std::optional<QString> DesktopChatTurnController::selectedPackID() const
{
    const CompanionPack* pack = m_parts.scene.selectedPack();
    return pack ? std::optional<QString>(pack->id()) : std::nullopt;
}

bool DesktopChatTurnController::chatAttachmentsEnabled() const
{
    return m_parts.settings.featureFlags().chatAttachments == PlumoraFeatureAvailability::enabled;
}

bool DesktopChatTurnController::memoryEnabled() const
{
    return m_parts.settings.featureFlags().memory == PlumoraFeatureAvailability::enabled;
}

void DesktopChatTurnController::setStatusMessage(const QString& message)
{
    m_parts.status.setStatusMessage(message);
}

void DesktopChatTurnController::setPresenceMessage(const std::optional<QString>& message)
{
    m_parts.stage.setDesktopPresenceMessage(message);
}

void DesktopChatTurnController::holdInteractionFor(double seconds)
{
    m_parts.stage.setDesktopInteractionHoldUntil(m_parts.clock.now().addMSecs(qint64(seconds * 1000)));
}

void DesktopChatTurnController::record(PlumoraDiagnosticsLogLevel level, const QString& message,
                                       DiagnosticsMetadata metadata)
{
    // The journal hands warnings and errors on to error reporting itself.
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(level, QLatin1String(diagnosticsCategory), message, std::move(metadata));
}

void DesktopChatTurnController::startDetachedTask(const QString& name, std::function<QCoro::Task<>()> body)
{
    startTask(m_parts.clock, this, name, [body = std::move(body)](TaskContext) { return body(); });
}

QCoro::Task<> DesktopChatTurnController::restartListeningIfStillOn(bool speechEnabled,
                                                                   SpeechCaptureFocusSurface surface)
{
    ChatTurnHost* host = m_ports.host;
    if (speechEnabled && host && host->desktopContinuousListening())
        co_await startListening(surface);
}

QCoro::Task<> DesktopChatTurnController::startListening(SpeechCaptureFocusSurface surface)
{
    if (m_listening)
        co_await m_listening->startSpeechListening(surface);
}

// The companion side of the desktop chat's routing.

QString DesktopChatTurnController::companionName() const
{
    return m_parts.chat.companionName();
}

QList<DesktopChatBubble> DesktopChatTurnController::desktopChatBubbles() const
{
    const auto& bubbles = m_parts.chat.desktopChatBubbles();
    return QList<DesktopChatBubble>(bubbles.begin(), bubbles.end());
}

QString DesktopChatTurnController::desktopChatDraft() const
{
    return m_parts.chat.desktopChatDraft();
}

bool DesktopChatTurnController::desktopConversationPending() const
{
    return m_parts.chat.desktopConversationPending();
}

bool DesktopChatTurnController::realtimeVoiceSessionActive() const
{
    return m_realtimeVoice && m_realtimeVoice->realtimeVoiceSessionActive();
}

bool DesktopChatTurnController::isChatSessionSendEnabled() const
{
    // Without the history's secrets there is no session to block a send: lines are only shown.
    return !m_parts.session || m_parts.session->isSendEnabled();
}

QCoro::Task<> DesktopChatTurnController::submitDesktopChat()
{
    return submitDesktopChat(std::nullopt);
}

} // namespace plumora
