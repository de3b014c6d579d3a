#include "PlumoraApp/Reminders/ProactivityParts.h"

#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Reminders/ReminderCardLayerRows.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

ProactivityParts::Needs ProactivityParts::Needs::from(const AppCommonParts& common, ChatParts& chatParts,
                                                      CompanionParts& companionParts,
                                                      ProgressionParts& progressionParts,
                                                      DesktopStageParts& desktopStageParts,
                                                      DesktopResponsesParts& desktopResponsesParts,
                                                      CompanionLifecycleParts& companionLifecycleParts)
{
    return Needs{.env = common.env,
                 .userState = common.userState,
                 .settings = common.settings,
                 .status = common.status,
                 .talkativeness = *desktopResponsesParts.talkativeness,
                 .desktopChat = *companionParts.desktopChat,
                 .companionScene = common.companionScene,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .chatSession = chatParts.chatSession.get(),
                 .progression = *progressionParts.progression,
                 .desktopStageState = *desktopStageParts.desktopStageState,
                 .companionSwap = *companionLifecycleParts.companionSwap};
}

ProactivityParts::ProactivityParts(const Needs& needs)
    : proactivity(std::make_unique<ProactivityCheckInSession>(
          ProactivityCheckInSession::Parts{.clock = needs.env.clock,
                                           .defaults = needs.env.defaults,
                                           .userState = needs.userState,
                                           .settings = needs.settings,
                                           .talkativeness = needs.talkativeness,
                                           .chat = needs.desktopChat,
                                           .scene = needs.companionScene,
                                           .stage = needs.desktopStage,
                                           .status = needs.status,
                                           .inputIdle = *needs.env.platform.inputIdle,
                                           .session = needs.chatSession,
                                           .permissions = needs.env.platform.permissions.get()})),
      stretchReminder(std::make_unique<StretchReminderSession>(
          StretchReminderSession::Parts{.clock = needs.env.clock, .progression = needs.progression})),
      waterReminder(std::make_unique<WaterReminderSession>(
          WaterReminderSession::Parts{.clock = needs.env.clock, .progression = needs.progression})),
      breakReminders(
          std::make_unique<BreakReminders>(BreakReminders::Parts{.clock = needs.env.clock,
                                                                 .settings = needs.settings,
                                                                 .userState = needs.userState,
                                                                 .status = needs.status,
                                                                 .chat = needs.desktopChat,
                                                                 .scene = needs.companionScene,
                                                                 .stretch = *stretchReminder,
                                                                 .water = *waterReminder,
                                                                 .inputIdle = *needs.env.platform.inputIdle,
                                                                 .progression = needs.progression})),
      motivationalNote(
          std::make_unique<MotivationalNoteSession>(MotivationalNoteSession::Parts{.clock = needs.env.clock}))
{
    ReminderCardLayerRows::add(needs.desktopStageState.layers(), *motivationalNote, *waterReminder,
                               *stretchReminder);
    // A bubble belongs to the companion and the user it was shown for.
    StretchReminderSession* stretch = stretchReminder.get();
    WaterReminderSession* water = waterReminder.get();
    QObject::connect(&needs.companionSwap, &CompanionSwapChoreography::outgoingCompanionStateCleared, stretch,
                     &StretchReminderSession::reset);
    QObject::connect(&needs.companionSwap, &CompanionSwapChoreography::outgoingCompanionStateCleared, water,
                     &WaterReminderSession::reset);
    const UserStateModel* userState = &needs.userState;
    QObject::connect(userState, &UserStateModel::stateUserKeyChanged, stretch, [stretch, water, userState] {
        if (userState->stateUserKey())
            return;
        stretch->reset();
        water->reset();
    });
}

ProactivityParts::~ProactivityParts() = default;

} // namespace plumora
