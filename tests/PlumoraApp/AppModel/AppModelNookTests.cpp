// The nook's operations in the production composition: the store on the program's defaults, the
// status line, the sign-in gate, care, XP, the day's mission and the analytics event of a new
// nook, and the overlay's click-through after a change of editing. Sim platform, virtual clock,
// a defaults file in a temporary home, analytics against its loopback double.

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraCore/Models/PlumoraUserProfile.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "TestSupport/AnalyticsServiceDouble.h"
#include "TestSupport/QtPrinters.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

namespace plumora::testing {
namespace {

const QString kNookUserKey = QStringLiteral("ada-user");
using State = PlumoraCompanionNookCustomizationState;
using Placements = std::map<QString, QString>;

class NookOverlayCounter final : public OverlayHost
{
public:
    void rebuildOverlay() override {}
    void migrateOverlay(const QString&) override {}
    void syncOverlayVisibility() override {}
    void syncOverlayInteractionMode() override { ++syncs; }
    void focusOverlayForDesktopInteraction() override {}
    void setDesktopOverlayElevatedAboveSharedMenu(bool) override {}
    QList<quint32> desktopCameraExcludedWindowIDs() override { return {}; }
    void toggleDesktopChatNook() override {}
    int syncs = 0;
};

class NookComposition : public AppModelTestEnvironment
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.quests =
            questsOff ? PlumoraFeatureAvailability::off : PlumoraFeatureAvailability::enabled;
        defaults = UserDefaults::openFile(defaultsFile(), clock);
        analytics = std::make_unique<PostHogAnalyticsService>(
            AnalyticsSettings{QStringLiteral("phc_project"), analyticsBackend.host() + "/"}, network, clock,
            TelemetryScrubber(TelemetryScrubber::Identity{"/home/wren", "wren"}));
        QSignalSpy flags(analytics.get(), &PostHogAnalyticsService::featureFlagsReceived);
        analytics->setup();
        ASSERT_TRUE(flags.wait(5000));
        build();
        signIn();
    }

    void build()
    {
        AppModelEnvironment env = environment();
        env.analytics = analytics.get();
        model = std::make_unique<AppModel>(env);
    }

    QString defaultsFile() const { return root.path() + QStringLiteral("/config/defaults.json"); }

    void signIn()
    {
        PlumoraUserProfile profile;
        profile.isAuthenticated = true;
        profile.id = QStringLiteral("user-1");
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        userState().setStateUserKey(kNookUserKey);
    }
    void signOut()
    {
        const PlumoraUserProfile guest;
        model->stateParts().access->setUserProfile(guest);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(guest, false));
        userState().setStateUserKey(std::nullopt);
    }
    void useCompanion(const char* packID) { userState().setSelectedPackID(QString::fromLatin1(packID)); }

    UserStateModel& userState() { return *model->stateParts().userState; }
    NookCustomizationActions& nook() { return *model->nookParts().actions; }
    NookCustomizationStore& store() { return *model->nookParts().store; }
    NookPresentationModel& presentation() { return *model->stateParts().nook; }
    QString status() { return model->settingsParts().status->statusMessage(); }
    Placements placements() { return store().activeNookState().placementsBySlotID; }
    qint64 care() { return userState().companionCareState(userState().activeProgressionCompanionID()).care; }
    qint64 xp()
    {
        return userState().companionProgressionState(userState().activeProgressionCompanionID()).totalXP;
    }
    std::optional<QString> gateMessage()
    {
        return model->accountParts().account->profileAuth()->statusMessage();
    }

    // Today's journey day with the nook mission.
    void storeNookMission()
    {
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QDate today = clock.now().toTimeZone(zone).date();
        PlumoraMissionLedgerState ledger;
        ledger.tutorialAnchorDate = ReferenceDate(today.addDays(-2).startOfDay(zone));
        ledger.dailyMissionSet =
            PlumoraDailyMissionSetState{.startOfDay = ReferenceDate(today.startOfDay(zone)),
                                        .source = PlumoraDailyMissionSource::tutorial,
                                        .tutorialDay = 3,
                                        .missions = {{.id = QStringLiteral("change-nook"),
                                                      .feature = PlumoraV1MissionFeature::nookEquip,
                                                      .goalValue = 1},
                                                     {.id = QStringLiteral("d3-chat"),
                                                      .feature = PlumoraV1MissionFeature::companionTextChat,
                                                      .goalValue = 3}}};
        userState().setMissionLedgerStateByUserKey({{kNookUserKey, ledger}});
    }
    bool nookMissionDone()
    {
        for (const auto& mission :
             userState().missionLedgerStateByUserKey().at(kNookUserKey).dailyMissionSet->missions)
            if (mission.id == u"change-nook")
                return mission.claimed || mission.progressValue >= 1;
        return false;
    }
    std::vector<Json> nookEvents()
    {
        analytics->flush();
        std::vector<Json> found;
        for (const Json& event : analyticsBackend.events())
            if (event.at("event") == "nook_customized")
                found.push_back(event);
        return found;
    }

    bool questsOff = false;
    AnalyticsServiceDouble analyticsBackend;
    QNetworkAccessManager network;
    std::unique_ptr<PostHogAnalyticsService> analytics;
    std::unique_ptr<AppModel> model;
};

