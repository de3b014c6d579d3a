#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Shell/AppModelShellParts.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraPlatformKit/Notifications/SimUserNotifications.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace plumora::testing {
namespace {

const QString kAda = QStringLiteral("ada-user");

// The progression as the program builds it, with Ada's key set as a sign-in sets it and the
// quest flags on: who ticks the decay, who settles the ledger, where claims pay.
class ProgressionConnections : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.quests = PlumoraFeatureAvailability::enabled;
        configuration.featureFlags.questRewardBundle = PlumoraFeatureAvailability::enabled;
        model = std::make_unique<AppModel>(environment());
        userState().setStateUserKey(kAda);
    }

    UserStateModel& userState() { return *model->stateParts().userState; }
    ProgressionModel& progression() { return *model->progressionParts().progression; }
    // Today's set with one chat mission, at its goal when `atGoal`.
    void storeChatMission(bool atGoal)
    {
        PlumoraMissionLedgerState ledger;
        const QDateTime now = clock.now();
        ledger.tutorialAnchorDate = ReferenceDate(now.date().startOfDay(QTimeZone::systemTimeZone()));
        ledger.dailyMissionSet = PlumoraDailyMissionSetState{
            .startOfDay = ReferenceDate(
                now.toTimeZone(QTimeZone::systemTimeZone()).date().startOfDay(QTimeZone::systemTimeZone())),
            .tutorialDay = 2,
            .missions = {PlumoraMissionLedgerEntry{.id = QStringLiteral("d2-chat"),
                                                   .feature = PlumoraV1MissionFeature::companionTextChat,
                                                   .progressValue = atGoal ? 1 : 0,
                                                   .rewardXP = 3,
                                                   .rewardTokens = 20},
                         PlumoraMissionLedgerEntry{.id = QStringLiteral("d2-pat"),
                                                   .feature = PlumoraV1MissionFeature::patting}}};
        userState().setMissionLedgerStateByUserKey({{kAda, ledger}});
    }
    std::vector<QString> grantKeys() const
    {
        std::vector<QString> keys;
        for (const PlumoraPendingGrant& grant :
             model->rewardLedgerParts().rewardGrants->activeGrantLedgerState().grants)
            keys.push_back(grant.idempotencyKey);
        return keys;
    }

    std::unique_ptr<AppModel> model;
};

TEST_F(ProgressionConnections, TheLifecycleTicksTheCareDecay)
{
    EXPECT_EQ(&model->lifecycle().parts().care, model->progressionParts().careDecay.get());
    PlumoraCompanionCareState care;
    care.care = 50;
    userState().setCareStateByUserKey({{kAda, {{QStringLiteral("tansy"), care}}}});
    model->lifecycle().tickCareDecay(clock.now());
    EXPECT_EQ(userState().companionCareState(QStringLiteral("tansy")).lastDecayTickAt,
              ReferenceDate(clock.now()))
        << "the program's becoming active ticks once";
}

TEST_F(ProgressionConnections, ClaimsPayIntoTheRewardGrantQueue)
{
    storeChatMission(false);
    progression().recordMissionEvent(PlumoraMissionEvent::companionMessage(1));
    ASSERT_EQ(grantKeys().size(), 1u);
    EXPECT_TRUE(grantKeys().front().contains(QStringLiteral("d2-chat"))) << grantKeys().front().toStdString();
    EXPECT_EQ(model->progressionParts().xp->floats().xpGainEvents().size(), 1u);
}

TEST_F(ProgressionConnections, TheDeveloperRestartEmptiesTheRewardGrantQueue)
{
    const QDateTime now = clock.now();
    const QTimeZone calendar = QTimeZone::systemTimeZone();
    progression().devResetTutorialJourney(now, calendar);
    progression().devForceCompleteDailyMissions(std::numeric_limits<qint64>::max(), now, calendar);
    const std::vector<QString> dayOneGrants = grantKeys();
    ASSERT_GT(dayOneGrants.size(), 1u) << "the missions' and the bonus' grants";

    progression().devResetTutorialJourney(now, calendar);
    ASSERT_EQ(grantKeys().size(), 1u) << "the earlier grants are forgotten";
    EXPECT_TRUE(grantKeys().front().contains(QStringLiteral("d1-adopt")))
        << grantKeys().front().toStdString();
    EXPECT_EQ(grantKeys().front(), dayOneGrants.front()) << "the same grant is given again";
}

TEST_F(ProgressionConnections, TheLedgerHandedOutIsSettledFirst)
{
    storeChatMission(true);
    const PlumoraMissionLedgerState handed =
        userState().resolvedMissionLedgerState(clock.now(), QTimeZone::systemTimeZone());
    EXPECT_TRUE(handed.dailyMissionSet->missions.front().claimed);

    storeChatMission(true);
    const PlumoraMissionLedgerState shown =
        userState().missionLedgerPresentationState(clock.now(), QTimeZone::systemTimeZone());
    EXPECT_TRUE(shown.dailyMissionSet->missions.front().claimed);
    EXPECT_FALSE(userState().missionLedgerStateByUserKey().at(kAda).dailyMissionSet->missions.front().claimed)
        << "the copy shown is not stored";
}

TEST_F(ProgressionConnections, TheRadialMenuShownConfirmsItsMission)
{
    storeChatMission(false);
    auto ledgers = userState().missionLedgerStateByUserKey();
    auto& missions = ledgers.at(kAda).dailyMissionSet->missions;
    missions[0].id = QStringLiteral("d1-radial-menu");
    missions[0].feature = PlumoraV1MissionFeature::selfConfirm;
    userState().setMissionLedgerStateByUserKey(ledgers);

    model->desktopSubsystemParts().stage->desktopStage->setDesktopActionMenuVisible(true);
    const auto& stored = userState().missionLedgerStateByUserKey().at(kAda).dailyMissionSet->missions;
    EXPECT_TRUE(stored[0].claimed);
    EXPECT_FALSE(stored[1].claimed);
}

TEST_F(ProgressionConnections, ACareWarningReachesTheDesktopsNotifications)
{
    auto* notifications = dynamic_cast<SimUserNotifications*>(platform.notifications.get());
    ASSERT_NE(notifications, nullptr);
    userState().updateCompanionCareState(QStringLiteral("tansy"),
                                         [](PlumoraCompanionCareState& state) { state.care = 29; });
    ASSERT_TRUE(waitUntil([&] { return !notifications->shown().empty(); }));
    EXPECT_EQ(notifications->shown().front(),
              (UserNotification{
                  .key = QStringLiteral("plumora.care-warning.tansy"),
                  .title = QStringLiteral("Your companion needs you"),
                  .body = QStringLiteral("Your companion is feeling neglected. Drop in to feed or pat.")}));
}

// The overlay's stage is handed the progression part, which follows the active companion.
TEST_F(ProgressionConnections, TheStageShowsTheActiveCompanionsFloats)
{
    EXPECT_EQ(appModelOverlayParts(*model).progression, &progression());
    EXPECT_EQ(progression().activeCompanionID(), userState().activeProgressionCompanionID());
}

} // namespace
} // namespace plumora::testing
