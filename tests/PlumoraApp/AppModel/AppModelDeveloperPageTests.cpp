// The developer tab in the built model: the dev route serves its page and model, each runtime
// tile reaches the part that owns what it sets off, and the page shows offscreen in the menu
// surface, reached from the settings page's "Dev Mode" entry only while the switch is on.
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/AppModel/AppModelParts.h"
#include "PlumoraApp/AppModel/AppModelTestEnvironment.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionConversationBeats.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionTestPacks.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopDevTestJump.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Responses/TalkativenessModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Developer/Inspector/CompanionInspectorSections.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Menu/MenuTabRules.h"
#include "PlumoraApp/Menu/Pages/Developer/DeveloperTabCards.h"
#include "PlumoraApp/Onboarding/OnboardingParts.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Reminders/ProactivityParts.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/QuestKnock/CompanionQuestKnock.h"
#include "PlumoraApp/Rewards/QuestKnock/QuestKnockParts.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardsParts.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/Pasteboard/Pasteboard.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kDevPanelSurface("qrc:/qt/qml/Plumora/Menu/PlumoraMenuSurface.qml");

// The item named `name` in the visual tree under `root`, delegates included.
QQuickItem* descendant(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem* found = descendant(child, name))
            return found;
    }
    return nullptr;
}

int tileIndex(DeveloperRuntimeAction action)
{
    for (int index = 0; index < int(developerRuntimeTiles.size()); ++index)
        if (developerRuntimeTiles[std::size_t(index)].action == action)
            return index;
    return -1;
}

class DeveloperPage : public AppModelTestEnvironment
{
protected:
    void build(bool developerSwitch)
    {
        QStringList arguments{QStringLiteral("fablewisp")};
        if (developerSwitch)
            arguments << QStringLiteral("--dev");
        model = std::make_unique<AppModel>(environment(arguments));
    }
    void signIn()
    {
        const PlumoraUserProfile profile{.id = QStringLiteral("user-1"), .isAuthenticated = true};
        model->stateParts().access->setUserProfile(profile);
        model->stateParts().access->setAppAccessState(AccessModel::resolveAppAccessState(profile, false));
        CompanionSceneModel& scene = *model->companionParts().companionScene;
        scene.setPacks({pebblePack()});
        scene.setSelectedPack(pebblePack());
    }
    ::testing::AssertionResult showPanel()
    {
        return view.load(kDevPanelSurface,
                         {{"menu", QVariant::fromValue(model->menuParts().menu.get())},
                          {"scaffold", QVariant::fromValue(model->menuParts().menuScaffold.get())},
                          {"access", QVariant::fromValue(model->stateParts().access.get())}},
                         {448, 900});
    }
    bool shows(const char* name) const
    {
        QQuickItem* item = view.findItem(name);
        return item && item->isVisible();
    }
    void pressDevMode()
    {
        QQuickItem* entry = view.findItem("settingsDevEntry");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isVisible());
        QMetaObject::invokeMethod(entry, "activated");
    }
    MenuRoutingModel& menu() const { return *model->menuParts().menu; }
    DeveloperRuntimeCardModel& card() const
    {
        return *model->menuPagesSubsystemParts().developer->runtimeCard;
    }
    AppStatusModel& status() const { return *model->settingsParts().status; }
    DeveloperTuningCardModel& tuning() const
    {
        return *model->menuPagesSubsystemParts().developer->tuningCard;
    }
    DeveloperProactivityCardModel& proactivity() const
    {
        return *model->menuPagesSubsystemParts().developer->proactivityCard;
    }
    double stageScale() const
    {
        return model->desktopSubsystemParts().stage->desktopStage->desktopCompanionScale();
    }

    std::unique_ptr<AppModel> model;
    QmlViewHelper view;
};

TEST_F(DeveloperPage, TheDevRouteServesThePageAndItsModel)
{
    build(true);
    MenuPageRegistry& pages = *menu().pageRegistry();
    const QUrl page = pages.pageUrl(QStringLiteral("dev"));
    EXPECT_EQ(page, QUrl(QString::fromLatin1(DeveloperPageParts::pageUrl)));
    EXPECT_EQ(pages.pageModel(page), model->menuPagesSubsystemParts().developer->tab.get());
    EXPECT_EQ(model->menuPagesSubsystemParts().developer->tab->cards(),
              (QStringList{"engagementLab", "journeyLab", "giftLab", "runtime", "conversationGestures",
                           "tuning", "jumpLab", "browserAwareness", "proactivity", "diagnostics"}))
        << "only the built cards, in the table's order";
}

TEST_F(DeveloperPage, TheTilesReachTheirOwners)
{
    build(true);
    signIn();
    status().setStatusMessage(QStringLiteral("before"));

    card().activateTile(tileIndex(DeveloperRuntimeAction::fakeUpdate));
    EXPECT_EQ(status().updateAvailability().kind, PlumoraUpdateAvailability::Kind::readyToInstall);
    EXPECT_EQ(status().updateAvailability().version, QStringLiteral("0.0.99"));
    EXPECT_EQ(status().statusMessage(), QStringLiteral("before")) << "the fake update sets no status line";

    // The figure is not on the desktop in this model: each desktop trigger's owner says so.
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    card().activateTile(tileIndex(DeveloperRuntimeAction::vacuum));
    EXPECT_EQ(status().statusMessage(), QStringLiteral("Move Pebble to the desktop to test the vacuum"));
    card().activateTile(tileIndex(DeveloperRuntimeAction::sixSeven));
    EXPECT_EQ(status().statusMessage(), QStringLiteral("Move Pebble to the desktop to test 6-7"));
    card().activateTile(tileIndex(DeveloperRuntimeAction::stretch));
    EXPECT_EQ(status().statusMessage(),
              QStringLiteral("Move Pebble to the desktop to preview the stretch reminder"));
    card().activateTile(tileIndex(DeveloperRuntimeAction::water));
    EXPECT_EQ(status().statusMessage(),
              QStringLiteral("Move Pebble to the desktop to preview the water break"));
    // The giant peek's tile asks the panel to close before the session decides (no gags here).
    int panelCloses = 0;
    QObject::connect(model->gagsParts().doruPeek.get(), &DoruPeekSession::menuPanelCloseRequested,
                     [&panelCloses] { ++panelCloses; });
    card().activateTile(tileIndex(DeveloperRuntimeAction::peek));
    EXPECT_EQ(panelCloses, 1);
    EXPECT_FALSE(model->gagsParts().doruPeek->active());
    card().activateTile(tileIndex(DeveloperRuntimeAction::jobChase));
    EXPECT_FALSE(model->gagsParts().doruJobChase->active());
    // On the desktop, the water tile brings the bubble even without a water mission today.
    scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
    card().activateTile(tileIndex(DeveloperRuntimeAction::water));
    EXPECT_TRUE(model->proactivityParts().waterReminder->confirming());
    EXPECT_EQ(status().statusMessage(), QStringLiteral("Pebble suggested a water break"));

    menu().setReactionAuditMode(true);
    card().activateTile(tileIndex(DeveloperRuntimeAction::surpriseOrReact));
    EXPECT_EQ(status().statusMessage(), QStringLiteral("Pebble is heartbroken")) << "the catalog's first";
    card().activateTile(tileIndex(DeveloperRuntimeAction::surpriseOrReact));
    EXPECT_NE(status().statusMessage(), QStringLiteral("Pebble is heartbroken")) << "then the next";
    menu().setReactionAuditMode(false);
    menu().setReactionAuditMode(true);
    card().activateTile(tileIndex(DeveloperRuntimeAction::surpriseOrReact));
    EXPECT_EQ(status().statusMessage(), QStringLiteral("Pebble is heartbroken")) << "off and on starts over";
}

