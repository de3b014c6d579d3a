#include "LifecycleModelFixture.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"

namespace plumora::testing {
namespace {

class CompanionActivationTest : public LifecycleModel
{
protected:
    void SetUp() override { startSignedIn(); }
    CompanionActivation& activation() const { return *model->companionLifecycleParts().companionActivation; }
    MenuRoutingModel& menu() const { return *model->menuParts().menu; }
    void openSelector()
    {
        menu().setCompanionSelectorPresented(true);
        menu().setCompanionSelectorOverlayPromoted(true);
    }
};

TEST_F(CompanionActivationTest, LockedFeaturesOpenTheSignInSheetInstead)
{
    model->stateParts().access->setUserProfile(PlumoraUserProfile::guest());
    model->stateParts().access->setAppAccessState(PlumoraAppAccessState::guest());
    menu().setMenuCompanionSwitcherExpanded(true);

    activation().activateCompanion(QStringLiteral("tansy"));
    activation().toggleMenuCompanionSwitcher();

    EXPECT_EQ(model->accountParts().account->profileAuth()->statusMessage(),
              QStringLiteral("Create an account to switch companions."))
        << "the account's sign-in sheet says why";
    EXPECT_FALSE(activation().companionSwapRunning());
    EXPECT_TRUE(menu().menuCompanionSwitcherExpanded()) << "nothing else changes";
}

TEST_F(CompanionActivationTest, TheActiveCompanionIsAlreadyActiveAndClosesTheSwitcher)
{
    menu().setMenuCompanionSwitcherExpanded(true);
    activation().activateCompanion(QStringLiteral("mochi"));
    EXPECT_EQ(status(), QStringLiteral("Mochi is already active"));
    EXPECT_FALSE(menu().menuCompanionSwitcherExpanded());
    EXPECT_FALSE(activation().companionSwapRunning());
}

TEST_F(CompanionActivationTest, AnUnknownCompanionChangesNothing)
{
    menu().setMenuCompanionSwitcherExpanded(true);
    model->settingsParts().status->setStatusMessage(QStringLiteral("before"));
    activation().activateCompanion(QStringLiteral("nobody"));
    EXPECT_EQ(status(), QStringLiteral("before"));
    EXPECT_TRUE(menu().menuCompanionSwitcherExpanded());
}

TEST_F(CompanionActivationTest, ASecondActivationWhileOneRunsIsRefusedNotQueued)
{
    activation().activateCompanion(QStringLiteral("tansy"));
    ASSERT_TRUE(activation().companionSwapRunning());
    activation().activateCompanion(QStringLiteral("mochi"));
    EXPECT_EQ(status(), QStringLiteral("Still switching companions…"));

    // The header button cannot open the switcher meanwhile either.
    activation().toggleMenuCompanionSwitcher();
    EXPECT_FALSE(menu().menuCompanionSwitcherExpanded());
}

TEST_F(CompanionActivationTest, TheSwitcherOpensWithTwoCompanionsAndATileStartsTheSwap)
{
    activation().toggleMenuCompanionSwitcher();
    EXPECT_TRUE(menu().menuCompanionSwitcherExpanded());
    activation().activateCompanionFromMenuCard(QStringLiteral("tansy"));
    EXPECT_FALSE(menu().menuCompanionSwitcherExpanded());
    EXPECT_TRUE(activation().companionSwapRunning());
}

TEST_F(CompanionActivationTest, ACardChosenInTheIslandActivatesOnlyAfterTheOverlayCollapsed)
{
    openSelector();
    activation().activateCompanionFromSelector(QStringLiteral("tansy"));
    EXPECT_FALSE(menu().companionSelectorPresented()) << "the island closes at once";
    EXPECT_TRUE(menu().companionSelectorOverlayPromoted());
    EXPECT_FALSE(activation().companionSwapRunning());

    advance(0.4);
    EXPECT_TRUE(menu().companionSelectorOverlayPromoted());
    advance(0.03);
    EXPECT_FALSE(menu().companionSelectorOverlayPromoted());
    EXPECT_TRUE(activation().companionSwapRunning());
}

TEST_F(CompanionActivationTest, ReopeningTheIslandDuringTheCollapseActivatesNothing)
{
    openSelector();
    activation().activateCompanionFromSelector(QStringLiteral("tansy"));
    advance(0.2);
    menu().setCompanionSelectorPresented(true);
    advance(1.0);
    EXPECT_TRUE(menu().companionSelectorOverlayPromoted());
    EXPECT_FALSE(activation().companionSwapRunning());
}

TEST_F(CompanionActivationTest, OnlyTheLastCardChosenWithinTheCollapseIsActivated)
{
    openSelector();
    activation().activateCompanionFromSelector(QStringLiteral("tansy"));
    advance(0.2);
    menu().setCompanionSelectorPresented(true);
    activation().activateCompanionFromSelector(QStringLiteral("mochi"));
    EXPECT_EQ(status(), QStringLiteral("Mochi is already active"));
    advance(1.0);
    EXPECT_FALSE(menu().companionSelectorOverlayPromoted());
    EXPECT_FALSE(activation().companionSwapRunning()) << "the earlier choice was dropped";
}

TEST_F(CompanionActivationTest, ImmediateDismissalLowersTheOverlayAndDropsThePendingActivation)
{
    openSelector();
    activation().activateCompanionFromSelector(QStringLiteral("tansy"));
    advance(0.1);
    activation().dismissCompanionSelectorImmediately();
    EXPECT_FALSE(menu().companionSelectorOverlayPromoted());
    advance(1.0);
    EXPECT_FALSE(activation().companionSwapRunning());
}

TEST_F(CompanionActivationTest, TheTrayListsTheCompanionsAndItsChoiceStartsTheSwap)
{
    const auto choices = activation().companionChoices();
    // Every shipped companion by name, Mochi the active one.
    const std::vector<QString> names{QStringLiteral("Dizo"),    QStringLiteral("Doge"),
                                     QStringLiteral("Doru"),    QStringLiteral("Mochi"),
                                     QStringLiteral("Mopwell"), QStringLiteral("Quillet"),
                                     QStringLiteral("Tansy"),   QStringLiteral("Vavad"),
                                     QStringLiteral("Wrenlo"),  QStringLiteral("Zuva")};
    ASSERT_EQ(choices.size(), names.size());
    for (std::size_t index = 0; index < names.size(); ++index) {
        EXPECT_EQ(choices[index].displayName, names[index]);
        EXPECT_EQ(choices[index].active, names[index] == QStringLiteral("Mochi"))
            << names[index].toStdString();
    }
    EXPECT_EQ(choices[3].companionID, QStringLiteral("mochi"));

    activation().chooseCompanion(QStringLiteral("tansy"));
    EXPECT_TRUE(activation().companionSwapRunning());
    EXPECT_FALSE(activation().companionSwitchAvailable());
}

TEST_F(CompanionActivationTest, TheTrayOffersNoChoiceToAGuest)
{
    model->stateParts().access->setUserProfile(PlumoraUserProfile::guest());
    model->stateParts().access->setAppAccessState(PlumoraAppAccessState::guest());
    EXPECT_TRUE(activation().companionChoices().empty());
}

} // namespace
} // namespace plumora::testing
