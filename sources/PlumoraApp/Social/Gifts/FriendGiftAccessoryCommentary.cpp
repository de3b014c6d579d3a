#include "PlumoraApp/Social/Gifts/FriendGiftAccessoryCommentary.h"

#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Activities/Lines/PlumoraGiftAccessoryLineLibrary.h"
#include "PlumoraApp/Desktop/Stage/DesktopFigureSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Social/Friends/FriendsUserGeneration.h"
#include "PlumoraApp/Social/Gifts/FriendGiftDeliveryFlow.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/CompanionConversationState.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <QPointer>

namespace plumora {

FriendGiftAccessoryCommentary::FriendGiftAccessoryCommentary(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts),
      m_commentaryTask(parts.clock, this, QStringLiteral("friendGiftCommentary"))
{
}

FriendGiftAccessoryCommentary::~FriendGiftAccessoryCommentary() = default;

void FriendGiftAccessoryCommentary::playFriendGiftAccessoryCommentary(
    const PlumoraFriendGiftDeliveryState& completed)
{
    // Duplicate tokens bring no accessory to talk about.
    if (completed.rewardOutcome == PlumoraFriendGiftRewardOutcome::duplicateTokens ||
        !completed.rewardAccessory)
        return;
    const quint64 user = m_parts.generation.counter.current();
    m_commentaryTask.start([this, reward = *completed.rewardAccessory, user](TaskContext context) {
        return comment(context, reward, user);
    });
}

QCoro::Task<> FriendGiftAccessoryCommentary::comment(TaskContext context,
                                                     PlumoraFriendGiftAccessoryReward reward, quint64 user)
{
    QPointer<FriendGiftAccessoryCommentary> alive(this);
    // The completion first presents the next gift, if any: then this stays unsaid.
    co_await context.sleepTolerant(seconds(commentaryDelaySeconds));
    if (!alive || context.isCancelled() || !m_parts.generation.counter.isCurrent(user))
        co_return;
    if (m_parts.delivery.friendGiftDeliveryPresented())
        co_return;
    if (m_parts.companionScene.activePlacement() != CompanionPlacement::desktop)
        co_return;
    const QString line = PlumoraGiftAccessoryLineLibrary::line(reward.title(), m_parts.random);
    m_parts.stage.setDesktopPresenceMessage(line);
    const QDateTime holdUntil = m_parts.clock.now().addMSecs(qint64(interactionHoldSeconds * 1000));
    const std::optional<QDateTime>& held = m_parts.stage.desktopInteractionHoldUntil();
    if (!held || *held < holdUntil)
        m_parts.stage.setDesktopInteractionHoldUntil(holdUntil);
    if (m_parts.accessibility && m_parts.accessibility->reduceMotion())
        co_return;
    m_parts.figure.holdDesktopPosition();
    m_parts.conversation.startSilentDesktopConversationTalkingBeat(
        line, CompanionConversationStates::conversationTalkingState(QString(), line), false);
}

} // namespace plumora
