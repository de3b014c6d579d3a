#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Autonomy/Notch/DesktopNotchPresence.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The menu panel's opening and closing as the parts built after the menu see it. Without nooks
// the companion at the notch lives in the band, where its figure leans out and speaks.
class MenuPanelComposition : public ProductionComposition
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.nooks = PlumoraFeatureAvailability::off;
        ProductionComposition::SetUp();
    }
};

TEST_F(MenuPanelComposition, TheStageKnowsWhileThePanelIsOpen)
{
    MenuRoutingModel& menu = *model->menuParts().menu;
    const DesktopCompanionStageState& stage = *model->desktopSubsystemParts().stage->desktopStageState;
    ASSERT_FALSE(stage.facts().menuPanelOpen);

    menu.setMenuPresented(true);
    EXPECT_TRUE(stage.facts().menuPanelOpen) << "menu.menuPresentedChanged -> stage facts";
    menu.setMenuPresented(false);
    EXPECT_FALSE(stage.facts().menuPanelOpen);
}

// Opening the panel over the companion walking on the desktop stops the walk where it is: its
// motion sequence moves on, so the steps still queued end.
TEST_F(MenuPanelComposition, OpeningThePanelStopsTheCompanionsWalk)
{
    ASSERT_EQ(model->companionParts().companionScene->activePlacement(), CompanionPlacement::desktop);
    DesktopStageModel& stage = *model->desktopSubsystemParts().stage->desktopStage;
    stage.setDesktopIsWalking(true);
    const std::uint64_t sequence = stage.desktopMotionSequenceID();

    model->menuParts().menu->setMenuPresented(true);
    EXPECT_EQ(stage.desktopMotionSequenceID(), sequence + 1)
        << "menu.desktopAutonomyMovementSettleRequested -> autonomy's settle";
}

// The panel put back in its default place quiets the notch figure to its crown.
TEST_F(MenuPanelComposition, ThePanelPutBackQuietsTheNotchFigure)
{
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    DesktopAutonomyController& autonomy = *model->desktopAutonomyParts().autonomy;
    autonomy.notchPresence().setNotchPresence(NotchPresenceState::speaking, QStringLiteral("A mention"), true,
                                              false, std::nullopt, true);
    ASSERT_EQ(autonomy.notchPresenceState(), NotchPresenceState::speaking);

    model->menuParts().menu->suspendNotchPresenceIfNeeded();
    EXPECT_EQ(autonomy.notchPresenceState(), NotchPresenceState::crown)
        << "menu.notchPresenceSuspendRequested -> autonomy's notch presence";
}

} // namespace
} // namespace plumora::testing
