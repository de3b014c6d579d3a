#include "PlumoraApp/UserState/UserStateFakes.h"
#include "PlumoraApp/UserState/UserStateKeys.h"
#include "PlumoraApp/UserState/UserStateLegacyLayout.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>

namespace plumora::testing {
namespace {

// A home whose defaults file holds the older single-user layout (tests/fixtures/userstate).
class LegacyMigration : public ::testing::Test
{
protected:
    LegacyMigration()
    {
        QDir().mkpath(QFileInfo(defaultsFile()).absolutePath());
        QFile::copy(fixturePath("userstate/single-user-layout.json"), defaultsFile());
        QFile::setPermissions(defaultsFile(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString defaultsFile() const { return home.paths().userDefaultsFile(); }
    std::unique_ptr<UserDefaults> openDefaults() { return UserDefaults::openFile(defaultsFile(), clock); }

    // The config folder moved aside and a plain file put in its place: no write can land,
    // whoever runs the test (even root), and the file as it was comes back afterwards.
    void blockWrites()
    {
        ASSERT_TRUE(QDir().rename(configFolder(), configFolder() + ".aside"));
        QFile blocker(configFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    void unblockWrites()
    {
        ASSERT_TRUE(QFile::remove(configFolder()));
        ASSERT_TRUE(QDir().rename(configFolder() + ".aside", configFolder()));
    }
    QString configFolder() const { return QFileInfo(defaultsFile()).absolutePath(); }

    TemporaryHome home;
    VirtualClock clock{QDateTime(QDate(2026, 5, 3), QTime(12, 0), Qt::UTC)};
};

TEST_F(LegacyMigration, MovesEveryKindToTheFirstSignedInUserAndForgetsTheOlderKeys)
{
    auto defaults = openDefaults();
    UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});

    EXPECT_EQ(model.companionProgressionState("moss-wisp").level, 3);
    EXPECT_EQ(model.companionProgressionState("ember-fox").totalXP, 12);
    EXPECT_EQ(model.companionCareState("moss-wisp").care, 55);
    EXPECT_EQ(model.companionCareState("moss-wisp").lastDecayTickAt,
              ReferenceDate::fromSecondsSinceReference(799416000));
    EXPECT_EQ(model.inventoryState("moss-wisp").equippedAccessory, PlumoraInventoryAccessory::blueCap);
    EXPECT_EQ(model.inventoryFoodQuantity(PlumoraInventoryFood::carrot), 0);
    for (const QString companion : {"moss-wisp", "ember-fox"})
        EXPECT_EQ(model.companionV1StateModifiedAt(kAda, companion), clock.now()) << companion.toStdString();
    EXPECT_EQ(model.accountV1StateModifiedAt(kAda), clock.now());
    EXPECT_TRUE(model.legacyLayout().progressionStateByCompanionID().empty());
    EXPECT_EQ(model.legacyLayout().inventoryLedgerState(), PlumoraInventoryLedgerState::defaultLedger());

    clock.advance(UserDefaults::kFlushInterval);
    auto reread = openDefaults();
    for (const QString& key :
         {UserStateKeys::legacyProgressionState, UserStateKeys::legacyCareState,
          UserStateKeys::legacyInventoryState, UserStateKeys::legacyInventoryLedgerState})
        EXPECT_FALSE(reread->contains(key)) << key.toStdString();
    EXPECT_EQ(reread->string("plumora.selectedPackID"), QString("moss-wisp")) << "other keys stay";
    UserStateModel nextLaunch({.clock = clock, .defaults = *reread, .initialStateUserKey = kAda});
    EXPECT_EQ(nextLaunch.companionProgressionState("moss-wisp").level, 3);
}

TEST_F(LegacyMigration, AUserWhoHasAKindKeepsItAndTheOlderCopyWaitsForAnother)
{
    {
        auto defaults = openDefaults();
        defaults->setJson(
            UserStateKeys::progressionState,
            Json{{kAda.toStdString(),
                  {{"moss-wisp", {{"level", 9}, {"totalXP", 0}, {"levelXP", 0}, {"xpToNextLevel", 10}}}}}});
    }
    auto defaults = openDefaults();
    UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    EXPECT_EQ(model.companionProgressionState("moss-wisp").level, 9) << "not overwritten";
    EXPECT_FALSE(model.progressionStateByUserKey().at(kAda).contains("ember-fox"));
    EXPECT_EQ(model.legacyLayout().progressionStateByCompanionID().size(), 2u);
    EXPECT_TRUE(defaults->contains(UserStateKeys::legacyProgressionState));
    EXPECT_EQ(model.companionCareState("moss-wisp").care, 55) << "the other kinds still move";

    model.legacyLayout().migrateLegacyV1StateToUserIfNeeded(kBo);
    EXPECT_EQ(model.progressionStateByUserKey().at(kBo).at("moss-wisp").level, 3);
    EXPECT_FALSE(model.careStateByUserKey().contains(kBo)) << "care already went to the first user";
    EXPECT_FALSE(defaults->contains(UserStateKeys::legacyProgressionState));
}

TEST_F(LegacyMigration, ASecondCallMovesNothingAndOnlyRewritesTheStamps)
{
    auto defaults = openDefaults();
    UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    const auto care = model.careStateByUserKey();
    clock.advance(std::chrono::hours(1));
    model.legacyLayout().migrateLegacyV1StateToUserIfNeeded(kAda);
    model.legacyLayout().migrateLegacyV1StateToUserIfNeeded(kBo);
    EXPECT_EQ(model.careStateByUserKey(), care);
    EXPECT_EQ(model.companionV1StateModifiedAt(kAda, "moss-wisp"), clock.now().addSecs(-3600));
    EXPECT_FALSE(model.companionV1StateModifiedAtByUserKey().contains(kBo));
}

TEST_F(LegacyMigration, AGuestStartMovesNothing)
{
    auto defaults = openDefaults();
    UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = std::nullopt});
    EXPECT_EQ(model.legacyLayout().careStateByCompanionID().size(), 1u);
    EXPECT_TRUE(defaults->contains(UserStateKeys::legacyCareState));
}

TEST(LegacyMigrationDefaults, AnUntouchedLegacyLedgerIsNeverMoved)
{
    VirtualClock clock;
    auto defaults = UserDefaults::inMemory();
    defaults->setJson(UserStateKeys::legacyInventoryLedgerState,
                      PlumoraInventoryLedgerState::defaultLedger().toJson());
    UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    EXPECT_FALSE(model.inventoryLedgerStateByUserKey().contains(kAda));
    EXPECT_TRUE(defaults->contains(UserStateKeys::legacyInventoryLedgerState));
    EXPECT_FALSE(model.accountV1StateModifiedAt(kAda).has_value());
}

TEST(LegacyMigrationDefaults, AnUnreadableLegacyValueStaysWhereItIs)
{
    VirtualClock clock;
    auto defaults = UserDefaults::inMemory();
    defaults->setJson(UserStateKeys::legacyInventoryLedgerState, Json{{"accessoryParts", "broken"}});
    defaults->setJson(UserStateKeys::legacyCareState, Json("broken"));
    UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    EXPECT_EQ(model.legacyLayout().inventoryLedgerState(), PlumoraInventoryLedgerState::defaultLedger());
    EXPECT_TRUE(defaults->contains(UserStateKeys::legacyInventoryLedgerState));
    EXPECT_EQ(defaults->json(UserStateKeys::legacyCareState), Json("broken"));
}

TEST_F(LegacyMigration, AFailedWriteKeepsTheOlderKeysForTheNextStart)
{
    {
        auto defaults = openDefaults();
        blockWrites();
        UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
        EXPECT_EQ(model.companionCareState("moss-wisp").care, 55) << "the moved state serves this run";
        EXPECT_TRUE(defaults->writeProblem().has_value());
        EXPECT_TRUE(defaults->contains(UserStateKeys::legacyCareState));
        EXPECT_TRUE(defaults->contains(UserStateKeys::legacyInventoryLedgerState));
        model.legacyLayout().migrateLegacyV1StateToUserIfNeeded(kBo);
        EXPECT_FALSE(model.careStateByUserKey().contains(kBo)) << "moved once in a run, even unwritten";
    }
    unblockWrites(); // nothing reached the disk: the next start still finds the older layout

    auto defaults = openDefaults();
    UserStateModel nextStart({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    EXPECT_EQ(nextStart.companionCareState("moss-wisp").care, 55);
    EXPECT_FALSE(defaults->contains(UserStateKeys::legacyCareState));
}

TEST_F(LegacyMigration, OlderKeysGoOnceALaterWriteLands)
{
    auto defaults = openDefaults();
    blockWrites();
    UserStateModel model({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    ASSERT_TRUE(defaults->contains(UserStateKeys::legacyProgressionState));
    unblockWrites();
    model.legacyLayout().migrateLegacyV1StateToUserIfNeeded(
        kAda); // as the synchronisation does at its next start
    EXPECT_FALSE(defaults->contains(UserStateKeys::legacyProgressionState));
    ASSERT_TRUE(defaults->flush());
    auto reread = openDefaults();
    EXPECT_FALSE(reread->contains(UserStateKeys::legacyProgressionState));
    EXPECT_EQ(UserStateModel({.clock = clock, .defaults = *reread, .initialStateUserKey = kAda})
                  .companionProgressionState("moss-wisp")
                  .level,
              3);
}

} // namespace
} // namespace plumora::testing
