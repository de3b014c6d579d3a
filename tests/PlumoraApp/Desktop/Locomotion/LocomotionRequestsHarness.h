#pragma once

// The real locomotion part for the locomotion requests' tests: the desktop parts' harness with
// the companion's resolution, placement and travel planner on the virtual clock, the generated
// Zuva pack with its skeletal scene, and one Sim screen of 1512 x 944 visible points over a
// 70-point bottom panel (the Dock platform) spanning x 500...1100.

#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Locomotion/LocomotionRoutineTest.h"
#include "PlumoraApp/Desktop/PlacementTestParts.h"

#include "PlumoraApp/Companion/CompanionAnimationResolution.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopTravelPlanner.h"
#include "PlumoraAppSupport/Task.h"
#include "PlumoraPlatformKit/Screens/SimScreenProvider.h"

namespace plumora::testing {

class LocomotionRequestsTest : public LocomotionRoutineTest
{
public:
    static inline const QString mainScreenName = QStringLiteral("DP-1");

    LocomotionRequestsTest()
    {
        ScreenInfo main =
            SimScreenProvider::makeScreen(mainScreenName, QRectF(0, 0, 1512, 1014), EdgeInsets{.bottom = 70});
        main.bottomPanelSpan = std::pair{500.0, 1100.0};
        main.isMain = true;
        screens.setScreens({main});
        loadPackWithScene(scene, zuvaPack());
        placeIn(CompanionPlacement::desktop);
        locomotion.refreshWalkablePlatforms();
    }

    SeededRandomSource random{5};
    CompanionAnimationResolution resolution{{.scene = scene, .playback = playback, .random = random}};
    SimScreenProvider screens;
    DesktopFigureSettling settling{{stage, scene, playback, resolution}};
    PlacementTestParts placementParts{*this, settling};
    PlacementModel placement{
        placementParts.parts({.random = &random, .resolution = &resolution, .screens = &screens})};
    DesktopTravelPlanner planner{{.stage = stage,
                                  .scene = scene,
                                  .random = random,
                                  .autonomy = fakes.autonomy,
                                  .memory = fakes.contextMemory}};
    DesktopLocomotionController locomotion{locomotionPartsOver(*this, random)};
};

} // namespace plumora::testing
