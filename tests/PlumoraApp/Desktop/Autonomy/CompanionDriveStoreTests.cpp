#include "PlumoraApp/Desktop/Autonomy/CompanionDriveStore.h"

#include "PlumoraAppSupport/Json.h"
#include "PlumoraAppSupport/ReferenceDate.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

using Kind = BehaviorCandidate::Dispatch::Kind;

const QString kNeedsKey = QString::fromLatin1(CompanionDriveStore::needsByUserKey);
const QString kAda = QStringLiteral("ada");
const QString kBob = QStringLiteral("bob");

// Local midday, so the needs relax toward the midday set points whatever the machine's zone.
QDateTime localNoon()
{
    return QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::LocalTime);
}

BehaviorCandidate behavior(BehaviorArchetype archetype)
{
    return {archetype, CompanionBehaviorTuning::standard().place(archetype),
            BehaviorCandidate::Dispatch::of(Kind::sit)};
}

class CompanionDriveStoreTest : public ::testing::Test
{
protected:
    QString defaultsFile() const { return home.paths().userDefaultsFile(); }
    std::unique_ptr<UserDefaults> openDefaults() { return UserDefaults::openFile(defaultsFile(), clock); }
    void installDefaults(const QString& fixture)
    {
        QDir().mkpath(QFileInfo(defaultsFile()).absolutePath());
        ASSERT_TRUE(QFile::copy(fixturePath(fixture), defaultsFile()));
        QFile::setPermissions(defaultsFile(), QFile::ReadOwner | QFile::WriteOwner);
    }
    Json storedEntries(UserDefaults& defaults) const { return defaults.json(kNeedsKey).value_or(Json()); }

    TemporaryHome home;
    VirtualClock clock{localNoon().toUTC()};
};

TEST_F(CompanionDriveStoreTest, AUserWithoutAnEntryStartsAtFiftyAndNeutral)
{
    auto defaults = UserDefaults::inMemory();
    CompanionDriveStore store({.clock = clock, .defaults = *defaults, .stateUserKey = kAda});
    EXPECT_EQ(store.needs(), CompanionNeeds{});
    EXPECT_EQ(store.lineName(), QStringLiteral("neutral"));
    EXPECT_EQ(store.drive().lastDecayAt(), clock.now());
}

TEST_F(CompanionDriveStoreTest, ARelaunchCatchesUpTheTimeTheProgramWasClosed)
{
    {
        auto defaults = openDefaults();
        CompanionDriveStore store({.clock = clock, .defaults = *defaults, .stateUserKey = kAda});
        store.persistIfNeeded(true, clock.now());
        ASSERT_TRUE(defaults->flush());
    }
    clock.advance(seconds(600));
    auto defaults = openDefaults();
    CompanionDriveStore store({.clock = clock, .defaults = *defaults, .stateUserKey = kAda});
    EXPECT_NEAR(store.energyDeficit(), 60.06, 0.01);
    EXPECT_NEAR(store.playDeficit(), 72.18, 0.01);
    EXPECT_NEAR(store.curiosityDeficit(), 67.75, 0.01);
    EXPECT_NEAR(store.comfortDeficit(), 62.90, 0.01);

    // A quit writes the caught-up needs and the new decay mark.
    store.persistIfNeeded(true, clock.now());
    const Json entry = storedEntries(*defaults).at("ada");
    EXPECT_NEAR(entry.at("playDeficit").get<double>(), 72.18, 0.01);
    EXPECT_EQ(entry.at("lastDecayAt").get<double>(), ReferenceDate(clock.now()).secondsSinceReference());
}

TEST_F(CompanionDriveStoreTest, ADamagedEntryCostsOnlyThatEntry)
{
    installDefaults(QStringLiteral("behavior/needs-with-a-damaged-entry.json"));
    auto defaults = openDefaults();
    CompanionDriveStore store({.clock = clock, .defaults = *defaults, .stateUserKey = kBob});
    // Bob's entry cannot be read: he starts afresh, and the reason names his entry.
    EXPECT_EQ(store.needs(), CompanionNeeds{});
    ASSERT_EQ(store.storedEntryProblems().size(), 2u);
    EXPECT_EQ(store.storedEntryProblems()[0].path, QStringList{kBob});
    EXPECT_EQ(store.storedEntryProblems()[1].path, QStringList{QStringLiteral("dee")});

    store.applyOutcome(behavior(BehaviorArchetype::hop), clock.now());
    const Json stored = storedEntries(*defaults);
    EXPECT_EQ(stored.at("ada").at("line"), "watching");
    EXPECT_EQ(stored.at("cyd").at("energyDeficit"), 90);
    EXPECT_EQ(stored.at("bob").at("line"), "windingDown");
    // What could not be read is kept aside, not destroyed.
    const auto aside = defaults->json(kNeedsKey + QStringLiteral(".unreadable"));
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->at("bob").at("energyDeficit"), "tired");
    EXPECT_TRUE(aside->at("dee").is_object());
}

