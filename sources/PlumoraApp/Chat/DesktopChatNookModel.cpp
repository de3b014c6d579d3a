#include "PlumoraApp/Chat/DesktopChatNookModel.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/DesktopChatRunningTool.h"
#include "PlumoraApp/Chat/DesktopChatShownTarget.h"
#include "PlumoraAppSupport/Published.h"
#include "PlumoraCore/Stage/DesktopRadialMenuLayout.h"

namespace plumora {

namespace {

struct NookChromeSnapshot
{
    DesktopChatNookGeometry::ChromeOpacities opacities;
    bool restingDimmed = false;
    bool voiceDimmed = false;
    bool hover = false;
    bool resting = false;
    bool transcriptHover = false;

    bool operator==(const NookChromeSnapshot&) const = default;
};

} // namespace

DesktopChatNookModel::DesktopChatNookModel(Parts parts, QObject* parent)
    : QObject(parent), m_chat(parts.chat), m_hoverExit(parts.clock),
      m_transcript(std::make_unique<DesktopChatTranscriptModel>(parts.clock, std::move(parts.measurer))),
      m_shownTarget(parts.shownTarget), m_runningTool(parts.runningTool)
{
    const auto reread = [this] {
        refreshMessages();
        publishChrome([] {});
    };
    connect(&parts.shownTarget, &DesktopChatShownTarget::shownTargetChanged, this, reread);
    connect(&parts.runningTool, &DesktopChatRunningTool::activityChanged, this, reread);
    connect(&parts.chat, &DesktopChatModel::desktopChatExpandedChanged, this, [this] {
        Q_EMIT shownChanged();
        if (!m_chat.desktopChatExpanded())
            resetDesktopChatHover();
        publishChrome([] {});
    });
    connect(&parts.chat, &DesktopChatModel::desktopChatOffsetChanged, this, [this] {
        if (!m_committingDrag)
            Q_EMIT combinedDesktopChatOffsetChanged();
    });
    connect(&parts.chat, &DesktopChatModel::desktopChatPreferredNookHeightChanged, this,
            &DesktopChatNookModel::refreshFrame);
    connect(&parts.chat, &DesktopChatModel::desktopChatTargetChanged, this, [this] {
        refreshMessages();
        publishChrome([] {});
    });
    connect(&parts.chat, &DesktopChatModel::desktopChatBubblesChanged, this,
            &DesktopChatNookModel::refreshMessages);
    // The reply streaming in shows as the newest bubble (refreshMessages).
    connect(&parts.chat, &DesktopChatModel::desktopConversationPendingChanged, this,
            &DesktopChatNookModel::refreshMessages);
    connect(&parts.chat, &DesktopChatModel::desktopReplyPreviewMessageChanged, this,
            &DesktopChatNookModel::refreshMessages);
    m_title = title();
    refreshFrame();
    refreshMessages();
    publishChrome([] {});
}

DesktopChatNookModel::~DesktopChatNookModel() = default;

void DesktopChatNookModel::setCameraChromeSuppressed(bool suppressed)
{
    if (published::assignValue(m_cameraChromeSuppressed, suppressed))
        Q_EMIT shownChanged();
}

void DesktopChatNookModel::setVoiceInputActive(bool active)
{
    publishChrome([this, active] { m_voiceInputActive = active; });
}

bool DesktopChatNookModel::shown() const
{
    return m_chat.desktopChatExpanded() && !m_cameraChromeSuppressed;
}

void DesktopChatNookModel::setStageSize(const QSizeF& size)
{
    if (!published::assignValue(m_stageSize, size))
        return;
    Q_EMIT stageSizeChanged();
    refreshFrame();
}

void DesktopChatNookModel::setComposerPosition(const QPointF& position)
{
    if (!published::assignValue(m_composerPosition, position))
        return;
    Q_EMIT composerPositionChanged();
    refreshFrame();
}

DesktopChatNookGeometry::ChromeOpacities DesktopChatNookModel::chromeOpacities() const
{
    return DesktopChatNookGeometry::chromeOpacities(voiceChromeDimmed(), m_chat.desktopChatExpanded(),
                                                    m_restingActive);
}

bool DesktopChatNookModel::restingChromeDimmed() const
{
    return m_chat.desktopChatExpanded() && m_restingActive;
}

bool DesktopChatNookModel::voiceModeActive() const
{
    return m_chat.desktopChatExpanded() &&
           m_chat.desktopChatTarget().kind() == DesktopChatTarget::Kind::companion && m_voiceInputActive;
}

bool DesktopChatNookModel::voiceChromeDimmed() const
{
    return voiceModeActive() && !m_hoverActive;
}

QSizeF DesktopChatNookModel::combinedDesktopChatOffset() const
{
    return m_chat.desktopChatOffset() + m_chatDragTranslation;
}

QVariantList DesktopChatNookModel::targetChoices() const
{
    QVariantList choices;
    for (const auto& [id, title] : m_shownTarget.desktopChatTargetChoices())
        choices.append(QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("title"), title}});
    return choices;
}

