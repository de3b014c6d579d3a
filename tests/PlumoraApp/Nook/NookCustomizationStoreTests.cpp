#include "PlumoraApp/Nook/NookCustomizationStore.h"
#include "PlumoraApp/UserState/UserStateModel.h"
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

const QString kAda = QStringLiteral("ada-user");
const QString kGrace = QStringLiteral("grace-user");
using State = PlumoraCompanionNookCustomizationState;

// The store over in-memory defaults, for a user (or a guest) and a selected pack.
class NookStore : public ::testing::Test
{
protected:
    struct World
    {
        World(UserDefaults& defaults, std::optional<QString> user, Clock& clock, const QString& packID)
            : userState({.clock = clock, .defaults = defaults, .initialStateUserKey = user}),
              store({.defaults = defaults, .userState = userState})
        {
            userState.setSelectedPackID(packID);
        }
        UserStateModel userState;
        NookCustomizationStore store;
    };

    std::unique_ptr<World> world(std::optional<QString> user = kAda,
                                 const QString& packID = QStringLiteral("doge"))
    {
        return std::make_unique<World>(*defaults, std::move(user), clock, packID);
    }

    VirtualClock clock;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST_F(NookStore, NothingStoredReadsTheFreshStateAndItsScene)
{
    auto ada = world();
    EXPECT_EQ(ada->store.nookCustomizationState(QStringLiteral("doge")), State{});
    EXPECT_EQ(ada->store.activeNookScene().id, QStringLiteral("brisko-bedroom"));
    EXPECT_EQ(NookCustomizationStore::resolvedNookScene(QStringLiteral("zuva"), State{}).id,
              QStringLiteral("zuva-room"))
        << "a companion with a room of its own never shows the shared default";
    EXPECT_FALSE(defaults->contains(NookCustomizationStore::defaultsKey)) << "reading stores nothing";
}

TEST_F(NookStore, AChangeIsReadBackByASecondModelOnTheSameDefaults)
{
    {
        auto ada = world();
        ada->store.updateNookCustomizationState(QStringLiteral("doge"), [](State& state) {
            state.selectedSceneID = QStringLiteral("rainy-forest");
        });
        ada->store.updateNookCustomizationState(QStringLiteral("zuva"), [](State& state) {
            state.selectedSceneID = QStringLiteral("zuva-room");
            state.placementsBySlotID[QStringLiteral("couch")] = QStringLiteral("couch_red");
        });
    }
    auto again = world();
    EXPECT_EQ(again->store.nookCustomizationState(QStringLiteral("doge")).selectedSceneID,
              QStringLiteral("rainy-forest"));
    EXPECT_EQ(again->store.nookCustomizationState(QStringLiteral("zuva"))
                  .placementsBySlotID.at(QStringLiteral("couch")),
              QStringLiteral("couch_red"));
    EXPECT_EQ(again->store.activeNookScene().id, QStringLiteral("rainy-forest"));
}

TEST_F(NookStore, AGuestsChangeIsDroppedAndAnUnchangedStateWritesNothing)
{
    auto guest = world(std::nullopt);
    guest->store.updateNookCustomizationState(
        QStringLiteral("doge"), [](State& state) { state.selectedSceneID = QStringLiteral("rainy-forest"); });
    EXPECT_EQ(guest->store.activeNookState(), State{});
    EXPECT_FALSE(defaults->contains(NookCustomizationStore::defaultsKey));

    auto ada = world();
    QSignalSpy changes(&ada->store, &NookCustomizationStore::nookCustomizationStateByUserKeyChanged);
    ada->store.updateNookCustomizationState(QStringLiteral("doge"), [](State&) {});
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(defaults->contains(NookCustomizationStore::defaultsKey));
}

TEST_F(NookStore, OtherUsersKeepTheirNooksAndReturnWithTheirKey)
{
    auto ada = world();
    ada->store.updateNookCustomizationState(
        QStringLiteral("doge"), [](State& state) { state.selectedSceneID = QStringLiteral("rainy-forest"); });
    ada->userState.setStateUserKey(kGrace);
    EXPECT_EQ(ada->store.activeNookState(), State{});
    ada->store.updateNookCustomizationState(QStringLiteral("doge"), [](State& state) {
        state.selectedSceneID = QStringLiteral("mushroom-castle");
    });
    ada->userState.setStateUserKey(kAda);
    EXPECT_EQ(ada->store.activeNookState().selectedSceneID, QStringLiteral("rainy-forest"));
    EXPECT_EQ(ada->store.nookCustomizationStateByUserKey().size(), 2);
}

TEST_F(NookStore, ASceneOfAnotherCompanionResolvesToTheCompanionsOwnDefault)
{
    const State elsewhere{.selectedSceneID = QStringLiteral("doru-room")};
    EXPECT_EQ(NookCustomizationStore::resolvedNookScene(QStringLiteral("doge"), elsewhere).id,
              QStringLiteral("brisko-bedroom"));
    EXPECT_EQ(NookCustomizationStore::resolvedNookScene(QStringLiteral("zuva"), elsewhere).id,
              QStringLiteral("zuva-room"));
    EXPECT_EQ(NookCustomizationStore::resolvedNookScene(QStringLiteral("doge"),
                                                        {.selectedSceneID = QStringLiteral("x")})
                  .id,
              QStringLiteral("brisko-bedroom"));
}

TEST_F(NookStore, WithoutAPackTheDefaultProgressionCompanionIsUsed)
{
    auto ada = world(kAda, QString());
    ada->userState.setSelectedPackID(std::nullopt);
    ada->store.updateNookCustomizationState(ada->store.activeCompanionID(), [](State& state) {
        state.selectedSceneID = QStringLiteral("rainy-forest");
    });
    EXPECT_TRUE(ada->store.nookCustomizationStateByUserKey().at(kAda).contains(
        QStringLiteral("__plumora_default_progression__")));
}

// A stored map in which one state lacks its version: the rest is kept, and so is the raw value.
TEST(NookStoreOnDisk, OneDamagedStateCostsOnlyItselfAndItsRawValueIsKept)
{
    TemporaryHome home;
    VirtualClock clock;
    const QString file = home.paths().userDefaultsFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(QFile::copy(fixturePath("nook/defaults-with-one-damaged-state.json"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    auto defaults = UserDefaults::openFile(file, clock);
    const std::optional<Json> raw = defaults->json(NookCustomizationStore::defaultsKey);
    ASSERT_TRUE(raw);

    UserStateModel userState({.clock = clock, .defaults = *defaults, .initialStateUserKey = kAda});
    userState.setSelectedPackID(QStringLiteral("zuva"));
    NookCustomizationStore store({.defaults = *defaults, .userState = userState});

    EXPECT_EQ(store.activeNookState().placementsBySlotID.at(QStringLiteral("couch")),
              QStringLiteral("couch_red"));
    EXPECT_EQ(store.nookCustomizationState(QStringLiteral("doge")), State{})
        << "the damaged state is left out";
    userState.setStateUserKey(kGrace);
    EXPECT_EQ(store.nookCustomizationState(QStringLiteral("doge")).selectedSceneID,
              QStringLiteral("sunflower-field"));

    store.updateNookCustomizationState(
        QStringLiteral("doge"), [](State& state) { state.selectedSceneID = QStringLiteral("rainy-forest"); });
    clock.advance(seconds(1));
    auto reopened = UserDefaults::openFile(file, clock);
    EXPECT_EQ(reopened->json(NookCustomizationStore::defaultsKey + QStringLiteral(".unreadable")), raw);
    const Json written = *reopened->json(NookCustomizationStore::defaultsKey);
    EXPECT_EQ(written["ada-user"]["zuva"]["placementsBySlotID"]["couch"], "couch_red");
    EXPECT_EQ(written["grace-user"]["doge"]["selectedSceneID"], "rainy-forest");
}

} // namespace
} // namespace plumora::testing
