#include "PlumoraApp/Creator/CreatorParts.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"

namespace plumora {

CreatorParts::CreatorParts(const Needs& needs)
{
    choices = std::make_unique<CreatorStudioChoices>(
        CreatorStudioChoices::Parts{.settings = needs.settings,
                                    .scene = needs.companionScene,
                                    .stage = needs.desktopStage,
                                    .catalog = needs.desktopSpatialCatalog,
                                    .locomotion = needs.desktopLocomotion,
                                    .chat = needs.desktopChat});
    figure =
        std::make_unique<CreatorFigure>(CreatorFigure{.clock = needs.env.clock,
                                                      .stage = needs.desktopStage,
                                                      .scene = needs.companionScene,
                                                      .playback = needs.companionPlayback,
                                                      .conversationComposite = needs.conversationComposite,
                                                      .locomotion = needs.desktopLocomotion,
                                                      .arc = needs.desktopArcTraversal,
                                                      .perch = needs.desktopSnapPerch,
                                                      .catalog = needs.desktopSpatialCatalog,
                                                      .planner = needs.desktopTravel,
                                                      .status = needs.status,
                                                      .autonomy = needs.autonomy,
                                                      .choices = *choices});
    trigger = std::make_unique<CreatorTrigger>(
        CreatorTrigger::Parts{.figure = *figure, .activityQueries = *needs.animationParts.activities()});
    operations = std::make_unique<CreatorStudioOperations>(
        CreatorStudioOperations::Parts{.figure = *figure,
                                       .trigger = *trigger,
                                       .menu = needs.menu,
                                       .placement = needs.placement,
                                       .chat = needs.desktopChat,
                                       .chatTurn = needs.chatTurn,
                                       .speech = needs.speechController,
                                       .conversation = *needs.animationParts.conversation(),
                                       .resolution = needs.animationResolution,
                                       .doruCall = needs.doruCall,
                                       .doruPeek = needs.doruPeek,
                                       .doruGlitch = needs.doruGlitch,
                                       .doruJobChase = needs.doruJobChase,
                                       .doomscrollSwarm = needs.doomscrollSwarm});
    activities = std::make_unique<CreatorActivities>(*figure);
    windowJumps = std::make_unique<CreatorWindowJumps>(*figure);
    moves =
        std::make_unique<CreatorMoves>(CreatorMoves::Parts{.figure = *figure, .windowJumps = *windowJumps});
    queuePlayer = std::make_unique<CreatorQueuePlayer>(
        CreatorQueuePlayer::Parts{.figure = *figure, .moves = *moves, .windowJumps = *windowJumps});
    // A remote switch-off stops what runs and leaves the creator tab.
    QObject::connect(&needs.remoteFeatureFlags, &RemoteFeatureFlagOverrides::creatorStudioAvailabilityChanged,
                     operations.get(), &CreatorStudioOperations::tearDownCreatorStudioIfUnavailable);
}

CreatorParts::~CreatorParts() = default;

} // namespace plumora
