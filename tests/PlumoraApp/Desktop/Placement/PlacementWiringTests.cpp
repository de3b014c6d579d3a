#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Companion/CompanionWiringFixture.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Responses/CompanionPresenceMoments.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Desktop/Subsystem/DesktopSubsystemParts.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"

#include <functional>
#include <optional>

namespace plumora::testing {
namespace {

// The moves between the desktop and the top panel as the hub wires them, on the generated test
// pack with its real scene, a Sim screen under a top panel and the virtual clock.
class PlacementWiring : public CompanionWiring
{
protected:
    void SetUp() override
    {
        CompanionWiring::SetUp();
        signIn();
        selectAndLoad(pebblePack());
    }

    PlacementModel& placement() { return *model->desktopSubsystemParts().placement->placement; }
    // Runs the clock in frames until the move is over (at most `limit` seconds).
    void runUntilSettled(double limit = 6)
    {
        for (double spent = 0; spent < limit && placement().placementTransition(); spent += 0.05)
            clock.advance(seconds(0.05));
    }
};

TEST_F(PlacementWiring, TheToggleLeapsGlidesAndSettlesIntoTheTopPanel)
{
    ASSERT_TRUE(placement().notchBandAvailable());
    // Whoever waits for the move to end (a friend's gift) finds the companion where it ended.
    std::optional<CompanionPlacement> placedWhenTheMoveEnded;
    QObject::connect(&placement(), &PlacementModel::placementTransitionChanged, &placement(), [&] {
        if (!placement().placementTransition())
            placedWhenTheMoveEnded = model->companionParts().companionScene->activePlacement();
    });
    placement().togglePlacement();
    ASSERT_TRUE(placement().placementTransition());
    const QString leap = model->companionParts().companionScene->companionAnimationName().value_or(QString());
    EXPECT_TRUE(leap.contains(QStringLiteral("phase1"))) << leap.toStdString();

    runUntilSettled();
    EXPECT_FALSE(placement().placementTransition());
    EXPECT_EQ(placedWhenTheMoveEnded, CompanionPlacement::notch);
    EXPECT_EQ(model->companionParts().companionScene->activePlacement(), CompanionPlacement::notch);
    EXPECT_EQ(defaults->string("plumora.activePlacement"), QStringLiteral("notch"));
    EXPECT_TRUE(
        model->settingsParts().status->statusMessage().endsWith(QStringLiteral(" settled into the notch")))
        << model->settingsParts().status->statusMessage().toStdString();
}

TEST_F(PlacementWiring, RevealingDropsTheFigureToTheFloorWithALandingResponse)
{
    placement().togglePlacement();
    runUntilSettled();

    placement().togglePlacement();
    ASSERT_TRUE(placement().notchPortalSnapshot());
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStage->desktopIsAirborne());
    EXPECT_GT(model->desktopSubsystemParts().stage->desktopStage->desktopCompanionLift(), 0);
    runUntilSettled();

    EXPECT_FALSE(placement().placementTransition());
    EXPECT_FALSE(placement().notchPortalSnapshot());
    EXPECT_EQ(model->companionParts().companionScene->activePlacement(), CompanionPlacement::desktop);
    EXPECT_EQ(defaults->string("plumora.activePlacement"), QStringLiteral("desktop"));
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopCompanionLift(), 0);
    EXPECT_FALSE(model->desktopSubsystemParts().stage->desktopStage->desktopIsAirborne());
    // The landing response takes the figure over: a new emote and a hold on autonomy.
    EXPECT_NE(model->companionParts().companionScene->state().lastEmote, QStringLiteral("float"));
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStage->desktopResponseAnimationExpiresAt());
}

// A guest's companion actions open the account's sign-in sheet, saying what the account would
// unlock, and change nothing on the desktop.
struct GuestAction
{
    const char* name;
    std::function<void(AppModel&)> act;
    const char* sheetMessage;
};

class GuestCompanionActions : public CompanionWiring, public ::testing::WithParamInterface<GuestAction>
{
protected:
    void SetUp() override
    {
        CompanionWiring::SetUp();
        selectAndLoad(pebblePack());
    }
};

TEST_P(GuestCompanionActions, OpenTheSignInSheetAndLeaveTheCompanionAsItWas)
{
    const double scale = model->desktopSubsystemParts().stage->desktopStage->desktopCompanionScale();
    const double talkativeness =
        model->desktopSubsystemParts().responses->talkativeness->companionTalkativeness();
    GetParam().act(*model);

    QString said = QString::fromUtf8(GetParam().sheetMessage);
    if (said.contains(QLatin1String("%1")))
        said = said.arg(model->companionParts().desktopChat->companionName());
    const AccountModel& account = *model->accountParts().account;
    EXPECT_EQ(model->settingsParts().status->statusMessage(),
              QStringLiteral("Create an account to unlock Fablewisp"));
    EXPECT_EQ(account.profileAuth()->mode(), PlumoraProfileAuthMode::createAccount);
    // Without a backend the sheet says why no account can be made instead.
    EXPECT_EQ(account.profileAuth()->statusMessage(),
              account.configuration().backendUnavailableReason.value_or(said));
    EXPECT_EQ(model->companionParts().companionScene->activePlacement(), CompanionPlacement::desktop);
    EXPECT_FALSE(model->desktopSubsystemParts().placement->placement->placementTransition());
    EXPECT_EQ(model->desktopSubsystemParts().stage->desktopStage->desktopCompanionScale(), scale);
    EXPECT_EQ(model->desktopSubsystemParts().responses->talkativeness->companionTalkativeness(),
              talkativeness);
}

INSTANTIATE_TEST_SUITE_P(
    EachGuardedAction, GuestCompanionActions,
    ::testing::Values(
        GuestAction{"TogglingThePlacement",
                    [](AppModel& m) { m.desktopSubsystemParts().placement->placement->togglePlacement(); },
                    "Create an account to move %1 between the desktop and the notch."},
        GuestAction{
            "Resizing",
            [](AppModel& m) { m.desktopSubsystemParts().placement->placement->setDesktopScale(2.5, false); },
            "Create an account to resize %1."},
        GuestAction{"TuningThePacing",
                    [](AppModel& m) {
                        m.desktopSubsystemParts().responses->talkativeness->setCompanionTalkativeness(0.9);
                    },
                    "Create an account to tune %1's pacing."},
        GuestAction{"AskingForAMoment",
                    [](AppModel& m) {
                        m.desktopSubsystemParts().responses->presenceMoments->triggerProactiveMoment();
                    },
                    "Create an account to unlock companion actions."}),
    [](const ::testing::TestParamInfo<GuestAction>& info) { return std::string(info.param.name); });

} // namespace
} // namespace plumora::testing
