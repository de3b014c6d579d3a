#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationScheduler.h"

#include "PlumoraApp/AppModel/AppModel.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/Automation/SharedMenuAutomationScenario.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Shell/AppDelegate.h"
#include "PlumoraApp/Shell/SharedMenuAutomation/SharedMenuAutomationRuns.h"
#include "PlumoraApp/Shell/SocialAutomation/SocialAutomationRuns.h"

#include <utility>

namespace plumora {

namespace {
using RunBody = QCoro::Task<> (*)(const SharedMenuAutomationHarness&, TaskContext);

// The scenarios this program runs; a name without a row schedules nothing.
constexpr std::pair<SharedMenuAutomationScenario, RunBody> kRuns[] = {
    {SharedMenuAutomationScenario::menuDrag, &runMenuDragAutomation},
    {SharedMenuAutomationScenario::questsTab, &runQuestsTabAutomation},
    {SharedMenuAutomationScenario::friendsTab, &runFriendsTabAutomation},
    {SharedMenuAutomationScenario::friendsGiftCooldown, &runFriendsGiftCooldownAutomation},
    {SharedMenuAutomationScenario::friendsLiveChat, &runFriendsLiveChatAutomation},
    {SharedMenuAutomationScenario::friendsEmojiSend, &runFriendsEmojiSendAutomation},
    {SharedMenuAutomationScenario::friendsEmojiMatrix, &runFriendsEmojiMatrixAutomation},
    {SharedMenuAutomationScenario::friendsEmojiReceive, &runFriendsEmojiReceiveAutomation},
    {SharedMenuAutomationScenario::friendsEmojiNotch, &runFriendsEmojiNotchAutomation},
    {SharedMenuAutomationScenario::friendsEmojiLateBlocker, &runFriendsEmojiLateBlockerAutomation},
    {SharedMenuAutomationScenario::friendsGiftDelivery, &runFriendsGiftDeliveryAutomation},
    {SharedMenuAutomationScenario::friendsGiftNotch, &runFriendsGiftNotchAutomation},
};

RunBody runFor(SharedMenuAutomationScenario scenario)
{
    for (const auto& [each, run] : kRuns)
        if (each == scenario)
            return run;
    return nullptr;
}
} // namespace

SharedMenuAutomationScheduler::SharedMenuAutomationScheduler(SharedMenuAutomationParts parts, QObject* parent)
    : QObject(parent), m_harness(std::move(parts))
{
}

void SharedMenuAutomationScheduler::scheduleSharedMenuAutomationIfNeeded()
{
    if (m_didSchedule)
        return;
    const QProcessEnvironment& environment = m_harness.parts().environment;
    const QString key = QString::fromLatin1(SharedMenuAutomationScenarios::scenarioKey);
    if (!environment.contains(key))
        return;
    const std::optional<SharedMenuAutomationScenario> scenario =
        SharedMenuAutomationScenarios::fromRawValue(environment.value(key));
    const RunBody run = scenario ? runFor(*scenario) : nullptr;
    if (!run)
        return;
    m_didSchedule = true;
    m_harness.resetStatusLog();
    m_harness.appendStatus(QStringLiteral("scheduled"));
    // Owned by this scheduler: its destruction before the delay ends leaves the run unstarted.
    startTask(m_harness.parts().clock, this,
              QStringLiteral("automation.") + SharedMenuAutomationScenarios::rawValue(*scenario),
              [this, run](TaskContext task) -> QCoro::Task<> {
                  co_await task.sleepTolerant(settlingDelay);
                  co_await run(m_harness, task);
              });
}

SharedMenuAutomationParts appModelSharedMenuAutomationParts(AppModel& model, AppDelegate& delegate,
                                                            QProcessEnvironment environment)
{
    FriendsParts& friends = *model.socialSubsystemParts().friends;
    GiftsParts& gifts = *model.socialSubsystemParts().gifts;
    EmojiParts& emoji = *model.socialSubsystemParts().emoji;
    return {.clock = delegate.services().clock,
            .environment = std::move(environment),
            .delegate = delegate,
            .menu = *model.menuParts().menu,
            .access = *model.stateParts().access,
            .status = *model.settingsParts().status,
            .companionScene = *model.companionParts().companionScene,
            .companionSelection = *model.companionParts().companionSelection,
            .placement = *model.desktopSubsystemParts().placement->placement,
            .context = *model.desktopAutonomyParts().desktopContext,
            .friends = *friends.friends,
            .roster = *friends.roster,
            .transcripts = *friends.transcripts,
            .selection = *friends.selection,
            .requests = *friends.requests,
            .giftQueue = *gifts.queue,
            .giftDelivery = *gifts.delivery,
            .emojiSend = *emoji.sendMotion,
            .emojiReceive = *emoji.receive,
            .directChat = *friends.directChat,
            .hydration = *friends.hydration,
            .giftSending = *gifts.sending,
            .emojiSending = *emoji.sending,
            .desktopChat = *model.companionParts().desktopChat,
            .social = appModelSocialAutomationParts(model)};
}

} // namespace plumora
