#include "CompanionSelectionDoubles.h"
#include "CompanionTestPacks.h"
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Chat/QuietDesktopChatNeighbours.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/ShellHosts/RecordingOverlayHost.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSignalSpy>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

// Waits until every event posted so far has been delivered: what was going to happen has.
void drainPostedEvents()
{
    bool delivered = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&delivered] { delivered = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(waitUntil([&] { return delivered; }));
}

DesktopChatBubble bubble(const QString& text)
{
    return DesktopChatBubble{
        QUuid::createUuid(), DesktopChatBubble::Role::companion, text, {}, DesktopChatBubble::Kind::plain};
}

PlumoraUserProfile signedIn(const QString& id)
{
    PlumoraUserProfile profile;
    profile.id = id;
    profile.isAuthenticated = true;
    return profile;
}

class PackSelection : public VirtualClockTest
{
protected:
    QTemporaryDir imageCache;
    // Loads still waiting end, and what they wake up to runs, before the test's objects go.
    void TearDown() override
    {
        transcriptsJoined.reset();
        selection.reset();
        transcripts.finishAll();
        drainPostedEvents();
    }
    void makeSelection(std::unique_ptr<CompanionSceneLoading> sceneLoading = nullptr)
    {
        if (!sceneLoading) {
            auto gated = std::make_unique<GatedSceneLoading>();
            loading = gated.get();
            sceneLoading = std::move(gated);
        }
        transcriptsJoined.reset();
        selection = std::make_unique<CompanionPackSelection>(
            CompanionPackSelection::Parts{.scene = scene,
                                          .playback = playback,
                                          .clock = clock,
                                          .defaults = *defaults,
                                          .access = access,
                                          .userState = userState,
                                          .chat = chat,
                                          .overlay = overlay,
                                          .policy = {},
                                          .sceneLoading = std::move(sceneLoading)});
        transcriptsJoined = std::make_unique<CompanionTranscriptSourceRelay::Joined>(
            selection->transcriptsRelay(), transcripts);
        hooks.follow(*selection);
    }
    // A distinct loaded state of the test pack's skeleton.
    static LoadedSpineSceneState loadedState()
    {
        return LoadedSpineSceneState{NativeSpineScene::load(pebblePack(), {}), nullptr,
                                     NativeSpineSemanticCatalog{}};
    }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    SeededRandomSource random{3};
    CompanionSceneModel scene{{.clock = clock, .eventAudio = nullptr}};
    CompanionPlaybackModel playback{{.scene = scene, .clock = clock, .random = random}};
    QuietDesktopChatModel chat{
        {.clock = clock, .defaults = *defaults, .companion = scene, .identity = nullptr}};
    AccessModel access{signedIn(QStringLiteral("user-1")), false, clock.now(), QLocale::c()};
    UserStateModel userState{
        {.clock = clock, .defaults = *defaults, .initialStateUserKey = QStringLiteral("user-1")}};
    GatedTranscripts transcripts;
    RecordingSwitchSteps hooks;
    RecordingOverlayHost overlay;
    GatedSceneLoading* loading = nullptr;
    std::unique_ptr<CompanionPackSelection> selection;
    std::unique_ptr<CompanionTranscriptSourceRelay::Joined> transcriptsJoined;
};

TEST_F(PackSelection, RestoresThePersistedSelectionAndOnlyAnExactPlacement)
{
    defaults->setString(QStringLiteral("plumora.selectedPackID"), QStringLiteral("doru"));
    defaults->setString(QStringLiteral("plumora.activePlacement"), QStringLiteral("Notch"));
    makeSelection();
    EXPECT_EQ(scene.state().selectedPackID, QStringLiteral("doru"));
    EXPECT_EQ(scene.activePlacement(), CompanionPlacement::desktop);

    defaults->setString(QStringLiteral("plumora.activePlacement"), QStringLiteral("notch"));
    makeSelection();
    EXPECT_EQ(scene.activePlacement(), CompanionPlacement::notch);
}

