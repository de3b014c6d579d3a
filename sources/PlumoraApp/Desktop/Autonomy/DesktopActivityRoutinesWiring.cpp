#include "PlumoraApp/Desktop/Autonomy/DesktopActivityRoutinesWiring.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopArcTraversal.h"

namespace plumora {

void wireDesktopActivityRoutines(const DesktopActivityRoutinesWiring& wiring)
{
    wiring.flight.setLocomotion(&wiring.locomotion);
    wiring.flight.setResolution(&wiring.resolution);
    wiring.autonomy.setActivityRoutineParts({.locomotion = &wiring.locomotion,
                                             .flight = &wiring.flight,
                                             .playback = &wiring.playback,
                                             .resolution = &wiring.resolution,
                                             .reactions = wiring.animation.reactions(),
                                             .ambientMoments = wiring.animation.moments(),
                                             .presenceMoments = &wiring.presenceMoments,
                                             .rest = &wiring.rest,
                                             .commentary = &wiring.commentary,
                                             .status = &wiring.status});
}

} // namespace plumora
