#include "PlumoraApp/Social/Community/CommunityChatMentionDelivery.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatMessageOrder.h"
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

CommunityChatMentionDelivery::CommunityChatMentionDelivery(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

void CommunityChatMentionDelivery::stageIfNeeded(const PlumoraCommunityChatMessage& message)
{
    if (CommunityChatMessageOrder::isOwnMessage(message, m_parts.access.userProfile().id) ||
        m_parts.chat.communityChatPresented() || m_lastMentionedMessageID == message.id)
        return;
    m_pending = message;
    // A waiting delivery announces the newest pending message; a newer one does not restart it.
    if (m_deliveryTask.isRunning())
        return;
    const QDateTime now = m_parts.clock.now();
    const QDateTime earliest = Policy::nextEligibleMentionDate(m_lastMentionAt, now);
    scheduleDelivery(std::max(0.0, double(now.msecsTo(earliest)) / 1000.0));
}

void CommunityChatMentionDelivery::scheduleDelivery(double afterSeconds)
{
    m_deliveryTask.cancel();
    const std::uint64_t token = ++m_taskToken;
    TaskHandle handle = startTask(m_parts.clock, this, QStringLiteral("community chat mention"),
                                  [this, token, afterSeconds](TaskContext context) -> QCoro::Task<> {
                                      if (afterSeconds > 0 && co_await context.sleepTolerant(
                                                                  CommunityChatRules::duration(afterSeconds)))
                                          co_return;
                                      if (token == m_taskToken)
                                          m_deliveryTask = {};
                                      deliverPendingIfPossible();
                                  });
    // A delivery that ran at once may already have scheduled a newer task; that one stays.
    if (token == m_taskToken && handle.isRunning())
        m_deliveryTask = handle;
}

bool CommunityChatMentionDelivery::shouldDeferDelivery() const
{
    if (m_parts.chat.communityChatPresented())
        return true;
    return m_parts.companion.companionActivity().busy();
}

void CommunityChatMentionDelivery::deliverPendingIfPossible()
{
    if (!m_pending)
        return;
    const QDateTime now = m_parts.clock.now();
    if (!Policy::isFresh(m_pending->createdAt, now)) {
        m_pending.reset();
        return;
    }
    if (shouldDeferDelivery()) {
        scheduleDelivery(Policy::mentionDeferDelaySeconds);
        return;
    }
    const PlumoraCommunityChatMessage message = *std::exchange(m_pending, std::nullopt);
    m_lastMentionAt = now;
    m_lastMentionedMessageID = message.id;
    if (!m_parts.companion.joined())
        return;

    const QString phrase = Policy::mentionPhrase(message);
    const QString status = m_parts.companion.companionName() + QStringLiteral(" noticed a new ") +
                           PlumoraCommunityChatChannels::title(message.channel) + QStringLiteral(" message");
    if (m_parts.companion.companionLivesOnDesktop())
        m_parts.companion.presentDesktopMention(phrase, status, kDesktopMentionHoldSeconds);
    else
        presentInNotch(phrase, status);
}

void CommunityChatMentionDelivery::presentInNotch(const QString& phrase, const QString& status)
{
    m_notchResetTask.cancel();
    m_parts.notch.setNotchPresenceSpeaking(phrase);
    m_parts.status.setStatusMessage(status);
    m_parts.notch.queueNotchPhrase(phrase);
    m_notchResetTask =
        startTask(m_parts.clock, this, QStringLiteral("community chat notch reset"),
                  [this, phrase](TaskContext context) -> QCoro::Task<> {
                      if (co_await context.sleepTolerant(kNotchMentionHold))
                          co_return;
                      CommunityChatNotch& notch = m_parts.notch;
                      const bool stillInNotch =
                          m_parts.companion.joined() && !m_parts.companion.companionLivesOnDesktop();
                      if (stillInNotch && !notch.notchIsSpeaking() && notch.notchPresenceMessage() == phrase)
                          notch.setNotchPresenceCrown();
                  });
}

void CommunityChatMentionDelivery::reset()
{
    m_pending.reset();
    ++m_taskToken;
    std::exchange(m_deliveryTask, {}).cancel();
    std::exchange(m_notchResetTask, {}).cancel();
    m_lastMentionAt.reset();
    m_lastMentionedMessageID.reset();
}

} // namespace plumora