TEST_F(PackSelection, TheInitialCompanionLoadsARealSceneThatPlaysItsIdle)
{
    makeSelection(std::make_unique<SpineCompanionSceneLoading>(nullptr, imageCache.path()));
    const std::vector<CompanionPack> available = selection->applyLoadedPacks({pebblePack(), zuvaPack()});
    ASSERT_EQ(available.size(), 2u);
    EXPECT_EQ(scene.companionRoster().size(), 2u);

    selection->selectInitialPack(available);

    ASSERT_NE(scene.selectedPack(), nullptr);
    EXPECT_EQ(scene.selectedPack()->id(), QStringLiteral("zuva"));
    EXPECT_EQ(defaults->string(QStringLiteral("plumora.selectedPackID")), QStringLiteral("zuva"));
    EXPECT_TRUE(scene.companionSceneLoadPending());
    EXPECT_EQ(scene.companionScene(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !scene.companionSceneLoadPending(); }, std::chrono::seconds(20)));

    const std::shared_ptr<NativeSpineScene> loaded = scene.companionScene();
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(scene.notchCompanionScene(), nullptr);
    EXPECT_TRUE(scene.companionAnimationSemantics().has_value());
    ASSERT_NE(scene.sceneReference(), nullptr);
    EXPECT_EQ(scene.sceneReference()->scene(), loaded);
    ASSERT_TRUE(scene.companionAnimationName().has_value());
    EXPECT_TRUE(loaded->containsAnimation(*scene.companionAnimationName()))
        << scene.animationNameText().toStdString();
}

TEST_F(PackSelection, ACatalogKeptByAnEarlierLaunchGivesTheSameSemanticsAsABuiltOne)
{
    std::optional<NativeSpineSemanticCatalog> semantics[2];
    for (auto& launch : semantics) {
        makeSelection(std::make_unique<SpineCompanionSceneLoading>(nullptr, imageCache.path()));
        selection->setSelectedPack(zuvaPack(), std::nullopt, true);
        ASSERT_TRUE(waitUntil([&] { return !scene.companionSceneLoadPending(); }, std::chrono::seconds(20)));
        launch = scene.companionAnimationSemantics();
        ASSERT_TRUE(launch.has_value());
        ASSERT_FALSE(launch->entries.empty());
        EXPECT_FALSE(QDir(imageCache.path() + QStringLiteral("/semantic-catalogs")).isEmpty());
        selection.reset();
        drainPostedEvents();
    }
    EXPECT_EQ(semantics[1], semantics[0]);
}

TEST_F(PackSelection, ALoadOvertakenByANewerSelectionIsDropped)
{
    makeSelection();
    const LoadedSpineSceneState first = loadedState();
    const LoadedSpineSceneState second = loadedState();
    std::vector<std::shared_ptr<NativeSpineScene>> installed;
    QObject::connect(&scene, &CompanionSceneModel::companionSceneChanged, &scene,
                     [&] { installed.push_back(scene.companionScene()); });

    selection->setSelectedPack(pebblePack(), std::nullopt, true);
    selection->setSelectedPack(zuvaPack(), std::nullopt, true);
    loading->finish(QStringLiteral("pebble"), first);
    loading->finish(QStringLiteral("zuva"), second);
    ASSERT_TRUE(waitUntil([&] { return !scene.companionSceneLoadPending(); }));

    EXPECT_EQ(scene.companionScene(), second.scene);
    EXPECT_EQ(std::count(installed.begin(), installed.end(), first.scene), 0);
}

TEST_F(PackSelection, AFailedLoadMarksThePackAndFallsBackToAnother)
{
    defaults->setString(QStringLiteral("plumora.selectedPackID"), QStringLiteral("pebble"));
    makeSelection();
    selection->applyLoadedPacks({pebblePack(), zuvaPack()});
    selection->selectInitialPack(scene.packs());
    ASSERT_EQ(loading->requested, QStringList{QStringLiteral("pebble")});

    loading->finish(QStringLiteral("pebble"), {});
    ASSERT_TRUE(waitUntil([&] { return loading->requested.size() == 2; }));
    EXPECT_EQ(scene.corruptPackIDs(), QSet<QString>{QStringLiteral("pebble")});
    EXPECT_EQ(scene.selectedPack()->id(), QStringLiteral("zuva"));
    EXPECT_EQ(defaults->string(QStringLiteral("plumora.selectedPackID")), QStringLiteral("zuva"));

    // The fallback remembers the failed pack; with nothing left the companion goes.
    loading->finish(QStringLiteral("zuva"), {});
    ASSERT_TRUE(waitUntil([&] { return scene.selectedPack() == nullptr; }));
    EXPECT_EQ(scene.corruptPackIDs().size(), 2);
    EXPECT_FALSE(scene.companionSceneLoadPending());
    EXPECT_EQ(loading->requested.size(), 2);
}