TEST_F(CompanionDriveStoreTest, AStoredValueOfAnotherKindIsKeptAsideBeforeTheFirstWrite)
{
    auto defaults = UserDefaults::inMemory();
    defaults->setString(kNeedsKey, QStringLiteral("not a map"));
    CompanionDriveStore store({.clock = clock, .defaults = *defaults, .stateUserKey = kAda});
    EXPECT_EQ(store.needs(), CompanionNeeds{});
    store.persistIfNeeded(true, clock.now());
    EXPECT_TRUE(storedEntries(*defaults).contains("ada"));
    EXPECT_EQ(defaults->string(kNeedsKey + QStringLiteral(".unreadable")), QStringLiteral("not a map"));
}

TEST_F(CompanionDriveStoreTest, UnforcedWritesComeAtMostEveryThirtySeconds)
{
    auto defaults = UserDefaults::inMemory();
    CompanionDriveStore store({.clock = clock, .defaults = *defaults, .stateUserKey = kAda});
    int writes = 0;
    QObject::connect(defaults.get(), &UserDefaults::valueChanged, [&](const QString& key) {
        if (key == kNeedsKey)
            ++writes;
    });
    store.applyOutcome(behavior(BehaviorArchetype::sit), clock.now());
    clock.advance(seconds(10));
    store.applyOutcome(behavior(BehaviorArchetype::hop), clock.now());
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(storedEntries(*defaults).at("ada").at("line"), "settling") << "the second outcome waits";

    clock.advance(seconds(20));
    store.beginBehavior(behavior(BehaviorArchetype::restNap), clock.now());
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(storedEntries(*defaults).at("ada").at("line"), "resting");

    store.persistIfNeeded(true, clock.now());
    EXPECT_EQ(writes, 3) << "a forced write ignores the interval";
}

TEST_F(CompanionDriveStoreTest, AGuestsNeedsLiveInMemoryOnly)
{
    auto defaults = UserDefaults::inMemory();
    CompanionDriveStore store({.clock = clock, .defaults = *defaults, .stateUserKey = std::nullopt});
    store.applyOutcome(behavior(BehaviorArchetype::restNap), clock.now());
    store.persistIfNeeded(true, clock.now());
    EXPECT_FALSE(defaults->contains(kNeedsKey));
    EXPECT_EQ(store.energyDeficit(), 22);
}

TEST_F(CompanionDriveStoreTest, SwitchingUsersLoadsTheNewUsersNeedsAtOnce)
{
    auto defaults = UserDefaults::inMemory();
    {
        CompanionDriveStore bobsStore({.clock = clock, .defaults = *defaults, .stateUserKey = kBob});
        bobsStore.applyOutcome(behavior(BehaviorArchetype::restNap), clock.now()); // energy 22, comfort 40
    }
    CompanionDriveStore store({.clock = clock, .defaults = *defaults, .stateUserKey = kAda});
    store.applyOutcome(behavior(BehaviorArchetype::hop), clock.now()); // written: energy 75
    clock.advance(seconds(5));
    store.applyOutcome(behavior(BehaviorArchetype::hop), clock.now()); // throttled: energy 100

    QSignalSpy needs(&store, &CompanionDriveStore::needsChanged);
    QSignalSpy line(&store, &CompanionDriveStore::lineChanged);
    store.setStateUserKey(kBob);
    EXPECT_EQ(needs.count(), 1);
    EXPECT_EQ(line.count(), 1);
    // Bob's needs, caught up by the five seconds since his entry was written.
    EXPECT_NEAR(store.energyDeficit(), 22, 0.5);
    EXPECT_EQ(store.lineName(), QStringLiteral("waking"));

    // Whatever is written now is Bob's; Ada keeps her entry as last written.
    store.persistIfNeeded(true, clock.now());
    const Json stored = storedEntries(*defaults);
    EXPECT_NEAR(stored.at("ada").at("energyDeficit").get<double>(), 75, 0.01);
    EXPECT_NEAR(stored.at("bob").at("energyDeficit").get<double>(), 22, 0.5);

    // Signing out keeps the needs of nobody on disk and writes nothing.
    store.setStateUserKey(std::nullopt);
    EXPECT_EQ(store.needs(), CompanionNeeds{});
    store.persistIfNeeded(true, clock.now());
    EXPECT_EQ(storedEntries(*defaults), stored);
}

TEST_F(CompanionDriveStoreTest, TheSameKeyAgainChangesNothing)
{
    auto defaults = UserDefaults::inMemory();
    CompanionDriveStore store({.clock = clock, .defaults = *defaults, .stateUserKey = kAda});
    store.applyOutcome(behavior(BehaviorArchetype::hop), clock.now());
    const CompanionNeeds afterHop = store.needs();
    store.setStateUserKey(kAda);
    EXPECT_EQ(store.needs(), afterHop);
    EXPECT_EQ(store.drive().lastArchetype(), BehaviorArchetype::hop);
}

TEST_F(CompanionDriveStoreTest, AdvancingAndNudgingAreNotWritten)
{
    auto defaults = UserDefaults::inMemory();
    CompanionDriveStore store({.clock = clock, .defaults = *defaults, .stateUserKey = kAda});
    QSignalSpy needs(&store, &CompanionDriveStore::needsChanged);
    clock.advance(seconds(60));
    store.advance(clock.now(), UserPresence::away);
    store.nudgeForContextChange();
    EXPECT_EQ(needs.count(), 2);
    EXPECT_FALSE(defaults->contains(kNeedsKey));
}

} // namespace
} // namespace plumora::testing