// --- Choosing a scene

TEST_F(NookComposition, ANewSceneIsCareXPTheMissionAndOneAnalyticsEvent)
{
    useCompanion("doge");
    storeNookMission();
    const qint64 careBefore = care();
    const qint64 xpBefore = xp();

    nook().activateNookScene(QStringLiteral("rainy-forest"));

    EXPECT_EQ(status(), QStringLiteral("Sample Companion's nook is set to Rainy Forest"));
    EXPECT_EQ(store().activeNookScene().id, QStringLiteral("rainy-forest"));
    EXPECT_GT(care(), careBefore);
    EXPECT_GT(xp(), xpBefore);
    EXPECT_TRUE(nookMissionDone());
    analytics->flush();
    ASSERT_TRUE(analyticsBackend.waitForEvents(1));
    const auto events = nookEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0]["properties"]["companion_id"], "doge");
    EXPECT_EQ(events[0]["properties"]["scene_id"], "rainy-forest");
}

TEST_F(NookComposition, TheSceneAlreadyShownOnlySaysSoAndReselects)
{
    useCompanion("doge");
    storeNookMission();
    presentation().setSelectedNookFurnitureItemID(QStringLiteral("moon-charm"));
    const qint64 careBefore = care();

    nook().activateNookScene(QStringLiteral("brisko-bedroom"));

    EXPECT_EQ(status(), QStringLiteral("Sample Companion's nook is set to Window Bedroom"));
    EXPECT_EQ(presentation().selectedNookFurnitureItemID(), QStringLiteral("wallpaper-teal"));
    EXPECT_EQ(care(), careBefore);
    EXPECT_FALSE(nookMissionDone());
    EXPECT_TRUE(nookEvents().empty());
    EXPECT_EQ(placements().size(), 5) << "the defaults are written in";
}

TEST_F(NookComposition, ActivationIsRefusedOffTheFlagForAGuestAndForAnotherCompanionsRoom)
{
    useCompanion("doge");
    nook().activateNookScene(QStringLiteral("doru-room"));
    EXPECT_EQ(store().activeNookState(), State{}) << "not offered: nothing happens";

    signOut();
    nook().activateNookScene(QStringLiteral("rainy-forest"));
    EXPECT_EQ(gateMessage(), QStringLiteral("Create an account to style Sample Companion's nook."));
    EXPECT_EQ(store().activeNookState(), State{});
}

class NookCompositionNooksOff : public NookComposition
{
protected:
    void SetUp() override
    {
        configuration.featureFlags.nooks = PlumoraFeatureAvailability::off;
        NookComposition::SetUp();
    }
};

// Without quests no mission claim raises care, so what the nook itself gives shows alone.
class NookCompositionQuestsOff : public NookComposition
{
protected:
    void SetUp() override
    {
        questsOff = true;
        NookComposition::SetUp();
    }
};

TEST_F(NookCompositionQuestsOff, OnlyANewSceneIsCare)
{
    useCompanion("doge");
    const qint64 careBefore = care();
    nook().setNookFurnitureItem(QStringLiteral("shelf-books"), QStringLiteral("right-decor"));
    nook().clearNookSlot(QStringLiteral("right-decor"));
    nook().resetActiveNookLayout();
    EXPECT_EQ(care(), careBefore);
    nook().activateNookScene(QStringLiteral("sunflower-field"));
    EXPECT_GT(care(), careBefore);
}

