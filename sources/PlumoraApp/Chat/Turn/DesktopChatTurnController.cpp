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
    : QObject(parent), m_parts(parts), m_ports(parts.ports)
{
    // A reply ended from outside (a companion switch, a sign-out) cancels its task; the stream
    // it waits on is ended with it, so the task winds down at once.
    connect(&m_parts.chat, &DesktopChatModel::desktopConversationPendingChanged, this,
            &DesktopChatTurnController::cancelActiveReplyStreamIfAbandoned);
}

DesktopChatTurnController::~DesktopChatTurnController()
{
    m_thinkingDelayTask.cancel();
}

void DesktopChatTurnController::setDesktopChatToolActivity(const std::optional<QString>& activity)
{
    if (published::assignValue(m_toolActivity, activity))
        Q_EMIT desktopChatToolActivityChanged();
}

void DesktopChatTurnController::setConversationHistory(std::vector<CompanionChatTurn> history)
{
    if (published::assignValue(m_conversationHistory, std::move(history)))
        Q_EMIT conversationHistoryChanged();
}

void DesktopChatTurnController::setThinkingAnimationStartedAt(const std::optional<QDateTime>& at)
{
    if (published::assignValue(m_thinkingAnimationStartedAt, at))
        Q_EMIT thinkingAnimationStartedAtChanged();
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

void DesktopChatTurnController::setReplyPreviewMessage(const std::optional<QString>& message)
{
    m_parts.chat.setDesktopReplyPreviewMessage(message);
    ++m_replyPreviewGeneration;
}

void DesktopChatTurnController::record(PlumoraDiagnosticsLogLevel level, const QString& message,
                                       DiagnosticsMetadata metadata)
{
    // The journal hands warnings and errors on to error reporting itself.
    if (m_parts.diagnostics)
        m_parts.diagnostics->record(level, QLatin1String(diagnosticsCategory), message, std::move(metadata));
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

std::optional<QString> DesktopChatTurnController::sanitizedChatDisplayText(const QString& text) const
{
    const QString cleaned = chatDisplayText(text);
    if (cleaned.isEmpty())
        return std::nullopt;
    return cleaned;
}

QString DesktopChatTurnController::chatDisplayText(const QString& text)
{
    // Without the companion's word ceiling: that keeps what is spoken short, but the words cut
    // off there would be lost to the reader, the history and the model's next turn.
    return CompanionDisplayTagStripper::strippingDisplayTags(
        CompanionResponseGuard::sanitize(text, std::nullopt).text);
}

// The reply preview.

void DesktopChatTurnController::showDesktopReplyPreview(const QString& text,
                                                        std::optional<Duration> archiveDelay)
{
    if (text.trimmed().isEmpty())
        return;
    const std::optional<QString>& shown = m_parts.chat.desktopReplyPreviewMessage();
    if (shown && *shown != text) {
        // The earlier reply stays readable in the transcript.
        m_parts.chat.clearDesktopReplyPreview(true);
        m_parts.chat.setDesktopReplyPreviewBubbleID(QUuid::createUuid());
    } else {
        m_parts.chat.setDesktopReplyPreviewArchiveTask({});
    }
    setReplyPreviewMessage(text);
    if (archiveDelay)
        scheduleDesktopReplyPreviewArchive(*archiveDelay, true);
}

void DesktopChatTurnController::scheduleDesktopReplyPreviewArchive(Duration after, bool archivingToTranscript)
{
    const std::uint64_t generation = m_replyPreviewGeneration;
    const std::optional<QString> text = m_parts.chat.desktopReplyPreviewMessage();
    QPointer<DesktopChatTurnController> self(this);
    m_parts.chat.setDesktopReplyPreviewArchiveTask(startTask(
        m_parts.clock, this, QStringLiteral("reply preview archive"),
        [self, generation, text, after, archivingToTranscript](TaskContext context) -> QCoro::Task<> {
            co_await context.sleep(after);
            if (!self || self->m_replyPreviewGeneration != generation ||
                self->m_parts.chat.desktopReplyPreviewMessage() != text)
                co_return;
            DesktopChatModel& chat = self->m_parts.chat;
            // Clearing cancels the archive task, which is this one: nothing may follow.
            chat.setDesktopReplyPreviewArchiveTask({});
            chat.clearDesktopReplyPreview(archivingToTranscript);
            ++self->m_replyPreviewGeneration;
        }));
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