void DesktopChatNookModel::chooseTarget(const QString& targetID)
{
    m_shownTarget.chooseDesktopChatTarget(targetID);
}

QString DesktopChatNookModel::title() const
{
    return m_shownTarget.desktopChatCurrentTitle();
}

void DesktopChatNookModel::chatDragChanged(double dx, double dy)
{
    setChatDragTranslation(QSizeF(dx, dy));
}

void DesktopChatNookModel::commitDesktopChatDrag(double dx, double dy)
{
    // The stored offset is not clamped: the stage keeps the composer on screen when it places it.
    // The live translation becomes part of the stored offset in one step, so the composer never
    // shows the drag counted twice or not at all.
    const QSizeF before = combinedDesktopChatOffset();
    m_committingDrag = true;
    m_chatDragTranslation = QSizeF(0, 0);
    m_chat.setDesktopChatOffset(m_chat.desktopChatOffset() + QSizeF(dx, dy));
    m_committingDrag = false;
    if (combinedDesktopChatOffset() != before)
        Q_EMIT combinedDesktopChatOffsetChanged();
}

void DesktopChatNookModel::resetDesktopChatOffset()
{
    commitDesktopChatDrag(-m_chat.desktopChatOffset().width(), -m_chat.desktopChatOffset().height());
}

void DesktopChatNookModel::heightDragChanged(double dy)
{
    setHeightDragTranslation(dy);
}

void DesktopChatNookModel::heightDragEnded(double dy)
{
    const double transcriptLayoutHeight =
        DesktopChatTranscriptLayout::layout(m_composerPosition, m_stageSize,
                                            DesktopChatTranscriptLayout::transcriptWidth)
            .height;
    const double height = DesktopChatNookGeometry::nookHeight(transcriptLayoutHeight,
                                                              m_chat.desktopChatPreferredNookHeight(), dy);
    m_heightDragTranslation = 0;
    m_chat.setDesktopChatPreferredNookHeight(height);
    refreshFrame();
}

void DesktopChatNookModel::resetNookHeight()
{
    m_heightDragTranslation = 0;
    m_chat.clearDesktopChatPreferredNookHeight();
    refreshFrame();
}

void DesktopChatNookModel::updateDesktopChatHover(bool hovering)
{
    m_hoverExit.stop();
    if (hovering) {
        publishChrome([this] {
            m_hoverActive = true;
            m_restingActive = false;
        });
        return;
    }
    publishChrome([this] { m_hoverActive = false; });
    m_hoverExit.start(std::chrono::seconds(5), [this] { publishChrome([this] { m_restingActive = true; }); });
}

void DesktopChatNookModel::updateDesktopChatTranscriptHover(bool hovering)
{
    publishChrome([this, hovering] { m_transcriptHoverActive = hovering; });
}

void DesktopChatNookModel::resetDesktopChatHover()
{
    m_hoverExit.stop();
    publishChrome([this] {
        m_hoverActive = false;
        m_restingActive = false;
        m_transcriptHoverActive = false;
    });
}

void DesktopChatNookModel::stageDisappeared()
{
    resetDesktopChatHover();
    setChatDragTranslation(QSizeF(0, 0));
    setHeightDragTranslation(0);
    m_transcript->scroll()->viewDisappeared();
}