TEST_F(NookCompositionNooksOff, ActivationOnlySaysComingSoonButPlacingStillWorks)
{
    useCompanion("doge");
    nook().activateNookScene(QStringLiteral("rainy-forest"));
    EXPECT_EQ(status(), QStringLiteral("Nooks are coming soon"));
    EXPECT_EQ(store().activeNookState(), State{});
    nook().setNookFurnitureItem(QStringLiteral("tea-lamp"), QStringLiteral("left-decor"));
    EXPECT_EQ(status(), QStringLiteral("Tea Lamp placed in Left"));
}

// --- Placing, clearing, resetting

TEST_F(NookComposition, PlacingMovesAnItemFromItsOtherClearableSlotAndIsTheMissionOnly)
{
    useCompanion("doge");

    nook().setNookFurnitureItem(QStringLiteral("shelf-books"), QStringLiteral("right-decor"));

    EXPECT_EQ(status(), QStringLiteral("Book Rail placed in Right"));
    EXPECT_EQ(placements().at(QStringLiteral("right-decor")), QStringLiteral("shelf-books"));
    EXPECT_EQ(placements().at(QStringLiteral("left-decor")), QString()) << "one item stands once";
    EXPECT_TRUE(nookEvents().empty());

    storeNookMission();
    nook().setNookFurnitureItem(QStringLiteral("shelf-books"), QStringLiteral("right-decor"));
    EXPECT_TRUE(nookMissionDone()) << "the same item again still counts for the day's mission";
}

TEST_F(NookComposition, RefusalsChangeNothing)
{
    useCompanion("wrenlo");
    const struct
    {
        const char* name;
        const char* item;
        const char* slot;
    } rows[] = {{"no such slot", "wrenlo_decor_cactus", "attic"},
                {"no such item", "shelf-books", "left-decor-front"},
                {"a kind the slot does not take", "wrenlo_decor_cactus", "left-wall"},
                {"a slot still locked", "wrenlo_decor_cactus", "right-decor-back-top"}};
    for (const auto& row : rows) {
        model->settingsParts().status->setStatusMessage(QString());
        nook().setNookFurnitureItem(QString::fromLatin1(row.item), QString::fromLatin1(row.slot));
        EXPECT_EQ(status(), QStringLiteral("That item does not fit this nook slot")) << row.name;
        EXPECT_TRUE(placements().empty()) << row.name;
    }
}

TEST_F(NookComposition, ReplacingTheBooksNightstandClearsAndLocksThePlaceOnTop)
{
    useCompanion("wrenlo");
    nook().setNookFurnitureItem(QStringLiteral("wrenlo_furniture_nightstand_books_white"),
                                QStringLiteral("right-decor-back"));
    nook().setNookFurnitureItem(QStringLiteral("wrenlo_decor_cactus"),
                                QStringLiteral("right-decor-back-top"));
    EXPECT_EQ(placements().at(QStringLiteral("right-decor-back-top")), QStringLiteral("wrenlo_decor_cactus"));

    nook().setNookFurnitureItem(QStringLiteral("wrenlo_decor_bush_plant"),
                                QStringLiteral("right-decor-back"));
    EXPECT_EQ(placements().at(QStringLiteral("right-decor-back-top")), QString());

    nook().setNookFurnitureItem(QStringLiteral("wrenlo_furniture_nightstand_books_white"),
                                QStringLiteral("right-decor-back"));
    EXPECT_EQ(placements().at(QStringLiteral("right-decor-back-top")), QString())
        << "the place stays empty until the user fills it again";
}

TEST_F(NookComposition, InTheDoruRoomADuplicateLeavesOnlyItsOwnSide)
{
    useCompanion("doru");
    nook().setNookFurnitureItem(QStringLiteral("decor-lamp"), QStringLiteral("left-decor-b"));
    EXPECT_EQ(placements().at(QStringLiteral("left-decor-b")), QStringLiteral("decor-lamp"));
    EXPECT_EQ(placements().at(QStringLiteral("left-decor-a")), QString());
    EXPECT_EQ(placements().at(QStringLiteral("right-decor-a")), QStringLiteral("decor-lamp"));
    EXPECT_EQ(status(), QStringLiteral("Lamp placed in Left B"));
}

