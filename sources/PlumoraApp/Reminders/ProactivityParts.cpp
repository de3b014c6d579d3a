#include "PlumoraApp/Reminders/ProactivityParts.h"

#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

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
                                           .permissions = needs.env.platform.permissions.get()}))
{
}

ProactivityParts::~ProactivityParts() = default;

} // namespace plumora
