#pragma once

namespace plumora {

class AppStatusModel;
class CompanionAmbientCommentaryGates;
class CompanionAnimationParts;
class CompanionAnimationResolution;
class CompanionPlaybackModel;
class CompanionPresenceMoments;
class CompanionRestController;
class DesktopArcTraversal;
class DesktopAutonomyController;
class DesktopLocomotionController;

// What the autonomy controller's activity routines perform with, all built by the hub.
struct DesktopActivityRoutinesWiring
{
    DesktopAutonomyController& autonomy;
    DesktopLocomotionController& locomotion;
    DesktopArcTraversal& flight;
    CompanionPlaybackModel& playback;
    CompanionAnimationResolution& resolution;
    CompanionAnimationParts& animation;
    CompanionPresenceMoments& presenceMoments;
    CompanionRestController& rest;
    CompanionAmbientCommentaryGates& commentary;
    AppStatusModel& status;
};

// Hands the routines their parts (which offers their candidates) and gives the arc flight the
// walk part's turns and Dock and the clip choice for its airborne pose.
void wireDesktopActivityRoutines(const DesktopActivityRoutinesWiring& wiring);

} // namespace plumora