TEST_F(NookComposition, ANonClearableSlotKeepsItsItemWhenTheItemIsPlacedAgain)
{
    useCompanion("zuva");
    nook().setNookFurnitureItem(QStringLiteral("couch_red"), QStringLiteral("couch"));
    EXPECT_EQ(placements().at(QStringLiteral("couch")), QStringLiteral("couch_red"));
    nook().clearNookSlot(QStringLiteral("couch"));
    EXPECT_EQ(placements().at(QStringLiteral("couch")), QStringLiteral("couch_red"))
        << "the couch cannot be emptied";
}

TEST_F(NookComposition, TheToggleFillsWithAFittingSelectionAndOtherwiseClears)
{
    useCompanion("doge");
    presentation().setSelectedNookFurnitureItemID(QStringLiteral("moon-charm"));
    nook().toggleNookSlot(QStringLiteral("left-decor"));
    EXPECT_EQ(placements().at(QStringLiteral("left-decor")), QStringLiteral("moon-charm"));

    nook().toggleNookSlot(QStringLiteral("window-view"));
    EXPECT_EQ(placements().at(QStringLiteral("window-view")), QString())
        << "a cushion does not fit: the slot clears";
    nook().toggleNookSlot(QStringLiteral("attic"));
    EXPECT_FALSE(placements().contains(QStringLiteral("attic")));
}

TEST_F(NookComposition, ClearingASlotTheSceneLacksStoresNothing)
{
    useCompanion("doge");
    nook().clearNookSlot(QStringLiteral("attic"));
    EXPECT_FALSE(defaults->contains(NookCustomizationStore::defaultsKey));
    EXPECT_EQ(store().activeNookState(), State{});
}

TEST_F(NookComposition, ResetWritesTheDefaultsAndAGuestIsSentToSignIn)
{
    useCompanion("doge");
    nook().clearNookSlot(QStringLiteral("left-decor"));
    nook().resetActiveNookLayout();
    EXPECT_EQ(status(), QStringLiteral("Window Bedroom layout reset"));
    EXPECT_EQ(placements(), store().activeNookScene().defaultPlacements);

    signOut();
    model->settingsParts().status->setStatusMessage(QString());
    nook().resetActiveNookLayout();
    nook().clearNookSlot(QStringLiteral("left-decor"));
    EXPECT_NE(status(), QStringLiteral("Window Bedroom layout reset"));
    EXPECT_EQ(gateMessage(), QStringLiteral("Create an account to style Sample Companion's nook."));
}

// --- The store on the program's defaults

TEST_F(NookComposition, ASceneSwitchReachesTheDefaultsFileAndASecondModelReadsItBack)
{
    useCompanion("doge");
    nook().activateNookScene(QStringLiteral("mushroom-castle"));
    clock.advance(seconds(1));
    model.reset();
    defaults = UserDefaults::openFile(defaultsFile(), clock);
    const auto stored = defaults->json(NookCustomizationStore::defaultsKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["ada-user"]["doge"]["selectedSceneID"], "mushroom-castle");

    build();
    signIn();
    useCompanion("doge");
    EXPECT_EQ(store().activeNookScene().id, QStringLiteral("mushroom-castle"));
}

TEST_F(NookComposition, ChoosingAnotherCompanionSelectsTheFirstItemOfItsRoom)
{
    useCompanion("doge");
    EXPECT_EQ(presentation().selectedNookFurnitureItemID(), QStringLiteral("wallpaper-teal"));
    useCompanion("doru");
    EXPECT_EQ(presentation().selectedNookFurnitureItemID(), QStringLiteral("couch-wood-original"));
    useCompanion("wrenlo");
    EXPECT_EQ(presentation().selectedNookFurnitureItemID(), QStringLiteral("wrenlo_wallpaper_pink"));
}

// --- Editing and the overlay

TEST_F(NookComposition, EditingResyncsTheOverlaysClickThrough)
{
    NookOverlayCounter overlay;
    std::optional<OverlayHostRelay::Joined> overlayJoined(std::in_place, overlayRelay, overlay);
    useCompanion("doge");
    nook().toggleNookEditing();
    EXPECT_TRUE(presentation().nookEditingEnabled());
    EXPECT_GT(overlay.syncs, 0);
    overlayJoined.reset();
}

} // namespace
} // namespace plumora::testing
