#include "PlumoraApp/Chat/DesktopChatModel.h"

#include "PlumoraApp/Chat/CompanionIdentityStore.h"
#include "PlumoraApp/Chat/DesktopChatModelPorts.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

namespace plumora {

DesktopChatModel::DesktopChatModel(Parts parts, QObject* parent)
    : QObject(parent), m_clock(parts.clock), m_defaults(parts.defaults), m_companion(parts.companion),
      m_identity(parts.identity), m_users(parts.users), m_notch(parts.notch), m_beat(parts.beat),
      m_tools(parts.tools), m_capture(parts.capture), m_replyPreviewBubbleID(QUuid::createUuid())
{
    // A stored value of the wrong type counts as absent.
    m_offset = QSizeF(m_defaults.real(QLatin1String(offsetXKey)).value_or(0),
                      m_defaults.real(QLatin1String(offsetYKey)).value_or(0));
    if (const std::optional<double> height = m_defaults.real(QLatin1String(preferredNookHeightKey));
        height && *height > 0)
        m_preferredNookHeight = height;
}

DesktopChatModel::~DesktopChatModel()
{
    m_replyPreviewArchiveTask.cancel();
    m_activeConversationTask.cancel();
}

void DesktopChatModel::setDesktopChatBubbles(std::vector<DesktopChatBubble> bubbles)
{
    (void)published::assignAlways(m_bubbles, std::move(bubbles));
    Q_EMIT desktopChatBubblesChanged();
}

void DesktopChatModel::appendDesktopChatBubble(DesktopChatBubble::Role role, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    std::vector<DesktopChatBubble> bubbles = m_bubbles;
    bubbles.push_back(
        DesktopChatBubble{QUuid::createUuid(), role, trimmed, m_clock.now(), DesktopChatBubble::Kind::plain});
    if (bubbles.size() > maximumBubbles)
        bubbles.erase(bubbles.begin(), bubbles.end() - static_cast<std::ptrdiff_t>(maximumBubbles));
    setDesktopChatBubbles(std::move(bubbles));
}

void DesktopChatModel::setDesktopReplyPreviewMessage(const std::optional<QString>& message)
{
    if (published::assignValue(m_replyPreviewMessage, message))
        Q_EMIT desktopReplyPreviewMessageChanged();
}

void DesktopChatModel::setDesktopReplyPreviewBubbleID(const QUuid& id)
{
    if (published::assignValue(m_replyPreviewBubbleID, id))
        Q_EMIT desktopReplyPreviewBubbleIDChanged();
}

void DesktopChatModel::setDesktopReplyPreviewArchiveTask(TaskHandle task)
{
    m_replyPreviewArchiveTask.cancel();
    m_replyPreviewArchiveTask = std::move(task);
}

void DesktopChatModel::clearDesktopReplyPreview(bool archivingToTranscript)
{
    m_replyPreviewArchiveTask.cancel();
    m_replyPreviewArchiveTask = {};
    QString preview;
    if (m_replyPreviewMessage) {
        preview = m_replyPreviewMessage->trimmed();
        setDesktopReplyPreviewMessage(std::nullopt);
    }
    if (!archivingToTranscript || preview.isEmpty())
        return;
    // The reply may already stand in the transcript as the last companion line.
    if (!m_bubbles.empty() && m_bubbles.back().role == DesktopChatBubble::Role::companion &&
        m_bubbles.back().text.trimmed() == preview)
        return;
    appendDesktopChatBubble(DesktopChatBubble::Role::companion, preview);
}

void DesktopChatModel::setDesktopChatExpanded(bool expanded)
{
    const bool wasExpanded = m_expanded;
    if (published::assignValue(m_expanded, expanded))
        Q_EMIT desktopChatExpandedChanged();
    if (wasExpanded && !m_expanded)
        composerCollapsed();
}

void DesktopChatModel::composerCollapsed()
{
    setDesktopChatComposerVoiceOrigin(false);
    DesktopChatSpeechCapture* capture = &m_capture;
    capture->disableContinuousSpeechListening();
    if (capture->desktopIsListening()) {
        // Not awaited: the capture stops on its own while the composer is already gone.
        startTask(m_clock, this, QStringLiteral("stop speech capture"),
                  [capture](TaskContext) -> QCoro::Task<> { co_await capture->stopCaptureIntoChatField(); });
    }
}

void DesktopChatModel::setDesktopChatDraft(const QString& draft)
{
    if (published::assignValue(m_draft, draft))
        Q_EMIT desktopChatDraftChanged();
}

void DesktopChatModel::setDesktopConversationPending(bool pending)
{
    if (published::assignValue(m_conversationPending, pending))
        Q_EMIT desktopConversationPendingChanged();
}

void DesktopChatModel::setDesktopChatComposerVoiceOrigin(bool voiceOrigin)
{
    if (published::assignValue(m_composerVoiceOrigin, voiceOrigin))
        Q_EMIT desktopChatComposerVoiceOriginChanged();
}

void DesktopChatModel::setDesktopChatAttachments(std::vector<DesktopChatAttachment> attachments)
{
    if (published::assignValue(m_attachments, std::move(attachments)))
        Q_EMIT desktopChatAttachmentsChanged();
}

void DesktopChatModel::setDesktopChatTarget(const DesktopChatTarget& target)
{
    if (published::assignValue(m_target, target))
        Q_EMIT desktopChatTargetChanged();
}

void DesktopChatModel::setDesktopChatOffset(const QSizeF& offset)
{
    if (published::assignValue(m_offset, offset))
        Q_EMIT desktopChatOffsetChanged();
    m_defaults.setReal(QLatin1String(offsetXKey), offset.width());
    m_defaults.setReal(QLatin1String(offsetYKey), offset.height());
}

void DesktopChatModel::setDesktopChatPreferredNookHeight(double height)
{
    if (!(height > 0))
        return;
    if (published::assignValue(m_preferredNookHeight, std::optional<double>(height)))
        Q_EMIT desktopChatPreferredNookHeightChanged();
    m_defaults.setReal(QLatin1String(preferredNookHeightKey), height);
}

void DesktopChatModel::clearDesktopChatPreferredNookHeight()
{
    if (published::assignValue(m_preferredNookHeight, std::nullopt))
        Q_EMIT desktopChatPreferredNookHeightChanged();
    m_defaults.remove(QLatin1String(preferredNookHeightKey));
}

void DesktopChatModel::requestDesktopChatFocus()
{
    ++m_desktopChatFocusToken;
    Q_EMIT desktopChatFocusTokenChanged();
}

void DesktopChatModel::requestMenuChatFocus()
{
    ++m_menuChatFocusToken;
    Q_EMIT menuChatFocusTokenChanged();
}

void DesktopChatModel::setActiveConversation(TaskHandle task, std::optional<QUuid> requestID)
{
    m_activeConversationTask = std::move(task);
    m_activeConversationRequestID = std::move(requestID);
}

void DesktopChatModel::invalidateActiveConversation()
{
    m_activeConversationTask.cancel();
    m_activeConversationTask = {};
    m_activeConversationRequestID.reset();
    setDesktopConversationPending(false);
    setDesktopChatComposerVoiceOrigin(false);
    m_tools.clearDesktopChatToolActivity();
    m_beat.endChatConversationBeat();
}

void DesktopChatModel::beginNewConversationState()
{
    m_conversationStateGeneration.advance();
    invalidateActiveConversation();
}

void DesktopChatModel::queueNotchPhraseIfAvailable(const std::optional<QString>& phrase)
{
    if (!phrase || m_notch.notchPhraseWithheld())
        return;
    QString trimmed = phrase->trimmed();
    if (trimmed.isEmpty())
        return;
    const std::uint64_t generation = m_notchSpeechGeneration.advance();
    const CompanionPack* pack = m_companion.selectedPack();
    std::optional<QString> packID = pack ? std::optional<QString>(pack->id()) : std::nullopt;
    DesktopChatNotchSpeaker* notch = &m_notch;
    // The phrase is spoken from the next turn on, so a request made in the same turn replaces
    // it through the generation.
    startTask(m_clock, this, QStringLiteral("notch phrase"),
              [notch, trimmed, generation, packID](TaskContext context) -> QCoro::Task<> {
                  co_await context.sleep(Duration::zero());
                  co_await notch->speakNotchPhraseIfAvailable(trimmed, generation, packID, false);
              });
}

QString DesktopChatModel::companionName() const
{
    const CompanionPack* pack = m_companion.selectedPack();
    if (!pack)
        return QLatin1String(sampleCompanionName);
    const std::optional<QString> userKey = m_users ? m_users->stateUserKey() : std::nullopt;
    if (userKey && m_identity) {
        const auto& names = m_identity->customCompanionNamesByUserKey();
        if (const auto user = names.find(*userKey); user != names.end()) {
            if (const auto name = user->second.find(pack->id());
                name != user->second.end() && !name->second.isEmpty())
                return name->second;
        }
    }
    return pack->displayName();
}

} // namespace plumora
