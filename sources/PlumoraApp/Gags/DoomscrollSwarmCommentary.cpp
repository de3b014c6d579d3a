#include "PlumoraApp/Gags/DoomscrollSwarmCommentary.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

#include <QLoggingCategory>

namespace plumora {

namespace {

// What held or took the figure's bubble; the journeys turn it on.
Q_LOGGING_CATEGORY(lcSwarmBubble, "com.plumora.app.desktop.bubble", QtWarningMsg)

} // namespace

DoomscrollSwarmCommentary::DoomscrollSwarmCommentary(Clock& clock, DesktopStageModel& stage, QObject* parent)
    : QObject(parent), m_clock(clock), m_stage(stage), m_lookAgain(clock)
{
    connect(&m_stage, &DesktopStageModel::desktopPresenceMessageChanged, this,
            &DoomscrollSwarmCommentary::bubbleChanged);
}

DoomscrollSwarmCommentary::~DoomscrollSwarmCommentary() = default;

void DoomscrollSwarmCommentary::offer(const QString& line, const QDateTime& waitUntil,
                                      const QDateTime& keepUntil)
{
    withdraw();
    m_waitUntil = waitUntil;
    m_keepUntil = keepUntil;
    if (!m_stage.desktopPresenceMessage()) {
        show(line);
        return;
    }
    qCDebug(lcSwarmBubble) << "the swarm's commentary waits for the bubble, which shows another line";
    m_waiting = line;
}

void DoomscrollSwarmCommentary::withdraw()
{
    m_lookAgain.stop();
    if (m_waiting)
        qCDebug(lcSwarmBubble) << "the swarm's commentary goes unsaid: the bubble stayed taken";
    m_waiting.reset();
    if (m_shown && m_stage.desktopPresenceMessage() == m_shown)
        m_stage.setDesktopPresenceMessage(std::nullopt);
    m_shown.reset();
    if (m_heldUntil && m_stage.desktopInteractionHoldUntil() == m_heldUntil)
        m_stage.setDesktopInteractionHoldUntil(m_holdBefore);
    m_heldUntil.reset();
    m_holdBefore.reset();
}

void DoomscrollSwarmCommentary::bubbleChanged()
{
    if (m_waiting && !m_stage.desktopPresenceMessage())
        m_lookAgain.start(Duration::zero(), [this] { showIfTheBubbleIsFree(); });
}

void DoomscrollSwarmCommentary::showIfTheBubbleIsFree()
{
    if (!m_waiting || m_stage.desktopPresenceMessage())
        return;
    if (m_clock.now() >= m_waitUntil) {
        withdraw();
        return;
    }
    const QString line = *m_waiting;
    m_waiting.reset();
    qCDebug(lcSwarmBubble) << "the swarm's commentary takes the bubble the other line left";
    show(line);
}

void DoomscrollSwarmCommentary::show(const QString& line)
{
    m_stage.setDesktopPresenceMessage(line);
    m_shown = line;
    const std::optional<QDateTime>& hold = m_stage.desktopInteractionHoldUntil();
    if (!hold || *hold < m_keepUntil) {
        m_holdBefore = hold;
        m_heldUntil = m_keepUntil;
        m_stage.setDesktopInteractionHoldUntil(m_keepUntil);
    }
}

} // namespace plumora
