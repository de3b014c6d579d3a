#include "PlumoraApp/Gags/GagsParts.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraPlatformKit/PlatformServices.h"

namespace plumora {

GagsParts::GagsParts(const Needs& needs)
{
    const AppModelEnvironment& env = needs.env;
    doruCall = std::make_unique<DoruCallSession>(DoruCallSession::Parts{.clock = env.clock,
                                                                        .random = env.random,
                                                                        .journal = env.diagnostics,
                                                                        .scene = needs.companionScene,
                                                                        .stage = needs.desktopStage,
                                                                        .chat = needs.desktopChat,
                                                                        .playback = needs.companionPlayback,
                                                                        .bracket = needs.desktopGags,
                                                                        .locomotion = needs.desktopLocomotion,
                                                                        .eventAudio = needs.spineEventAudio});
    doruGlitch = std::make_unique<DoruGlitchSession>(
        DoruGlitchSession::Parts{.clock = env.clock,
                                 .journal = env.diagnostics,
                                 .scene = needs.companionScene,
                                 .stage = needs.desktopStage,
                                 .playback = needs.companionPlayback,
                                 .bracket = needs.desktopGags,
                                 .locomotion = needs.desktopLocomotion,
                                 .settling = needs.figureSettling,
                                 .planner = needs.desktopTravel,
                                 .accessibility = env.platform.accessibility.get()});
    sessions = std::make_unique<DesktopGagSessions>(*doruCall, *doruGlitch);
    QObject::connect(&needs.desktopGags, &DesktopGagBracket::cancellingDesktopGags, sessions.get(),
                     &DesktopGagSessions::cancelActiveDesktopGags);
}

GagsParts::~GagsParts() = default;

} // namespace plumora
