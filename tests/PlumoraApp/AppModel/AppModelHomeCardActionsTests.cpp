#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Rewards/DailyStreakSession.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardsParts.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/ShellHosts/MenuPanelHost.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "TestSupport/CountingOverlayHost.h"

#include <gtest/gtest.h>

#include <optional>

namespace plumora::testing {
namespace {

// Counts the closes the home card asks of the panel.
class ClosingMenuPanel final : public QObject, public MenuPanelHost
{
public:
    void showMenuPanel() override {}
    void closeMenuPanel(std::function<void()>) override { ++closes; }
    void focusMenuPanelInteraction() override {}
    void resetMenuPanelToDefault() override {}
    bool shouldPersistGuestLoginMenu() const override { return false; }

    int closes = 0;
};

// The home card's chat and nook buttons in the production composition, with the shell's panel
// and overlay stood in for.
class HomeCardActions : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        model = std::make_unique<AppModel>(environment());
        overlayJoined.emplace(overlayRelay, overlay);
        connectMenuPanelRequests(*model, panel, panel);
        model->companionParts().companionScene->setSelectedPack(pebblePack());
    }
    void TearDown() override { overlayJoined.reset(); }
    CompanionHomeCardModel& card() { return *model->menuPagesSubsystemParts().home->homeCard; }
    void signIn()
    {
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
    }

    std::unique_ptr<AppModel> model;
    ClosingMenuPanel panel;
    CountingOverlayHost overlay;
    std::optional<OverlayHostRelay::Joined> overlayJoined;
};

// The header's pills read the stored streak and the wallet with the grants not yet confirmed,
// so the day's first launch shows a lit 1 and a finished quest's tokens show at once.
TEST_F(HomeCardActions, ThePillsShowTheStoredStreakAndTheBalanceWithPendingGrants)
{
    signIn();
    EXPECT_EQ(card().streakValue(), QStringLiteral("0"));
    EXPECT_FALSE(card().streakLit());

    int changes = 0;
    // Ends the counting with the test: the card still changes as the model is torn down.
    QObject counting;
    QObject::connect(&card(), &CompanionHomeCardModel::cardChanged, &counting, [&] { ++changes; });
    model->rewardsSubsystemParts().rewards->streak->recordAppActive(clock.now());
    EXPECT_GT(changes, 0) << "the card did not hear of the streak";
    EXPECT_EQ(card().streakValue(), QStringLiteral("1"));
    EXPECT_TRUE(card().streakLit());

    model->stateParts().shop->setTokenBalance(20);
    EXPECT_EQ(card().tokenValue(), QStringLiteral("20"));
    changes = 0;
    model->rewardLedgerParts().rewardGrants->enqueueMissionTokens(25, QStringLiteral("mission-1"),
                                                                  QStringLiteral("2026-03-01"));
    EXPECT_GT(changes, 0) << "the card did not hear of the grant";
    EXPECT_EQ(card().tokenValue(), QStringLiteral("45"));
}

TEST_F(HomeCardActions, ChatClosesThePanelAndOpensTheChatAtOnce)
{
    card().openChat();

    EXPECT_EQ(panel.closes, 1);
    EXPECT_EQ(overlay.chatToggles, 1);
}

TEST_F(HomeCardActions, NookForAGuestLeavesThePanelOpenForTheAccountPrompt)
{
    card().openNook();

    EXPECT_FALSE(model->desktopSubsystemParts().placement->placement->placementTransition().has_value());
    EXPECT_EQ(panel.closes, 0);
}

TEST_F(HomeCardActions, NookClosesThePanelOnceTheCompanionIsOnItsWayUp)
{
    signIn();

    card().openNook();

    const auto& transition = model->desktopSubsystemParts().placement->placement->placementTransition();
    ASSERT_TRUE(transition.has_value());
    EXPECT_EQ(transition->direction, CompanionPlacementTransitionDirection::toNotch);
    EXPECT_EQ(panel.closes, 1);
    // The editor is asked for; it opens as the companion arrives.
    EXPECT_TRUE(model->stateParts().nook->pendingNookEditEntry());
    EXPECT_FALSE(model->stateParts().nook->nookEditingEnabled());
}

TEST_F(HomeCardActions, ArrivingWithTheEditorAskedForTurnsEditingOnAndConsumesTheRequest)
{
    signIn();
    NookPresentationModel& nook = *model->stateParts().nook;
    nook.setPendingNookEditEntry(true);

    emit model->desktopSubsystemParts().placement->placement->nookEditEntryArrived();

    EXPECT_TRUE(nook.nookEditingEnabled());
    EXPECT_DOUBLE_EQ(nook.nookExpansionProgress(), 1);
    // A second arrival signal leaves editing on rather than toggling it off.
    emit model->desktopSubsystemParts().placement->placement->nookEditEntryArrived();
    EXPECT_TRUE(nook.nookEditingEnabled());
}

TEST_F(HomeCardActions, NookForACompanionInTheNotchClosesThePanelAndTogglesEditing)
{
    signIn();
    model->companionParts().companionScene->updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    NookPresentationModel& nook = *model->stateParts().nook;

    card().openNook();
    EXPECT_EQ(panel.closes, 1);
    EXPECT_TRUE(nook.nookEditingEnabled());
    EXPECT_DOUBLE_EQ(nook.nookExpansionProgress(), 1);
    EXPECT_FALSE(model->desktopSubsystemParts().placement->placement->placementTransition().has_value());

    card().openNook();
    EXPECT_FALSE(nook.nookEditingEnabled());
}

} // namespace
} // namespace plumora::testing