TEST_F(PackSelection, SelectingNoCompanionClearsEverythingItHeld)
{
    makeSelection();
    selection->setSelectedPack(pebblePack(), loadedState(), true);
    hooks.calls.clear();

    selection->setSelectedPack(std::nullopt, std::nullopt, true);

    EXPECT_EQ(scene.selectedPack(), nullptr);
    EXPECT_FALSE(scene.state().selectedPackID.has_value());
    EXPECT_FALSE(defaults->contains(QStringLiteral("plumora.selectedPackID")));
    EXPECT_EQ(scene.companionScene(), nullptr);
    EXPECT_FALSE(scene.companionSceneLoadPending());
}

TEST_F(PackSelection, APreloadedSceneIsInstalledAtOnceWithoutALoad)
{
    makeSelection();
    playback.idleMemory().setSpecialIdleCooldownActive(true);
    const LoadedSpineSceneState state = loadedState();
    selection->setSelectedPack(pebblePack(), state, true);
    EXPECT_FALSE(playback.idleMemory().specialIdleCooldownActive());
    EXPECT_FALSE(scene.companionSceneLoadPending());
    EXPECT_EQ(scene.companionScene(), state.scene);
    EXPECT_TRUE(loading->requested.isEmpty());
}

TEST_F(PackSelection, ASwitchEndsTheRunningReply)
{
    makeSelection();
    chat.setDesktopConversationPending(true);
    const std::uint64_t generation = chat.conversationStateGeneration();
    selection->setSelectedPack(pebblePack(), std::nullopt, true);
    EXPECT_FALSE(chat.desktopConversationPending());
    EXPECT_EQ(chat.conversationStateGeneration(), generation + 1);
}

TEST_F(PackSelection, TheNewCompanionsTranscriptReplacesTheBubbles)
{
    makeSelection();
    selection->setSelectedPack(pebblePack(), std::nullopt, true);
    EXPECT_EQ(transcripts.requested, QStringList{QStringLiteral("user-1/pebble")});
    transcripts.finish(QStringLiteral("pebble"), {bubble(QStringLiteral("hello again"))});
    ASSERT_TRUE(waitUntil([&] { return chat.bubbleCount() == 1; }));
    EXPECT_EQ(transcripts.applied, 1);
}

TEST_F(PackSelection, WithoutTheChatHistoryASwitchLeavesTheBubblesAlone)
{
    makeSelection();
    transcriptsJoined.reset();
    chat.setDesktopChatBubbles({bubble(QStringLiteral("kept"))});
    selection->setSelectedPack(pebblePack(), std::nullopt, true);
    drainPostedEvents();
    EXPECT_TRUE(transcripts.requested.isEmpty());
    EXPECT_EQ(chat.bubbleCount(), 1);

    // Without a user the bubbles go all the same.
    userState.setStateUserKey(std::nullopt);
    selection->setSelectedPack(zuvaPack(), std::nullopt, true);
    drainPostedEvents();
    EXPECT_EQ(chat.bubbleCount(), 0);
    EXPECT_EQ(transcripts.cleared, 0);
}

struct LateTranscriptCase
{
    const char* name;
    std::function<void(DesktopChatModel&, AccessModel&, UserStateModel&)> changeMeanwhile;
};

class LateTranscripts : public PackSelection, public ::testing::WithParamInterface<LateTranscriptCase>
{
};

