#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/ProductionCompositionFixture.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// The menu panel's opening and closing as the parts built after the menu see it.
using MenuPanelComposition = ProductionComposition;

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

} // namespace
} // namespace plumora::testing
