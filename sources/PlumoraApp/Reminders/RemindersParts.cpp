#include "PlumoraApp/Reminders/RemindersParts.h"

#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Chat/CompanionChatServices.h"
#include "PlumoraApp/Chat/ShortTermMemoryService.h"
#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageModel.h"
#include "PlumoraApp/Menu/Pages/Settings/SettingsPageParts.h"
#include "PlumoraApp/Reminders/ProactivityParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

RemindersParts::Needs RemindersParts::Needs::from(const AppCommonParts& common, ChatParts& chatParts,
                                                  CompanionParts& companionParts,
                                                  DesktopStageParts& desktopStageParts,
                                                  ProactivityParts& proactivityParts,
                                                  ChatTurnParts& chatTurnParts,
                                                  SettingsPageParts& settingsPageParts)
{
    return Needs{.env = common.env,
                 .userState = common.userState,
                 .desktopChat = *companionParts.desktopChat,
                 .companionScene = common.companionScene,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .chatTurn = *chatTurnParts.turn,
                 .speakingPose = *companionParts.animationResolution,
                 .chatSession = chatParts.chatSession.get(),
                 .conversation = chatParts.chatServices->conversation(),
                 .settingsPage = *settingsPageParts.page,
                 .proactivity = *proactivityParts.proactivity,
                 .screenCapture = chatTurnParts.screenContext.get(),
                 .shortTermMemory = chatParts.chatServices->shortTermMemory()};
}

RemindersParts::RemindersParts(const Needs& needs)
    : unpromptedTurn(std::make_unique<UnpromptedCompanionTurn>(
          UnpromptedCompanionTurn::Parts{.clock = needs.env.clock,
                                         .chat = needs.desktopChat,
                                         .scene = needs.companionScene,
                                         .stage = needs.desktopStage,
                                         .turn = needs.chatTurn,
                                         .speaker = needs.chatTurn.speaker(),
                                         .speakingPose = needs.speakingPose,
                                         .userState = needs.userState,
                                         .inputIdle = *needs.env.platform.inputIdle,
                                         .session = needs.chatSession,
                                         .conversation = &needs.conversation})),
      jobReminders(std::make_unique<JobReminderSession>(
          JobReminderSession::Parts{.clock = needs.env.clock,
                                    .userState = needs.userState,
                                    .folder = needs.env.paths.applicationSupport(),
                                    .turn = *unpromptedTurn,
                                    .diagnostics = needs.env.diagnostics})),
      checkInDelivery(std::make_unique<ProactiveCheckInDelivery>(ProactiveCheckInDelivery::Parts{
          .clock = needs.env.clock,
          .session = needs.proactivity,
          .turn = *unpromptedTurn,
          .screen = needs.screenCapture,
          .shortTermMemory = &needs.shortTermMemory,
          // The local backend's chat leaves pictures out: its check-ins come from the chats.
          .modelSeesScreen = !needs.env.backend.isLocal(),
          .diagnostics = needs.env.diagnostics}))
{
    SettingsPageModel& page = needs.settingsPage;
    auto refresh = [this, &page] { showReminders(page); };
    QObject::connect(jobReminders.get(), &JobReminderSession::revisionChanged, &page, refresh);
    QObject::connect(&needs.userState, &UserStateModel::stateUserKeyChanged, &page, refresh);
    QObject::connect(&page, &SettingsPageModel::reminderDeleteRequested, jobReminders.get(),
                     &JobReminderSession::cancelReminder);
    showReminders(page);
    jobReminders->startTimer();
}

RemindersParts::~RemindersParts() = default;

void RemindersParts::showReminders(SettingsPageModel& page) const
{
    QList<SettingsReminder> reminders;
    for (const JobReminder& job : jobReminders->jobs()) {
        // Intervals beyond an int's range are not drawn as a repeat the row cannot write.
        std::optional<int> repeat;
        if (job.isRepeating() && *job.repeatEveryMinutes <= std::numeric_limits<int>::max())
            repeat = int(*job.repeatEveryMinutes);
        reminders.append(
            {.id = job.id, .prompt = job.prompt, .repeatEveryMinutes = repeat, .nextFireAt = job.nextFireAt});
    }
    page.showReminders(reminders, ReminderTimeFormatter::system());
}

} // namespace plumora
