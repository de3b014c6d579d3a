#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionWiring.h"

#include "PlumoraApp/Companion/CompanionAnimationParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/CompanionFigureBridge.h"
#include "PlumoraApp/Desktop/Responses/DesktopTravelChooser.h"
#include "PlumoraApp/Desktop/Stage/CompanionSwitchBridge.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageRenderClock.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

namespace plumora {

void wireDesktopLocomotion(DesktopLocomotionController& locomotion, const DesktopLocomotionWiring& wiring)
{
    locomotion.setScreens(wiring.screens);
    locomotion.setJournal(wiring.diagnostics);
    locomotion.setTalkativeness(wiring.talkativeness);
    locomotion.setAmbientMoments(wiring.animation.moments());
    locomotion.setActivityQueries(wiring.animation.activities());
    locomotion.setPresenceMoments(wiring.presenceMoments);
    locomotion.setResponses(&wiring.responses);
    locomotion.setTravelChooser(&wiring.travelChooser);
    locomotion.setViewTransaction(wiring.animation.viewTransaction());

    wiring.stage.neighbours().locomotion = &locomotion;
    wiring.figure.setMotionSegments(&locomotion);
    wiring.figure.setRoutineGuard(&locomotion);
    wiring.companionSwitch.neighbours().movement = &locomotion;
    wiring.renderClock.setMotionSegmentSource(&locomotion);
    wiring.travelChooser.setTravelFacts(&locomotion);

    if (wiring.screens)
        QObject::connect(wiring.screens, &ScreenProvider::screensChanged, &locomotion,
                         &DesktopLocomotionController::refreshDockPlatformGeometry);
    QObject::connect(&wiring.scene, &CompanionSceneModel::selectedPackChanged, &locomotion,
                     &DesktopLocomotionController::refreshDockPlatformGeometry);
    QObject::connect(&wiring.stage, &DesktopStageModel::desktopCompanionScaleChanged, &locomotion,
                     &DesktopLocomotionController::refreshDockPlatformGeometry);
    locomotion.refreshDockPlatformGeometry();
}

} // namespace plumora
