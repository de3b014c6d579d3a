#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "TestSupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QString kNeedsKey = QString::fromLatin1(CompanionDriveStore::needsByUserKey);

PlumoraUserProfile signedIn(const QString& id)
{
    PlumoraUserProfile profile;
    profile.isAuthenticated = true;
    profile.id = id;
    return profile;
}

Json storedNeeds(double energy, const char* line, const QDateTime& at)
{
    return {{"energyDeficit", energy},
            {"playDeficit", 10},
            {"curiosityDeficit", 10},
            {"comfortDeficit", 10},
            {"line", line},
            {"lastDecayAt", ReferenceDate(at).secondsSinceReference()}};
}

class AppModelDrive : public AppModelTestEnvironment
{
protected:
    AppModelDrive()
    {
        defaults->setJson(kNeedsKey, Json{{"ada", storedNeeds(12, "watching", clock.now())},
                                          {"bob", storedNeeds(88, "resting", clock.now())}});
    }
};

TEST_F(AppModelDrive, TheNeedsFollowTheSignedInUserInTheSameTurn)
{
    AppModel model(environment());

    EXPECT_EQ((*model.desktopAutonomyParts().driveStore).needs(), CompanionNeeds{})
        << "a guest starts at fifty";

    model.stateParts().access->setUserProfile(signedIn(QStringLiteral("ada")));
    EXPECT_EQ((*model.desktopAutonomyParts().driveStore).energyDeficit(), 12);
    EXPECT_EQ((*model.desktopAutonomyParts().driveStore).lineName(), QStringLiteral("watching"));

    // Ada's hop is written; a second outcome soon after waits for the interval.
    const BehaviorCandidate hop{BehaviorArchetype::hop, BehaviorPlace::inPlace,
                                BehaviorCandidate::Dispatch::of(BehaviorCandidate::Dispatch::Kind::hop)};
    (*model.desktopAutonomyParts().driveStore).applyOutcome(hop, clock.now());
    clock.advance(seconds(5));
    (*model.desktopAutonomyParts().driveStore).applyOutcome(hop, clock.now());

    model.stateParts().access->setUserProfile(signedIn(QStringLiteral("bob")));
    EXPECT_NEAR((*model.desktopAutonomyParts().driveStore).energyDeficit(), 88, 0.5);
    (*model.desktopAutonomyParts().driveStore).persistIfNeeded(true, clock.now());
    const Json stored = *defaults->json(kNeedsKey);
    EXPECT_EQ(stored.at("ada").at("energyDeficit"), 37) << "as last written, never Bob's";
    EXPECT_NEAR(stored.at("bob").at("energyDeficit").get<double>(), 88, 0.5);

    model.stateParts().access->setUserProfile(PlumoraUserProfile::guest());
    EXPECT_EQ((*model.desktopAutonomyParts().driveStore).needs(), CompanionNeeds{});
}

} // namespace
} // namespace plumora::testing
