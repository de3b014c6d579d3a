#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatRules.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace plumora {

namespace Policy = PlumoraCommunityChatNotificationPolicy;

namespace {
// How long the desktop reaction holds the mention's presence line.
constexpr double kDesktopMentionHoldSeconds = 5.6;
// How long the notch shows the mention before it returns to the crown.
constexpr auto kNotchMentionHold = std::chrono::seconds(6);
} // namespace

void CommunityChatController::stageCommunityChatMentionIfNeeded(const PlumoraCommunityChatMessage& message)
{
    if (isOwn(message) || communityChatPresented() || m_lastMentionedMessageID == message.id)
        return;
    m_pendingMention = message;
    // A waiting delivery announces the newest pending message; a newer one does not restart it.
    if (m_mentionTask.isRunning())
        return;
    const QDateTime now = m_clock.now();
    const QDateTime earliest = Policy::nextEligibleMentionDate(m_lastMentionAt, now);
    scheduleCommunityChatMentionDelivery(std::max(0.0, double(now.msecsTo(earliest)) / 1000.0));
}

void CommunityChatController::scheduleCommunityChatMentionDelivery(double afterSeconds)
{
    m_mentionTask.cancel();
    const std::uint64_t token = ++m_mentionTaskToken;
    TaskHandle handle = startTask(m_clock, this, QStringLiteral("community chat mention"),
                                  [this, token, afterSeconds](TaskContext context) -> QCoro::Task<> {
                                      if (afterSeconds > 0 && co_await context.sleepTolerant(
                                                                  CommunityChatRules::duration(afterSeconds)))
                                          co_return;
                                      if (token == m_mentionTaskToken)
                                          m_mentionTask = {};
                                      deliverPendingCommunityChatMentionIfPossible();
                                  });
    // A delivery that ran at once may already have scheduled a newer task; that one stays.
    if (token == m_mentionTaskToken && handle.isRunning())
        m_mentionTask = handle;
}

bool CommunityChatController::shouldDeferCommunityChatMentionDelivery() const
{
    if (communityChatPresented())
        return true;
    return m_companion && m_companion->companionActivity().busy();
}

void CommunityChatController::deliverPendingCommunityChatMentionIfPossible()
{
    if (!m_pendingMention)
        return;
    const QDateTime now = m_clock.now();
    if (!Policy::isFresh(m_pendingMention->createdAt, now)) {
        m_pendingMention.reset();
        return;
    }
    if (shouldDeferCommunityChatMentionDelivery()) {
        scheduleCommunityChatMentionDelivery(Policy::mentionDeferDelaySeconds);
        return;
    }
    const PlumoraCommunityChatMessage message = *std::exchange(m_pendingMention, std::nullopt);
    m_lastMentionAt = now;
    m_lastMentionedMessageID = message.id;
    if (!m_companion)
        return;

    const QString phrase = Policy::mentionPhrase(message);
    const QString status = m_companion->companionName() + QStringLiteral(" noticed a new ") +
                           PlumoraCommunityChatChannels::title(message.channel) + QStringLiteral(" message");
    if (m_companion->companionLivesOnDesktop())
        m_companion->presentDesktopMention(phrase, status, kDesktopMentionHoldSeconds);
    else
        presentNotchCommunityChatMention(phrase, status);
}

void CommunityChatController::presentNotchCommunityChatMention(const QString& phrase, const QString& status)
{
    m_notchResetTask.cancel();
    if (m_notch)
        m_notch->setNotchPresenceSpeaking(phrase);
    m_status.setStatusMessage(status);
    if (m_notch)
        m_notch->queueNotchPhrase(phrase);
    m_notchResetTask = startTask(
        m_clock, this, QStringLiteral("community chat notch reset"),
        [this, phrase](TaskContext context) -> QCoro::Task<> {
            if (co_await context.sleepTolerant(kNotchMentionHold))
                co_return;
            CommunityChatNotch* const notch = m_notch;
            const bool stillInNotch = m_companion && !m_companion->companionLivesOnDesktop();
            if (notch && stillInNotch && !notch->notchIsSpeaking() && notch->notchPresenceMessage() == phrase)
                notch->setNotchPresenceCrown();
        });
}

void CommunityChatController::resetMentions()
{
    m_pendingMention.reset();
    ++m_mentionTaskToken;
    std::exchange(m_mentionTask, {}).cancel();
    std::exchange(m_notchResetTask, {}).cancel();
    m_lastMentionAt.reset();
    m_lastMentionedMessageID.reset();
}

} // namespace plumora
