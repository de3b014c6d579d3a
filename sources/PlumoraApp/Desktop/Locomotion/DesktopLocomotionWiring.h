#pragma once

namespace plumora {

class CompanionAnimationParts;
class CompanionFigureBridge;
class CompanionPresenceMoments;
class CompanionSceneModel;
class CompanionSwitchBridge;
class DesktopLocomotionController;
class DesktopResponseController;
class DesktopStageModel;
class DesktopStageRenderClock;
class DesktopTravelChooser;
class PlumoraDiagnosticsStore;
class ScreenProvider;
class TalkativenessModel;

// What the locomotion part is handed and whom it serves: the desktop stage's locomotion
// neighbour, the figure's motion segments and routine guard, the companion switch's pause, the
// render clock's walk and the travel chooser's facts. Every pointer may be null.
struct DesktopLocomotionWiring
{
    DesktopStageModel& stage;
    CompanionSceneModel& scene;
    CompanionAnimationParts& animation;
    CompanionFigureBridge& figure;
    CompanionSwitchBridge& companionSwitch;
    DesktopStageRenderClock& renderClock;
    DesktopTravelChooser& travelChooser;
    DesktopResponseController& responses;
    CompanionPresenceMoments* presenceMoments = nullptr;
    const TalkativenessModel* talkativeness = nullptr;
    const ScreenProvider* screens = nullptr;
    PlumoraDiagnosticsStore* diagnostics = nullptr;
};

// Hands `locomotion` its neighbours and the others their locomotion, and measures the Dock again
// whenever the screens or the companion (whose size the Dock's extent depends on) change.
void wireDesktopLocomotion(DesktopLocomotionController& locomotion, const DesktopLocomotionWiring& wiring);

} // namespace plumora
