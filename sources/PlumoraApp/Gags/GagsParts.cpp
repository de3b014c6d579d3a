#include "PlumoraApp/Gags/GagsParts.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopGagBracket.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraPlatformKit/PlatformServices.h"

#include <QCoreApplication>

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
    windowVacuum = std::make_unique<WindowVacuumSession>(
        WindowVacuumSession::Parts{.clock = env.clock,
                                   .journal = env.diagnostics,
                                   .accessibility = env.platform.accessibility.get(),
                                   .settings = needs.settings,
                                   .scene = needs.companionScene,
                                   .stage = needs.desktopStage,
                                   .stageState = needs.desktopStageState,
                                   .overlay = needs.desktopOverlay,
                                   .screens = *env.platform.screens,
                                   .windows = *env.platform.windowList,
                                   .snapshots = *env.platform.windowSnapshots,
                                   .ownProcessID = std::int32_t(QCoreApplication::applicationPid())});
    sessions = std::make_unique<DesktopGagSessions>(*doruCall, *doruGlitch, *windowVacuum);
    QObject::connect(&needs.desktopGags, &DesktopGagBracket::cancellingDesktopGags, sessions.get(),
                     &DesktopGagSessions::cancelActiveDesktopGags);
}

GagsParts::~GagsParts() = default;

} // namespace plumora
