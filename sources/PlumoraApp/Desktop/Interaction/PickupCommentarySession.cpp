#include "PlumoraApp/Desktop/Interaction/PickupCommentarySession.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraAmbientCommentaryLibrary.h"
#include "PlumoraApp/Desktop/Responses/DesktopPickupHold.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/RandomSource.h"

#include <algorithm>
#include <cmath>

namespace plumora {

PickupCommentarySession::PickupCommentarySession(Parts parts)
    : m_parts(std::move(parts)), m_tick(m_parts.clock), m_bubbleClear(m_parts.clock)
{
}

PickupCommentarySession::~PickupCommentarySession() = default;

void PickupCommentarySession::beginDrag()
{
    endDrag();
    m_dragActive = true;
    m_lastMovementAt = m_parts.clock.now();
    m_hangStage = HangStage::none;
    m_lastFastHorizontalSign = 0;
    m_reversalTimes.clear();
    m_dizzyCooldownUntil.reset();
    m_tick.startRepeating(seconds(tickSeconds), [this] { tickHangDetection(); });
}

void PickupCommentarySession::endDrag()
{
    m_dragActive = false;
    m_tick.stop();
    m_bubbleClear.stop();
    m_reversalTimes.clear();
}

void PickupCommentarySession::tickHangDetection()
{
    if (!m_dragActive)
        return;
    if (!m_parts.stage.desktopIsDragging()) {
        endDrag();
        return;
    }
    const double still = double(m_lastMovementAt.msecsTo(m_parts.clock.now())) / 1000;
    const QString name = m_parts.chat.companionName();
    if (m_hangStage == HangStage::none && still >= askSeconds) {
        m_hangStage = HangStage::asked;
        fire(choose(PlumoraAmbientCommentaryLibrary::pickupHangCandidates(false)),
             name + QStringLiteral(" wants to be put down"));
    } else if (m_hangStage == HangStage::asked && still >= boredSeconds) {
        m_hangStage = HangStage::bored;
        fire(choose(PlumoraAmbientCommentaryLibrary::pickupHangCandidates(true)),
             name + QStringLiteral(" is over it"));
    }
}

void PickupCommentarySession::registerDragSample(const QPointF& velocity)
{
    if (!m_dragActive)
        return;
    const QDateTime now = m_parts.clock.now();
    if (std::abs(velocity.x()) >= movementSpeed || std::abs(velocity.y()) >= movementSpeed)
        m_lastMovementAt = now;
    if (std::abs(velocity.x()) >= fastHorizontalSpeed) {
        const int sign = velocity.x() > 0 ? 1 : -1;
        if (m_lastFastHorizontalSign != 0 && m_lastFastHorizontalSign != sign)
            m_reversalTimes.push_back(now);
        m_lastFastHorizontalSign = sign;
    }
    if (m_reversalTimes.empty())
        return;
    const QDateTime windowStart = now.addMSecs(-qint64(reversalWindowSeconds * 1000));
    std::erase_if(m_reversalTimes, [&](const QDateTime& at) { return at < windowStart; });
    if (int(m_reversalTimes.size()) >= reversalsForDizzy &&
        !(m_dizzyCooldownUntil && now < *m_dizzyCooldownUntil)) {
        m_reversalTimes.clear();
        m_dizzyCooldownUntil = now.addMSecs(qint64(dizzyCooldownSeconds * 1000));
        const QString name = m_parts.chat.companionName();
        fire(choose(PlumoraAmbientCommentaryLibrary::pickupShakeCandidates()),
             name + QStringLiteral(" got dizzy"));
    }
}

std::optional<QString> PickupCommentarySession::choose(const QStringList& pool)
{
    const QStringList lines = PlumoraAmbientCommentaryLibrary::cleaned(
        QList<std::optional<QString>>(pool.begin(), pool.end()), lineMaximumLength);
    if (lines.isEmpty())
        return std::nullopt;
    QStringList fresh;
    for (const QString& line : lines)
        if (line != m_lastLine)
            fresh.append(line);
    const QStringList& from = fresh.isEmpty() ? lines : fresh;
    const auto index =
        std::min<qsizetype>(from.size() - 1, qsizetype(m_parts.random.nextUnit() * double(from.size())));
    return from[index];
}

void PickupCommentarySession::fire(const std::optional<QString>& line, const QString& status)
{
    if (!line || !m_parts.stage.desktopIsDragging())
        return;
    m_lastLine = line;
    m_parts.stage.setDesktopPresenceMessage(line);
    m_parts.status.setStatusMessage(status);
    m_parts.pickupHold.playHeldSadExpressionIfAvailable();
    const QDateTime holdEnd = m_parts.clock.now().addMSecs(qint64(interactionHoldSeconds * 1000));
    const std::optional<QDateTime>& hold = m_parts.stage.desktopInteractionHoldUntil();
    m_parts.stage.setDesktopInteractionHoldUntil(hold && *hold > holdEnd ? *hold : holdEnd);
    const QString shown = *line;
    m_bubbleClear.start(seconds(bubbleSeconds), [this, shown] {
        if (m_dragActive && m_parts.stage.desktopPresenceMessage() == shown)
            m_parts.stage.setDesktopPresenceMessage(std::nullopt);
    });
}

} // namespace plumora