TEST_F(DeveloperPage, DevModeOpensTheRuntimeCardWhoseReactionTileFollowsTheAudit)
{
    build(true);
    signIn();
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(showPanel());
    ASSERT_NO_FATAL_FAILURE(pressDevMode());
    EXPECT_EQ(menu().activeMenuTab(), PlumoraMenuTab::dev);
    ASSERT_TRUE(view.waitFor([&] { return shows("developerRuntimeCard"); }));
    EXPECT_TRUE(shows("inspectorToggle"));
    EXPECT_TRUE(shows("reactionAuditToggle"));
    EXPECT_TRUE(shows("dev.update.fake"));
    EXPECT_TRUE(shows("tokenShopFlagBlock"));
    QQuickItem* flagText = descendant(view.findItem("tokenShopFlagBlock"), "diagnosticText");
    ASSERT_NE(flagText, nullptr);
    EXPECT_TRUE(flagText->property("selectByMouse").toBool());
    EXPECT_TRUE(flagText->property("text").toString().startsWith("resolved="));

    const auto reactionTile = [&] { return view.findItem("dev.reaction.trigger"); };
    ASSERT_NE(reactionTile(), nullptr);
    EXPECT_EQ(reactionTile()->property("label").toString(), QStringLiteral("A Surprise"));
    EXPECT_EQ(reactionTile()->property("icon").toString(), QStringLiteral("sparkles"));
    menu().setReactionAuditMode(true);
    ASSERT_TRUE(view.waitFor([&] { return reactionTile()->property("label").toString() == "React"; }));
    EXPECT_EQ(reactionTile()->property("icon").toString(), QStringLiteral("theatermasks"));
    EXPECT_EQ(reactionTile()->property("caption").toString(), QStringLiteral("Cycle reactions"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// The onboarding's switch, state block and two tiles: the switch marks the onboarding done with
// the selected companion, which the Onboarding tile's caption then says; Redo clears the mark
// at once; the Onboarding tile starts a run, whose title the caption shows.
TEST_F(DeveloperPage, TheOnboardingSwitchAndTilesReachTheOnboardingAndShowItsState)
{
    build(true);
    signIn();
    model->stateParts().userState->setStateUserKey(QStringLiteral("user-1"));
    OnboardingSession& session = *model->onboardingParts().session;
    session.clearCompanionOnboardingCompletion();
    const auto onboardingCaption = [&] {
        return card().tiles().at(tileIndex(DeveloperRuntimeAction::onboardingRestart)).caption;
    };
    EXPECT_EQ(onboardingCaption(), QStringLiteral("Ready"));
    EXPECT_FALSE(card().onboardingComplete());

    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(showPanel());
    ASSERT_NO_FATAL_FAILURE(pressDevMode());
    ASSERT_TRUE(view.waitFor([&] { return shows("onboardingCompleteToggle"); }));
    EXPECT_TRUE(shows("onboardingStateBlock"));
    EXPECT_TRUE(shows("dev.onboarding.restart"));
    EXPECT_TRUE(shows("dev.onboarding.redoSignOut"));
    QQuickItem* toggle = view.findItem("onboardingCompleteToggle");
    EXPECT_FALSE(toggle->property("isOn").toBool());
    view.settle();

    card().setOnboardingComplete(true);
    EXPECT_TRUE(session.currentUserCompleted());
    EXPECT_EQ(onboardingCaption(), QStringLiteral("Completed"));
    EXPECT_TRUE(view.waitFor([&] { return toggle->property("isOn").toBool(); }));
    EXPECT_TRUE(view.waitFor([&] {
        return view.findItem("dev.onboarding.restart")->property("caption").toString() == "Completed";
    }));
    EXPECT_FALSE(card().onboardingDebugState().isEmpty());

    card().setOnboardingComplete(false);
    EXPECT_FALSE(session.currentUserCompleted());
    EXPECT_EQ(onboardingCaption(), QStringLiteral("Ready"));

    // Without a companion the switch marks nothing and springs back.
    model->companionParts().companionScene->setSelectedPack(std::nullopt);
    card().setOnboardingComplete(true);
    EXPECT_FALSE(session.currentUserCompleted());
    EXPECT_FALSE(card().onboardingComplete());

    model->companionParts().companionScene->setSelectedPack(pebblePack());
    card().setOnboardingComplete(true);
    card().activateTile(tileIndex(DeveloperRuntimeAction::onboardingRedoSignOut));
    EXPECT_FALSE(session.currentUserCompleted()) << "the mark goes before the sign-out";

    card().activateTile(tileIndex(DeveloperRuntimeAction::onboardingRestart));
    ASSERT_TRUE(view.waitFor([&] { return session.inProgress(); }));
    EXPECT_EQ(onboardingCaption(), session.title());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(DeveloperPage, AGuestIsSentToSignInAndTheTabStays)
{
    build(true);
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(showPanel());
    ASSERT_TRUE(view.waitFor([&] { return view.findItem("settingsDevEntry") != nullptr; }));
    const PlumoraMenuTab before = menu().activeMenuTab();
    ASSERT_NO_FATAL_FAILURE(pressDevMode());
    EXPECT_EQ(model->accountParts().account->profileAuth()->statusMessage(),
              QString::fromUtf8(MenuTabRules::lockedTabMessage));
    EXPECT_EQ(menu().activeMenuTab(), before);
    EXPECT_NE(menu().activeMenuTab(), PlumoraMenuTab::dev);
}

TEST_F(DeveloperPage, WithoutTheSwitchSettingsHasNoDevMode)
{
    build(false);
    signIn();
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(showPanel());
    ASSERT_TRUE(view.waitFor([&] { return view.findItem("settingsPage") != nullptr; }));
    EXPECT_FALSE(shows("settingsDevEntry"));
}

TEST_F(DeveloperPage, TheTuningSlidersWriteThroughTheirOwners)
{
    build(true);
    signIn();
    tuning().setScale(3.3);
    EXPECT_DOUBLE_EQ(stageScale(), 3.3);
    EXPECT_EQ(tuning().sizeValueText(), QStringLiteral("330%"));
    EXPECT_EQ(tuning().sizeLegendIndex(), 1);
    tuning().setScale(9);
    EXPECT_DOUBLE_EQ(stageScale(), 4.8) << "the owner clamps";

    tuning().setTalkativeness(0.9);
    EXPECT_DOUBLE_EQ(model->desktopSubsystemParts().responses->talkativeness->companionTalkativeness(), 0.9);
    EXPECT_EQ(tuning().talkativenessName(), QStringLiteral("Chatty"));
    tuning().setVoiceFrequency(0.05);
    EXPECT_DOUBLE_EQ(model->settingsParts().settings->companionVoiceFrequency(), 0.05);
    EXPECT_EQ(tuning().voiceFrequencyName(), QStringLiteral("Silent"));
    EXPECT_EQ(tuning().voiceLegendIndex(), 0);
}

TEST_F(DeveloperPage, AGuestsTuningMoveIsRefusedAndTheReadoutKeepsTheOldValue)
{
    build(true);
    const double before = stageScale();
    const QString text = tuning().sizeValueText();
    tuning().setScale(before + 1);
    EXPECT_DOUBLE_EQ(stageScale(), before);
    EXPECT_EQ(tuning().sizeValueText(), text);
}

TEST_F(DeveloperPage, TheTuningCardShowsTheOwnersValuesAndItsSliderMovesTheFigure)
{
    build(true);
    signIn();
    tuning().setScale(1.5);
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(showPanel());
    ASSERT_NO_FATAL_FAILURE(pressDevMode());
    ASSERT_TRUE(view.waitFor([&] { return shows("developerTuningCard"); }))
        << view.warnings().join('\n').toStdString();
    QQuickItem* size = view.findItem("tuningSizeSection");
    ASSERT_NE(size, nullptr);
    const auto valueText = [&] { return descendant(size, "sliderValueText")->property("text"); };
    const auto chipLit = [&](int index) {
        QQuickItem* chip = descendant(size, QStringLiteral("legendChip-%1").arg(index));
        return chip && chip->property("isActive").toBool();
    };
    ASSERT_NE(descendant(size, "sliderValueText"), nullptr);
    EXPECT_EQ(valueText().toString(), QStringLiteral("150%"));
    EXPECT_TRUE(chipLit(0));
    EXPECT_FALSE(chipLit(1));

    QQuickItem* slider = view.findItem("tuningSizeSlider");
    ASSERT_NE(slider, nullptr);
    QMetaObject::invokeMethod(slider, "propose", Q_ARG(QVariant, QVariant(4.0)));
    EXPECT_DOUBLE_EQ(stageScale(), 4.0);
    ASSERT_TRUE(view.waitFor([&] { return valueText().toString() == QStringLiteral("400%"); }));
    EXPECT_TRUE(chipLit(1));

    tuning().setScale(2.0);
    EXPECT_TRUE(view.waitFor([&] { return qFuzzyCompare(slider->property("value").toDouble(), 2.0); }))
        << "after a move the slider still follows the owner";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(DeveloperPage, TheProactivityCardTicksWhileShownAndItsButtonsReachTheSession)
{
    build(true);
    signIn();
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    scene.updateState(
        [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::notch; });
    proactivity().forceScreenshotCheckIn();
    EXPECT_EQ(status().statusMessage(), QStringLiteral("Move Pebble to the desktop to preview a check-in"));
    EXPECT_EQ(model->proactivityParts().proactivity->phase(), ProactivityCheckInSession::Phase::idle);

    EXPECT_FALSE(proactivity().active());
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(showPanel());
    ASSERT_NO_FATAL_FAILURE(pressDevMode());
    ASSERT_TRUE(view.waitFor([&] { return shows("developerProactivityCard"); }));
    EXPECT_TRUE(proactivity().active()) << "the card on screen reads the session";
    QQuickItem* cards = view.findItem("developerCards");
    QQuickItem* shown = view.findItem("developerProactivityCard");
    ASSERT_TRUE(cards && shown);
    EXPECT_GT(shown->height(), 200) << "the slot takes the card's height";
    EXPECT_GT(shown->mapToItem(cards, QPointF(0, 0)).y(), view.findItem("developerRuntimeCard")->height())
        << "below the cards above it";
    QQuickItem* scroller = view.findItem("developerScroller");
    const QPointF at = scroller->mapToScene(QPointF(6, scroller->height() / 2));
    for (int notch = 0; notch < 5; ++notch) {
        QWheelEvent wheel(at, view.window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.window(), &wheel);
    }
    EXPECT_TRUE(view.waitFor([&] { return scroller->property("contentY").toDouble() > 50; }))
        << "the wheel scrolls the page; contentY " << scroller->property("contentY").toDouble() << " of "
        << scroller->property("contentHeight").toDouble() << " in " << scroller->height();
    QQuickItem* guards = view.findItem("proactivityGuards");
    ASSERT_NE(guards, nullptr);
    EXPECT_TRUE(guards->property("value").toString().startsWith(QStringLiteral("desk✗ voice✓")));
    EXPECT_TRUE(shows("dev.proactivity.screenshot"));
    EXPECT_TRUE(shows("dev.proactivity.memory"));
    QQuickItem* input = view.findItem("proactivityInput");
    const QString before = input->property("value").toString();
    clock.advance(std::chrono::seconds(2));
    EXPECT_TRUE(view.waitFor([&] { return input->property("value").toString() != before; }));

    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    EXPECT_TRUE(view.waitFor([&] { return !proactivity().active(); })) << "leaving the tab stops it";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// Conversation gestures: the card previews the beats through the companion's conversation beats,
// only for a companion whose pack carries conversation overlays.
TEST_F(DeveloperPage, TheGesturesCardPreviewsBeatsAndASecondBeatRestartsTheTimeout)
{
    build(true);
    signIn();
    DeveloperConversationGesturesCardModel& gestures =
        *model->menuPagesSubsystemParts().developer->conversationGesturesCard;
    const CompanionConversationBeats& beats = *model->companionParts().animationParts->conversation();
    const DesktopChatModel& chat = *model->companionParts().desktopChat;
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    scene.setSelectedPack(playbackPack());
    ASSERT_FALSE(gestures.gestureDataAvailable()) << "the playback pack has no conversation overlays";
    EXPECT_EQ(gestures.note(), QStringLiteral("The selected companion has no conversation gesture data. "
                                              "Switch to Zuva or Dizo to preview."));
    gestures.startPreview(QStringLiteral("thinking"));
    EXPECT_FALSE(beats.conversationBeatState());

    QSignalSpy changes(&gestures, &DeveloperConversationGesturesCardModel::gestureDataAvailableChanged);
    ASSERT_NO_FATAL_FAILURE(loadPackWithScene(scene, pebblePack()));
    EXPECT_FALSE(changes.isEmpty());
    ASSERT_TRUE(gestures.gestureDataAvailable());
    EXPECT_EQ(gestures.note(), QStringLiteral("Preview the live conversational gesture beats with no chat "
                                              "request, no credits, and no voice. Auto-restores idle after "
                                              "30s. Best on desktop placement."));

    gestures.startPreview(QStringLiteral("thinking"));
    EXPECT_EQ(beats.conversationBeatState(), std::optional(CompanionConversationState::thinking));
    EXPECT_TRUE(chat.desktopConversationPending());
    clock.advance(std::chrono::seconds(20));
    gestures.startPreview(QStringLiteral("talkingSad"));
    EXPECT_EQ(beats.conversationBeatState(), std::optional(CompanionConversationState::talkingSad));
    clock.advance(std::chrono::seconds(20));
    EXPECT_EQ(beats.conversationBeatState(), std::optional(CompanionConversationState::talkingSad))
        << "the first beat's timeout no longer runs";
    clock.advance(std::chrono::seconds(11));
    EXPECT_FALSE(beats.conversationBeatState()) << "30 s after the second press";
    EXPECT_FALSE(chat.desktopConversationPending());

    gestures.stopPreview();
    EXPECT_FALSE(beats.conversationBeatState());
    gestures.startPreview(QStringLiteral("notAState"));
    EXPECT_FALSE(beats.conversationBeatState());
}

TEST_F(DeveloperPage, WithoutGestureDataTheBeatTilesAreOffAndStopStaysOn)
{
    build(true);
    signIn();
    model->companionParts().companionScene->setSelectedPack(playbackPack());
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(showPanel());
    ASSERT_NO_FATAL_FAILURE(pressDevMode());
    ASSERT_TRUE(view.waitFor([&] { return view.findItem("developerConversationGesturesCard") != nullptr; }));
    for (const char* beat :
         {"listening", "thinking", "talkingHappy", "talkingNeutral", "talkingSad", "talkingAngry"}) {
        QQuickItem* tile = view.findItem(QStringLiteral("dev.conversation.%1").arg(QLatin1String(beat)));
        ASSERT_NE(tile, nullptr) << beat;
        EXPECT_FALSE(tile->isEnabled()) << beat;
    }
    QQuickItem* stop = view.findItem("dev.conversation.stop");
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_EQ(stop->property("caption").toString(), QStringLiteral("Restore idle"));
    EXPECT_FALSE(shows("dev.realtimeVoice.start")) << "no realtime tile while the voice agent is off";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(DeveloperPage, WithTheVoiceAgentTheGesturesCardOffersARealtimeSession)
{
    configuration.featureFlags.voiceAgent = PlumoraFeatureAvailability::enabled;
    build(true);
    signIn();
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(showPanel());
    ASSERT_NO_FATAL_FAILURE(pressDevMode());
    ASSERT_TRUE(view.waitFor([&] { return shows("dev.realtimeVoice.start"); }));
    QQuickItem* tile = view.findItem("dev.realtimeVoice.start");
    EXPECT_EQ(tile->property("icon").toString(), QStringLiteral("waveform.circle"));
    EXPECT_EQ(tile->property("label").toString(), QStringLiteral("Realtime"));
    EXPECT_EQ(tile->property("caption").toString(), QStringLiteral("Start realtime session"));
    EXPECT_TRUE(tile->isEnabled());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// Browser awareness: the card reads the context monitor's latest capture as it comes.
TEST_F(DeveloperPage, TheBrowserCardShowsTheWatchBeforeTheFirstCaptureAndOnASuppressedPage)
{
    build(true);
    signIn();
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(showPanel());
    ASSERT_NO_FATAL_FAILURE(pressDevMode());
    ASSERT_TRUE(view.waitFor([&] { return view.findItem("developerBrowserAwarenessCard") != nullptr; }));
    const auto value = [&](const char* name) {
        QQuickItem* chip = view.findItem(name);
        return chip ? chip->property("value").toString() : QStringLiteral("<missing>");
    };
    QQuickItem* pill = view.findItem("browserAwarenessPill");
    ASSERT_NE(pill, nullptr);
    EXPECT_EQ(pill->property("title").toString(), QStringLiteral("Allow"));
    EXPECT_TRUE(pill->property("isActive").toBool());
    EXPECT_EQ(value("browserFrontApp"), QStringLiteral("No context captured yet"));
    EXPECT_EQ(value("browserRawSignal"), QStringLiteral("No context captured yet"));
    EXPECT_EQ(value("browserCaptured"), QStringLiteral("No capture yet"));
    for (const char* transport :
         {"browserFocusedTitle", "browserScript", "browserAccessibility", "browserWindowServer"})
        EXPECT_EQ(value(transport), QStringLiteral("Browser not focused")) << transport;
    EXPECT_EQ(value("browserReason"), QStringLiteral("No suppression"));

    ContextSnapshot page;
    page.capturedAt = clock.now();
    page.frontmostApplicationName = QStringLiteral("Firefox");
    page.frontmostBundleIdentifier = QStringLiteral("org.mozilla.firefox");
    BrowserTabSnapshot tab;
    tab.browserName = QStringLiteral("Firefox");
    tab.title = QStringLiteral("Private page");
    tab.urlString = QStringLiteral("https://pornhub.com/x");
    tab.isActive = true;
    page.browserTabs.push_back(tab);
    BrowserAwarenessObservation observation;
    observation.accessibilityTransport = {.status = BrowserAwarenessTransportStatus::failed,
                                          .detail = QStringLiteral("AT-SPI timed out")};
    observation.cacheState = BrowserAwarenessCacheState::reusedLastGoodSignal(2);
    model->desktopAutonomyParts().desktopContext->applyContextSnapshot(page, observation);

    ASSERT_TRUE(
        view.waitFor([&] { return pill->property("title").toString() == QStringLiteral("Hidden / Off"); }));
    EXPECT_EQ(pill->property("symbol").toString(), QStringLiteral("eye.slash.fill"));
    EXPECT_FALSE(pill->property("isActive").toBool());
    EXPECT_EQ(value("browserReason"), QStringLiteral("Adult-content rule matched"));
    EXPECT_EQ(value("browserCadence"), QStringLiteral("350 ms live watch while hidden"));
    EXPECT_EQ(value("browserFrontApp"), QStringLiteral("Firefox"));
    EXPECT_EQ(value("browserRawSignal"), QStringLiteral("Firefox: Private page")) << "the raw title stays";
    EXPECT_EQ(value("browserRawURL"), QStringLiteral("https://pornhub.com/x"));
    EXPECT_EQ(value("browserStoredContext"), QStringLiteral("Firefox: Sensitive browser content hidden"));
    EXPECT_EQ(value("browserAccessibility"), QStringLiteral("Failed: AT-SPI timed out"));
    EXPECT_EQ(value("browserCache"), QStringLiteral("Reused last-good signal after 2 miss(es)"));
    EXPECT_NE(value("browserCaptured"), QStringLiteral("No capture yet"));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// Diagnostics: the card over a real journal, its export dialog counted as covering the panel.
class DiagnosticsCard : public DeveloperPage
{
protected:
    void SetUp() override
    {
        journal.startSession();
        AppModelEnvironment env = environment({QStringLiteral("fablewisp"), QStringLiteral("--dev")});
        env.diagnostics = &journal;
        model = std::make_unique<AppModel>(env);
        signIn();
    }
    MenuDiagnosticsExport& diagnostics() const
    {
        return *model->menuPagesSubsystemParts().developer->diagnosticsCard->actions();
    }

    QTemporaryDir journalRoot;
    PlumoraDiagnosticsStore journal{AppPaths::underRoot(journalRoot.path()), nullptr};
};

TEST_F(DiagnosticsCard, ARecoveryNoteAddsItsLineAndSwitchesTheExportCaption)
{
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(showPanel());
    ASSERT_NO_FATAL_FAILURE(pressDevMode());
    ASSERT_TRUE(view.waitFor([&] { return view.findItem("developerDiagnosticsCard") != nullptr; }));
    QQuickItem* exportTile = view.findItem("dev.diagnostics.export");
    QQuickItem* note = view.findItem("diagnosticsRecoveryMessage");
    QQuickItem* path = view.findItem("diagnosticsFolderPath");
    ASSERT_TRUE(exportTile && note && path);
    EXPECT_FALSE(note->isVisible());
    EXPECT_EQ(exportTile->property("caption").toString(), QStringLiteral("Zip logs and session notes"));
    EXPECT_EQ(path->property("text").toString(), journal.diagnosticsFolderDisplayPath());
    EXPECT_TRUE(path->property("selectByMouse").toBool());

    status().setDiagnosticsRecoveryMessage(QStringLiteral("The last session ended unexpectedly."));
    ASSERT_TRUE(view.waitFor([&] { return note->isVisible(); }));
    EXPECT_EQ(note->property("text").toString(), QStringLiteral("The last session ended unexpectedly."));
    EXPECT_EQ(exportTile->property("caption").toString(),
              QStringLiteral("Zip logs and the last unexpected-exit note"));
    status().setDiagnosticsRecoveryMessage(std::nullopt);
    EXPECT_TRUE(view.waitFor([&] { return !note->isVisible(); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(DiagnosticsCard, TheExportDialogCoversThePanelUntilItsAnswerAndTheArchiveLandsWhereItPoints)
{
    MenuSurfaceLifecycle& lifecycle = *menu().lifecycle();
    diagnostics().beginExport();
    EXPECT_TRUE(lifecycle.systemModalPresented()) << "the save dialog covers the panel";
    diagnostics().finishExport(QUrl());
    EXPECT_FALSE(lifecycle.systemModalPresented());
    EXPECT_EQ(status().statusMessage(), QStringLiteral("Diagnostics export cancelled"));

    const QUrl proposed = diagnostics().proposedExportFile();
    EXPECT_TRUE(proposed.fileName().startsWith(QStringLiteral("Fablewisp-Diagnostics-")))
        << proposed.toString().toStdString();
    QTemporaryDir folder;
    const QString destination = folder.filePath(proposed.fileName());
    diagnostics().beginExport();
    diagnostics().finishExport(QUrl::fromLocalFile(destination));
    ASSERT_TRUE(view.waitFor([&] {
        return status().statusMessage() == QStringLiteral("Exported diagnostics bundle");
    })) << status().statusMessage().toStdString();
    EXPECT_TRUE(QFileInfo(destination).isFile());
}

class InspectorModel : public DeveloperPage
{
protected:
    void SetUp() override
    {
        build(true);
        signIn();
    }
    CompanionInspectorModel& inspector() const
    {
        return *model->menuPagesSubsystemParts().developer->inspector;
    }
    CompanionSceneModel& scene() const { return *model->companionParts().companionScene; }
    double holdSeconds() const
    {
        const auto& until = model->desktopSubsystemParts().stage->desktopStage->desktopInteractionHoldUntil();
        return until ? double(clock.now().msecsTo(*until)) / 1000.0 : 0.0;
    }
};

TEST_F(InspectorModel, TheManifestNameCacheIsPerPackAndOutlivesAClearedSelection)
{
    inspector().refreshManifestCache();
    EXPECT_EQ(inspector().cachedManifestPackID(), QStringLiteral("pebble"));

    scene().setPacks({pebblePack(), zuvaPack()});
    scene().setSelectedPack(zuvaPack());
    EXPECT_EQ(inspector().cachedManifestPackID(), QStringLiteral("zuva")) << "a new pack fills it";
    scene().setSelectedPack(std::nullopt);
    EXPECT_EQ(inspector().cachedManifestPackID(), QStringLiteral("zuva")) << "a cleared selection keeps it";
    EXPECT_TRUE(inspector().manifestAnimationNames().isEmpty());
    scene().setSelectedPack(pebblePack());
    EXPECT_EQ(inspector().manifestAnimationNames(),
              CompanionInspectorSections::manifestAnimationNames(pebblePack().manifest()));
}

TEST_F(InspectorModel, LoopIsReadAtTheClickAndExpressionsPlayOnce)
{
    const QList<InspectorChipGroup> families = inspector().animationFamilies();
    ASSERT_FALSE(families.isEmpty());
    ASSERT_FALSE(families.first().chips.isEmpty()) << "the pack has idle variants";
    const QString idle = families.first().chips.first().animation;

    inspector().playAnimation(idle);
    EXPECT_NEAR(holdSeconds(), 300.0, 0.01) << "Loop starts on";
    EXPECT_EQ(inspector().playingAnimation(), idle);
    inspector().setAnimationLoops(false);
    inspector().playAnimation(idle);
    EXPECT_NEAR(holdSeconds(), 8.0, 0.01);
    inspector().setAnimationLoops(true);
    inspector().playExpression(idle);
    EXPECT_NEAR(holdSeconds(), 8.0, 0.01) << "an expression plays once, Loop or not";
}

TEST_F(InspectorModel, AnEmotionIsActiveUntilItFadesAndItsChipClearsItToNeutral)
{
    EXPECT_EQ(inspector().activeMood(), QString());
    inspector().chooseEmotion(QStringLiteral("curious"), false);
    EXPECT_EQ(inspector().activeMood(), QStringLiteral("curious"));
    EXPECT_EQ(scene().state().emotion.intensity, 1.0);

    inspector().chooseEmotion(QStringLiteral("curious"), true);
    EXPECT_EQ(scene().state().emotion.mood, CompanionEmotionMood::neutral);
    EXPECT_EQ(scene().state().emotion.intensity, 0.0);
    EXPECT_EQ(inspector().activeMood(), QString());

    inspector().chooseEmotion(QStringLiteral("happy"), false);
    clock.advance(std::chrono::seconds(29));
    EXPECT_EQ(inspector().activeMood(), QStringLiteral("happy"));
    clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(inspector().activeMood(), QString()) << "faded after 30 s";
    inspector().chooseEmotion(QStringLiteral("neutral"), false);
    EXPECT_EQ(inspector().activeMood(), QString()) << "the neutral chip is never active";
}

TEST_F(InspectorModel, ListsTheCatalogAndFollowsThePowerSavingSwitch)
{
    EXPECT_EQ(inspector().moods().size(), 13);
    EXPECT_EQ(inspector().moods().first(), QStringLiteral("neutral"));
    EXPECT_EQ(inspector().reactions().size(), 16);
    EXPECT_EQ(inspector().reactions().first(), QStringLiteral("heartbreak")) << "the catalog's order";
    EXPECT_EQ(inspector().expandedSections(), QStringList{QStringLiteral("Animations")});
    inspector().toggleSection(QStringLiteral("Emotions"));
    inspector().toggleSection(QStringLiteral("Animations"));
    EXPECT_EQ(inspector().expandedSections(), QStringList{QStringLiteral("Emotions")});

    inspector().setPowerSaving(true);
    EXPECT_TRUE(model->desktopSubsystemParts().stage->desktopStage->desktopRenderClockPowerSavingEnabled());
    inspector().setPowerSaving(false);
    EXPECT_FALSE(inspector().powerSaving());
}

TEST_F(InspectorModel, TheViewOpensOnTheAnimationsCardAndShowsWhatThePackHolds)
{
    ASSERT_TRUE(
        view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Developer/Inspector/CompanionInspectorView.qml")),
                  {{"model", QVariant::fromValue(&inspector())}}, {340, 540}));
    EXPECT_TRUE(shows("inspectorSectionBody-Animations"));
    for (const char* closed : {"inspectorSectionBody-Behaviors", "inspectorSectionBody-Expressions",
                               "inspectorSectionBody-Emotions", "inspectorSectionBody-Reactions",
                               "inspectorSectionBody-Pack Info"})
        EXPECT_FALSE(shows(closed)) << closed;
    EXPECT_TRUE(shows("inspectorLoopToggle"));
    EXPECT_EQ(view.findItem("inspectorCompanionName")->property("text").toString(), QStringLiteral("Pebble"));

    inspector().toggleSection(QStringLiteral("Pack Info"));
    inspector().toggleSection(QStringLiteral("Emotions"));
    ASSERT_TRUE(view.waitFor([&] { return shows("inspectorInfo-Pack ID"); }));
    EXPECT_TRUE(shows("inspectorEmotion-curious"));
    EXPECT_EQ(view.findItem("inspectorEmotion-curious")->property("title").toString(),
              QStringLiteral("Curious"));
    inspector().chooseEmotion(QStringLiteral("curious"), false);
    EXPECT_TRUE(view.waitFor(
        [&] { return view.findItem("inspectorEmotion-curious")->property("isActive").toBool(); }));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// Each section card is its accent's faint glass, not a saturated brand-blue slab: beside the
// header's title, where nothing but the card is drawn, the glass shows through the tint.
TEST_F(InspectorModel, SectionCardsAreTheirAccentsFaintGlass)
{
    ASSERT_TRUE(
        view.load(QUrl(QStringLiteral("qrc:/qt/qml/Plumora/Developer/Inspector/CompanionInspectorView.qml")),
                  {{"model", QVariant::fromValue(&inspector())}}, {340, 900}));
    // All six closed, so every header is on the panel.
    inspector().toggleSection(QStringLiteral("Animations"));
    ASSERT_TRUE(view.waitFor([&] { return !shows("inspectorSectionBody-Animations"); }));
    view.settle();
    const QImage picture = view.grab();
    for (const char* title :
         {"Animations", "Behaviors", "Expressions", "Emotions", "Reactions", "Pack Info"}) {
        SCOPED_TRACE(title);
        QQuickItem* header = view.findItem(QStringLiteral("inspectorSectionHeader-%1").arg(title));
        ASSERT_NE(header, nullptr);
        const QPointF beside = header->mapToScene(QPointF(header->width() - 60, header->height() / 2));
        const QColor shown = QmlViewHelper::pixelAt(picture, beside.toPoint());
        EXPECT_LT(shown.hsvSaturationF(), 0.45) << shown.name().toStdString();
    }
}

// The three labs over the built model with the quests, their token rewards, the ember and the
// knock on, for a signed-in user.
class DeveloperLabs : public DeveloperPage
{
protected:
    void SetUp() override
    {
        PlumoraFeatureFlags& flags = configuration.featureFlags;
        for (PlumoraFeatureAvailability PlumoraFeatureFlags::*flag :
             {&PlumoraFeatureFlags::quests, &PlumoraFeatureFlags::questRewardBundle,
              &PlumoraFeatureFlags::emberStreak, &PlumoraFeatureFlags::questKnock})
            flags.*flag = PlumoraFeatureAvailability::enabled;
        build(true);
    }
    void signInWithAKey()
    {
        signIn();
        model->stateParts().userState->setStateUserKey(QStringLiteral("user-1"));
    }
    DeveloperJumpLabCardModel& jumpLab() const
    {
        return *model->menuPagesSubsystemParts().developer->jumpLabCard;
    }
    DeveloperEngagementLabCardModel& engagement() const
    {
        return *model->menuPagesSubsystemParts().developer->engagementLabCard;
    }
    DeveloperJourneyLabCardModel& journey() const
    {
        return *model->menuPagesSubsystemParts().developer->journeyLabCard;
    }
    DesktopJumpLab& lab() const { return *model->desktopSubsystemParts().locomotion->devTestJump->jumpLab(); }
    const PlumoraDailyMissionSetState& storedDay() const
    {
        return *model->stateParts()
                    .userState->missionLedgerStateByUserKey()
                    .at(QStringLiteral("user-1"))
                    .dailyMissionSet;
    }
};

TEST_F(DeveloperLabs, AGuestsEngagementChipsReadZerosAndTheJourneyLabShowsNoMissions)
{
    EXPECT_EQ(engagement().streak(), QStringLiteral("0"));
    EXPECT_EQ(engagement().cozyDays(), QStringLiteral("0"));
    EXPECT_EQ(engagement().pendingTokens(), QStringLiteral("0"));
    EXPECT_EQ(engagement().unopenedReveals(), QStringLiteral("0"));
    EXPECT_EQ(engagement().knock(), QStringLiteral("Idle"));

    journey().resetToDayOne();
    engagement().completeAll();
    EXPECT_EQ(journey().day(), QStringLiteral("Off journey"));
    EXPECT_EQ(journey().theme(), QStringLiteral("\u2014"));
    EXPECT_EQ(journey().progress(), QStringLiteral("0/0 done"));
    EXPECT_TRUE(journey().missions().isEmpty());
    EXPECT_EQ(journey().completeAllLabel(), QStringLiteral("Complete all 0"));
    EXPECT_EQ(engagement().pendingTokens(), QStringLiteral("0")) << "nothing is claimed without a user";
}

TEST_F(DeveloperLabs, TheJourneyTilesStepTheStoredDayAndClaimThroughTheLedger)
{
    signInWithAKey();
    journey().resetToDayOne();
    EXPECT_EQ(journey().day(), QStringLiteral("1/30"));
    EXPECT_EQ(storedDay().tutorialDay, 1);
    EXPECT_EQ(journey().previousDayCaption(), QStringLiteral("Jump to Day 1"));
    ASSERT_FALSE(journey().missions().isEmpty());
    EXPECT_EQ(journey().theme(), storedDay().title);

    QSignalSpy changed(&journey(), &DeveloperJourneyLabCardModel::ledgerChanged);
    journey().nextDay();
    EXPECT_GE(changed.count(), 1) << "the card follows the stored ledger";
    EXPECT_EQ(storedDay().tutorialDay, 2);
    EXPECT_EQ(journey().day(), QStringLiteral("2/30"));
    journey().jumpToDay(30);
    EXPECT_EQ(journey().nextDayCaption(), QStringLiteral("Jump to Day 30"));
    journey().nextDay();
    EXPECT_EQ(storedDay().tutorialDay, 30) << "the jump clamps to the last day";

    journey().resetToDayOne();
    const QList<DeveloperJourneyQuestRow> rows = journey().missions();
    const auto open = std::ranges::find(rows, QStringLiteral("circle"), &DeveloperJourneyQuestRow::icon);
    ASSERT_NE(open, rows.end()) << "day one has a mission to complete";
    journey().activateMission(open->missionID);
    const auto& missions = storedDay().missions;
    const auto stored = std::ranges::find(missions, open->missionID, &PlumoraMissionLedgerEntry::id);
    ASSERT_NE(stored, missions.end());
    EXPECT_TRUE(stored->claimed) << "claimed with its rewards";
    EXPECT_TRUE(std::ranges::any_of(journey().missions(), [&](const DeveloperJourneyQuestRow& row) {
        return row.identifier == QStringLiteral("dev.journey.done.") + open->missionID;
    }));
    journey().activateMission(QStringLiteral("no-such-mission"));

    CompanionStatsModel& stats = *model->settingsParts().companionStats;
    CompanionStatsModel::CompanionStats spent = stats.companionStats();
    spent.dailyPets = 12;
    spent.dailyLimitReached = true;
    stats.setCompanionStats(spent);
    journey().resetPetEnergy();
    EXPECT_EQ(stats.companionStats().dailyPets, 0);
    EXPECT_FALSE(stats.companionStats().dailyLimitReached);
    EXPECT_EQ(stats.companionStats().totalPets, spent.totalPets) << "the total stays";
}

TEST_F(DeveloperLabs, TheEngagementDriversReachTheLoopsOwners)
{
    signInWithAKey();
    journey().resetToDayOne();
    const auto completed = [&] {
        return std::ranges::count_if(storedDay().missions, &PlumoraMissionLedgerEntry::completed);
    };
    const auto before = completed();
    engagement().completeMission();
    EXPECT_EQ(completed(), before + 1) << "one mission, the first unfinished";
    EXPECT_GT(engagement().pendingTokens().toInt(), 0) << "its token grant waits for the backend";
    engagement().completeAll();
    const auto all = completed();
    engagement().completeAll();
    EXPECT_EQ(completed(), all) << "a second press finds nothing new";

    engagement().streakSix();
    EXPECT_EQ(engagement().streak(), QStringLiteral("6"));
    EmberSession& ember = *model->rewardLedgerParts().ember;
    const QString yesterday = ember.activeUserEmberState()->lastActiveLocalDay.value_or(QString());
    engagement().backdateDay();
    engagement().backdateDay();
    EXPECT_EQ(ember.activeUserEmberState()->lastActiveLocalDay.value_or(QString()), yesterday)
        << "twice is still yesterday";

    CompanionQuestKnock& knock = *model->rewardsSubsystemParts().questKnock->questKnock;
    knock.finishForToday(QStringLiteral("tap"));
    QSignalSpy facts(&engagement(), &DeveloperEngagementLabCardModel::factsChanged);
    engagement().knockNow();
    EXPECT_NE(knock.phase(), QuestKnockPhase::doneForToday) << "re-armed for today";
    EXPECT_EQ(engagement().knock(), DeveloperEngagementLabCardModel::knockPhaseLabel(knock.phase()));

    engagement().drainQueue();
}

TEST_F(DeveloperLabs, TheJumpLabEditsEachPackApartAndCopiesTheSnippet)
{
    signIn();
    CompanionSceneModel& scene = *model->companionParts().companionScene;
    scene.setPacks({pebblePack(), zuvaPack()});
    scene.setSelectedPack(pebblePack());
    jumpLab().setActive(true);
    EXPECT_EQ(lab().seededPackID(), pebblePack().id());
    EXPECT_FALSE(jumpLab().edited()) << "no reset tile before an edit";
    EXPECT_EQ(jumpLab().sliders().at(2).valueText, QStringLiteral("1.00\u00d7"));

    jumpLab().setValue(2, 1.6);
    jumpLab().setValue(6, 60);
    EXPECT_TRUE(jumpLab().edited());
    EXPECT_EQ(jumpLab().sliders().at(2).valueText, QStringLiteral("1.60\u00d7"));
    EXPECT_EQ(jumpLab().sliders().at(6).legendIndex, 1);
    const DesktopJumpLab::Values editedOnPebble = lab().values();

    scene.setSelectedPack(zuvaPack());
    EXPECT_EQ(lab().seededPackID(), zuvaPack().id()) << "a pack chosen while shown re-seeds the lab";
    EXPECT_FALSE(jumpLab().edited());
    EXPECT_EQ(lab().values(), DesktopJumpLab::authoredValues(&*scene.selectedPack()));
    scene.setSelectedPack(pebblePack());
    EXPECT_EQ(lab().values(), editedOnPebble) << "the edits come back with their pack";

    jumpLab().copyManifestValues();
    const QString copied = platform.pasteboard->text();
    EXPECT_EQ(copied, lab().manifestSnippet(scene.selectedPack()));
    EXPECT_EQ(copied, jumpLab().manifestSnippet());
    EXPECT_TRUE(copied.contains(QStringLiteral("    \"speed\": 1.60,\n"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("    \"apexBoost\": 60.00,\n"))) << copied.toStdString();

    jumpLab().resetToAuthored();
    EXPECT_FALSE(jumpLab().edited());

    // The repeating hop runs while the panel is open.
    menu().setMenuPresented(true);
    jumpLab().toggleLoop();
    EXPECT_TRUE(jumpLab().isLooping());
    jumpLab().setActive(false);
    EXPECT_FALSE(jumpLab().isLooping()) << "the repeating hop stops with the card";

    scene.setSelectedPack(zuvaPack());
    EXPECT_EQ(lab().seededPackID(), pebblePack().id()) << "not re-seeded while away";
    jumpLab().setActive(true);
    EXPECT_EQ(lab().seededPackID(), zuvaPack().id()) << "re-seeded when it shows";
}

TEST_F(DeveloperLabs, TheLabCardsShowOnTheTabAndTheirTilesReachTheModels)
{
    signInWithAKey();
    journey().resetToDayOne();
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    ASSERT_TRUE(showPanel());
    ASSERT_NO_FATAL_FAILURE(pressDevMode());
    ASSERT_TRUE(view.waitFor([&] { return shows("developerJourneyLabCard"); }))
        << view.warnings().join('\n').toStdString();
    EXPECT_TRUE(shows("developerJumpLabCard"));
    EXPECT_TRUE(shows("developerEngagementLabCard"));
    EXPECT_TRUE(jumpLab().active()) << "the jump lab on screen follows the selected pack";

    QQuickItem* knock = view.findItem("engagementKnock");
    ASSERT_NE(knock, nullptr);
    EXPECT_EQ(knock->property("value").toString(), QStringLiteral("Idle"));
    EXPECT_EQ(view.findItem("engagementStreak")->property("value").toString(), engagement().streak());

    QQuickItem* day = view.findItem("journeyDay");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->property("value").toString(), QStringLiteral("1/30"));
    EXPECT_FALSE(shows("journeyNoMissions"));
    EXPECT_TRUE(shows("dev.journey.jump.24"));
    QQuickItem* next = view.findItem("dev.journey.nextDay");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->property("caption").toString(), QStringLiteral("Jump to Day 2"));
    QMetaObject::invokeMethod(next, "activated");
    EXPECT_TRUE(view.waitFor([&] { return day->property("value").toString() == QStringLiteral("2/30"); }));

    QQuickItem* reset = view.findItem("dev.jump.reset");
    ASSERT_NE(reset, nullptr);
    EXPECT_FALSE(reset->isVisible()) << "nothing edited yet";
    QQuickItem* speed = view.findItem("jumpLabSlider-2");
    ASSERT_NE(speed, nullptr);
    QMetaObject::invokeMethod(speed, "propose", Q_ARG(QVariant, QVariant(1.6)));
    EXPECT_DOUBLE_EQ(lab().values().speed, 1.6);
    EXPECT_TRUE(view.waitFor([&] { return reset->isVisible(); }));
    QQuickItem* section = view.findItem("jumpLabSection-2");
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(descendant(section, "sliderValueText")->property("text").toString(),
              QStringLiteral("1.60\u00d7"));
    EXPECT_EQ(view.findItem("jumpLabManifestPreview")->property("text").toString(),
              jumpLab().manifestSnippet());
    EXPECT_EQ(speed, view.findItem("jumpLabSlider-2")) << "a move does not rebuild the slider";

    menu().setMenuPresented(true);
    jumpLab().toggleLoop();
    ASSERT_TRUE(jumpLab().isLooping());
    menu().setActiveMenuTab(PlumoraMenuTab::settings);
    EXPECT_TRUE(view.waitFor([&] { return !jumpLab().isLooping(); })) << "leaving the tab stops the loop";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

} // namespace
} // namespace plumora::testing