void DesktopChatNookModel::close()
{
    m_chat.setDesktopChatExpanded(false);
}

void DesktopChatNookModel::refreshFrame()
{
    const double transcriptLayoutHeight =
        DesktopChatTranscriptLayout::layout(m_composerPosition, m_stageSize,
                                            DesktopChatTranscriptLayout::transcriptWidth)
            .height;
    const DesktopChatNookGeometry::Frame next =
        DesktopChatNookGeometry::frame(m_composerPosition, transcriptLayoutHeight,
                                       m_chat.desktopChatPreferredNookHeight(), m_heightDragTranslation);
    if (published::assignValue(m_frame, next))
        Q_EMIT frameChanged();
    refreshTranscriptInputs();
}

void DesktopChatNookModel::refreshTranscriptInputs()
{
    const DesktopChatTarget& target = m_chat.desktopChatTarget();
    const std::optional<QString>& tool = m_runningTool.activity();
    const std::optional<QString>& preview = m_chat.desktopReplyPreviewMessage();
    DesktopChatTranscriptModel& transcript = *m_transcript;
    transcript.setLayoutWidth(DesktopChatNookGeometry::nookWidth);
    transcript.setLayoutHeight(m_frame.transcriptHeight);
    transcript.setShowsTimestamps(target.kind() == DesktopChatTarget::Kind::friendChat);
    transcript.setShowsScrollAffordance(m_transcriptHoverActive);
    transcript.setResting(m_chat.desktopChatExpanded() && m_restingActive);
    transcript.setShowsActivityIndicator(target.kind() == DesktopChatTarget::Kind::companion &&
                                         m_chat.desktopConversationPending() &&
                                         (tool.has_value() || !preview || preview->isEmpty()));
    transcript.setActivityIndicatorLabel(tool.value_or(QString()));
}

void DesktopChatNookModel::refreshMessages()
{
    const bool companionTarget = m_chat.desktopChatTarget().kind() == DesktopChatTarget::Kind::companion;
    QList<DesktopChatBubble> messages = m_shownTarget.desktopChatVisibleBubbles();
    // Said before the streaming tail joins: a reply is said once, when it is finished.
    const QString arrived = m_arrivals.arrivalsIn(m_chat.desktopChatTarget(), messages);
    if (companionTarget) {
        if (std::optional<DesktopChatBubble> streaming = streamingReplyBubble())
            messages.append(*streaming);
    }
    m_transcript->setMessages(messages);
    if (published::assignValue(m_title, title()))
        Q_EMIT titleChanged();
    refreshTranscriptInputs();
    if (!arrived.isEmpty()) {
        m_arrivalAnnouncement = arrived;
        Q_EMIT arrivalAnnounced();
    }
}

std::optional<DesktopChatBubble> DesktopChatNookModel::streamingReplyBubble() const
{
    // The reply's unfinished tail while it streams; its finished beats are bubbles of their own,
    // and once the reply ends its tail is too.
    if (!m_chat.desktopConversationPending())
        return std::nullopt;
    const QString text = m_chat.replyPreviewText().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return DesktopChatBubble{
        .id = m_chat.desktopReplyPreviewBubbleID(), .role = DesktopChatBubble::Role::companion, .text = text};
}

void DesktopChatNookModel::publishChrome(const std::function<void()>& change)
{
    const auto snapshot = [this] {
        return NookChromeSnapshot{chromeOpacities(), restingChromeDimmed(), voiceChromeDimmed(),
                                  m_hoverActive,     m_restingActive,       m_transcriptHoverActive};
    };
    const NookChromeSnapshot before = snapshot();
    change();
    if (!(snapshot() == before))
        Q_EMIT chromeChanged();
    refreshTranscriptInputs();
}

void DesktopChatNookModel::setChatDragTranslation(const QSizeF& translation)
{
    if (published::assignValue(m_chatDragTranslation, translation))
        Q_EMIT combinedDesktopChatOffsetChanged();
}

void DesktopChatNookModel::setHeightDragTranslation(double translation)
{
    if (published::assignValue(m_heightDragTranslation, translation))
        refreshFrame();
}

} // namespace plumora