TEST_P(LateTranscripts, AreDroppedWhenTheConversationOrUserChanged)
{
    makeSelection();
    chat.setDesktopChatBubbles({bubble(QStringLiteral("kept"))});
    selection->setSelectedPack(pebblePack(), std::nullopt, true);
    GetParam().changeMeanwhile(chat, access, userState);
    transcripts.finish(QStringLiteral("pebble"),
                       {bubble(QStringLiteral("late")), bubble(QStringLiteral("late too"))});
    drainPostedEvents();
    EXPECT_EQ(chat.bubbleCount(), 1);
    EXPECT_EQ(transcripts.applied, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateTranscripts,
    ::testing::Values(
        LateTranscriptCase{"newConversationState", [](DesktopChatModel& chat, AccessModel&,
                                                      UserStateModel&) { chat.beginNewConversationState(); }},
        LateTranscriptCase{"anotherUserSignedIn",
                           [](DesktopChatModel&, AccessModel& access, UserStateModel& userState) {
                               userState.setStateUserKey(QStringLiteral("user-2"));
                               access.setUserProfile(signedIn(QStringLiteral("user-2")));
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackSelection, TheLaterSelectionsTranscriptPrevails)
{
    makeSelection();
    selection->setSelectedPack(pebblePack(), std::nullopt, true);
    selection->setSelectedPack(zuvaPack(), std::nullopt, true);
    transcripts.finish(QStringLiteral("zuva"), {bubble(QStringLiteral("zuva line"))});
    transcripts.finish(QStringLiteral("pebble"),
                       {bubble(QStringLiteral("pebble line")), bubble(QStringLiteral("more"))});
    drainPostedEvents();
    ASSERT_EQ(chat.bubbleCount(), 1);
    EXPECT_EQ(chat.desktopChatBubbles().front().text, QStringLiteral("zuva line"));
}

TEST_F(PackSelection, AGuestHasNoTranscript)
{
    userState.setStateUserKey(std::nullopt);
    makeSelection();
    chat.setDesktopChatBubbles({bubble(QStringLiteral("old"))});
    selection->setSelectedPack(pebblePack(), std::nullopt, true);
    EXPECT_EQ(chat.bubbleCount(), 0);
    EXPECT_EQ(transcripts.cleared, 1);
    EXPECT_TRUE(transcripts.requested.isEmpty());
}

TEST_F(PackSelection, APartDestroyedWithLoadsPendingIsLeftAlone)
{
    makeSelection();
    GatedSceneLoading* gated = loading;
    selection->setSelectedPack(pebblePack(), std::nullopt, true);
    ASSERT_EQ(transcripts.requested.size(), 1);
    // The scene loading is owned by the part; keep the promises alive through a second part.
    selection.reset();
    transcripts.finish(QStringLiteral("pebble"), {bubble(QStringLiteral("late"))});
    drainPostedEvents();
    EXPECT_EQ(chat.bubbleCount(), 0);
    EXPECT_EQ(transcripts.applied, 0);
    (void)gated;
}

TEST_F(PackSelection, APartDestroyedWhileTheRealLoaderWorksIsLeftAlone)
{
    makeSelection(std::make_unique<SpineCompanionSceneLoading>(nullptr, imageCache.path()));
    selection->setSelectedPack(zuvaPack(), std::nullopt, true);
    selection.reset();
    drainPostedEvents();
    EXPECT_EQ(scene.companionScene(), nullptr);
}

TEST_F(PackSelection, AfterSignInACompanionIsChosenOnlyWhenNoneIsAndFeaturesAreUnlocked)
{
    makeSelection();
    access.setUserProfile(PlumoraUserProfile::guest());
    selection->loadPreferredCompanionForAuthenticatedSessionIfNeeded();
    EXPECT_TRUE(hooks.calls.isEmpty());
    EXPECT_EQ(overlay.rebuilds, 0);

    access.setUserProfile(signedIn(QStringLiteral("user-1")));
    selection->loadPreferredCompanionForAuthenticatedSessionIfNeeded();
    // No pack is available: the selection is made with none, and the overlay still rebuilds.
    EXPECT_TRUE(hooks.calls.contains(QStringLiteral("settle")));
    EXPECT_EQ(overlay.rebuilds, 1);

    selection->applyLoadedPacks({pebblePack()});
    selection->loadPreferredCompanionForAuthenticatedSessionIfNeeded();
    EXPECT_EQ(scene.selectedPack()->id(), QStringLiteral("pebble"));
    EXPECT_EQ(overlay.rebuilds, 2);

    hooks.calls.clear();
    selection->loadPreferredCompanionForAuthenticatedSessionIfNeeded();
    EXPECT_TRUE(hooks.calls.isEmpty());
    EXPECT_EQ(overlay.rebuilds, 2);
}

} // namespace
} // namespace plumora::testing
