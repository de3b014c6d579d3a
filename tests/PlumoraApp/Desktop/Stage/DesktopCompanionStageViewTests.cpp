#include "../../Companion/CompanionTestPacks.h"
#include "../../Companion/OverlayCompanionFixture.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/DesignSystem/PlumoraChrome.h"
#include "PlumoraApp/Desktop/Placement/ActivationBannerLayerRow.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Stage/DesktopStageMath.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/StandInOverlayFeature.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plumora::testing {
namespace {

const QUrl kOverlayRoot(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml"));

// A fixed model state: the test pack selected and loaded, the companion on the desktop of an
// 1000 × 700 overlay, its stage state computed from the stage model.
class StageView : public ::testing::Test, protected OverlayCompanion
{
protected:
    StageView()
    {
        selection.selectInitialPack(selection.applyLoadedPacks({pebblePack()}));
        packID = scene.property("selectedPackID").toString();
        stageState.setPack(packID, 1);
        OverlayLayerSlots::RootFacts facts;
        facts.overlayShouldBeVisible = true;
        rootState.setFacts(facts);
    }

    ::testing::AssertionResult loadRoot()
    {
        return view.load(kOverlayRoot,
                         {{QStringLiteral("parts"),
                           QVariant::fromValue(DesktopOverlayParts{.companionStage = &scene,
                                                                   .companionPosition = stage.positionModel(),
                                                                   .stageModel = &stage,
                                                                   .rootState = &rootState,
                                                                   .stageState = &stageState})}},
                         {1000, 700});
    }
    void change(const std::function<void(DesktopStageFacts&)>& edit)
    {
        DesktopStageFacts facts = stageState.facts();
        edit(facts);
        stageState.setFacts(facts);
    }
    QRectF sceneRect(const char* name)
    {
        QQuickItem* item = view.findItem(QString::fromLatin1(name));
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }

    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
    OverlayLayerRegistry stageLayers;
    // Nothing answers the stage's actions: its steps are skipped.
    DesktopStageActionsRelay stageActions;
    DesktopCompanionStageState stageState{
        {.stage = stage, .clock = clock, .layers = stageLayers, .actions = stageActions}};
    OverlayLayerRegistry rootLayers;
    OverlayRootState rootState{nullptr, &rootLayers};
    QString packID;
    QmlViewHelper view;
};

TEST_F(StageView, TheFigureInTheAirStandsAtItsProgressAndLiftWithItsShadowOnTheFloor)
{
    stage.setDesktopCompanionScale(1);
    stage.setDesktopCompanionProgress(0.3);
    stage.setDesktopIsAirborne(true);
    stage.setDesktopCompanionLift(40);
    ASSERT_TRUE(loadRoot());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    QQuickItem* figure = view.findItem(QStringLiteral("desktopCompanion"));
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(view.waitFor([&] { return figure->isVisible(); }));

    const QSizeF stageSize(1000, 700);
    const QSizeF avatar(168, 188);
    EXPECT_EQ(QSizeF(figure->width(), figure->height()), avatar);
    const double turn = stage.positionModel()->turnCorrection(true, packID);
    const QRectF frame = sceneRect("desktopCompanionFrame");
    EXPECT_EQ(frame.x(), std::round(DesktopStageMath::originX(0.3, stageSize, avatar) + turn));
    EXPECT_EQ(frame.y(), std::round(DesktopStageMath::avatarOriginY(stageSize, avatar, 40, packID)));
    EXPECT_EQ(sceneRect("desktopCompanion").topLeft(), frame.topLeft());

    const QRectF shadow = sceneRect("companionGroundShadow");
    EXPECT_NEAR(shadow.width(), 118 * 0.78, 1e-6) << "smaller while airborne";
    EXPECT_NEAR(shadow.height(), 22 * 0.78, 1e-6);
    EXPECT_NEAR(shadow.center().y(), 700 - 0.32 * 22, 1e-6);
    EXPECT_NEAR(shadow.center().x(), frame.center().x(), 0.5) << "the frame is drawn on whole points";
    EXPECT_LT(view.pixel(shadow.center().toPoint()).red(), 230) << "the shadow darkens the floor";
    EXPECT_GT(shadow.top(), frame.bottom()) << "lifted, the figure hangs above its shadow";
}

TEST_F(StageView, DuringAMoveTheStageKeepsBelowTheTopPanelOfTheOverlaysScreen)
{
    stage.setDesktopCompanionScale(1);
    stageState.setScreenFrames(
        DesktopStageContent::ScreenFrames{{2000, 0, 1000, 700}, {2000, 32, 1000, 620}});
    change([this](DesktopStageFacts& f) {
        f.portalMove =
            CompanionPlacementTransition{CompanionPlacementTransitionDirection::fromNotch, clock.now(), 0.8};
    });
    ASSERT_TRUE(loadRoot());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(sceneRect("stageViewport"), QRectF(0, 32, 1000, 620));
    EXPECT_EQ(sceneRect("companionGroundShadow").center().y(), 32 + 620 - 0.32 * 22);
}

// The move's look and the impact shake follow the render ticks while they run, and come to rest
// with the fact that started them.
TEST_F(StageView, TheMovesLookAndTheShakeFollowTheRenderTicksWhileTheyRun)
{
    ASSERT_TRUE(loadRoot());
    QQuickItem* effect = view.findItem(QStringLiteral("companionFigureEffect"));
    QQuickItem* stack = view.findItem(QStringLiteral("companionStack"));
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(effect->opacity(), 1);

    change([this](DesktopStageFacts& f) {
        f.portalMove =
            CompanionPlacementTransition{CompanionPlacementTransitionDirection::toNotch, clock.now(), 1.0};
    });
    clock.advance(seconds(0.9));
    stageState.renderTick();
    const double fading = stageState.portalStyle(0).value(QStringLiteral("opacity")).toDouble();
    ASSERT_LT(fading, 0.9);
    EXPECT_DOUBLE_EQ(effect->opacity(), fading) << "the tick after the clock moved shows the look";
    change([](DesktopStageFacts& f) { f.portalMove.reset(); });
    EXPECT_EQ(effect->opacity(), 1) << "the move over, the figure is whole again";

    change([this](DesktopStageFacts& f) { f.stageImpactShakeAt = clock.now(); });
    clock.advance(seconds(0.1));
    stageState.renderTick();
    const QPointF shaken = stageState.impactShakeOffset(0);
    ASSERT_NE(shaken, QPointF());
    EXPECT_EQ(stack->position(), shaken);
    clock.advance(seconds(0.4));
    stageState.renderTick();
    EXPECT_EQ(stack->position(), QPointF()) << "the shake has died down";
}

// The shadow breathes with the render ticks while the figure walks or turns; standing (or in
// the air) it keeps its size whatever the render time.
TEST_F(StageView, TheShadowBreathesWithTheRenderTicksOnlyWhileTheFigureWalksOrTurns)
{
    stage.setDesktopCompanionScale(1);
    ASSERT_TRUE(loadRoot());
    const QRectF standing = sceneRect("companionGroundShadow");
    ASSERT_FALSE(standing.isEmpty());
    // A quarter of the pulse's 0.55 s period: its widest.
    const Duration quarterPulse = seconds(0.55 / 4);
    struct Motion
    {
        const char* name;
        void (DesktopStageModel::*set)(bool);
        bool breathes;
    };
    for (const Motion& motion : {Motion{"walking", &DesktopStageModel::setDesktopIsWalking, true},
                                 Motion{"turning", &DesktopStageModel::setDesktopIsTurning, true},
                                 Motion{"airborne", &DesktopStageModel::setDesktopIsAirborne, false}}) {
        SCOPED_TRACE(motion.name);
        (stage.*motion.set)(true);
        stageState.renderTick();
        const QRectF first = sceneRect("companionGroundShadow");
        clock.advance(quarterPulse);
        stageState.renderTick();
        const QRectF later = sceneRect("companionGroundShadow");
        if (motion.breathes)
            EXPECT_NE(later.width(), first.width()) << "the next tick's shadow has breathed";
        else
            EXPECT_EQ(later, first) << "in the air the shadow only shrinks";
        (stage.*motion.set)(false);
        clock.advance(quarterPulse);
        stageState.renderTick();
        EXPECT_EQ(sceneRect("companionGroundShadow"), standing) << "standing again, the resting shadow";
    }
}

TEST_F(StageView, LayersFollowTheStateAndStackByTheirZIndex)
{
    ASSERT_TRUE(loadRoot());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    QQuickItem* companion = view.findItem(QStringLiteral("stageLayer_companion"));
    ASSERT_NE(companion, nullptr);
    EXPECT_TRUE(companion->isVisible());
    EXPECT_EQ(companion->z(), 0);
    EXPECT_FALSE(view.findItem(QStringLiteral("stageLayer_sleepZFloat"))->isVisible());

    // Before the arrival the clouds carry the companion above them, invisible and deaf.
    change([](DesktopStageFacts& f) {
        f.companionRaised = true;
        f.companionFigureWithheld = true;
    });
    EXPECT_EQ(companion->z(), 8);
    EXPECT_EQ(view.findItem(QStringLiteral("desktopStageCompanion"))->opacity(), 0);
    EXPECT_FALSE(view.findItem(QStringLiteral("desktopCompanionFrame"))->isEnabled());

    // While it is carried off the companion layer is gone.
    change([](DesktopStageFacts& f) { f.companionCarriedOff.set(QStringLiteral("a courier"), true); });
    EXPECT_FALSE(companion->isVisible());
    EXPECT_EQ(view.findItem(QStringLiteral("desktopCompanion")), nullptr);
}

TEST_F(StageView, AFeaturesLayerAndTheBubbleFillTheirSlotsFromTheStageState)
{
    stage.setDesktopCompanionScale(1);
    stage.setDesktopCompanionProgress(0.5);
    // Registered the way the browser agent registers its dot: only while the stage's chrome is up.
    StandInOverlayFeature agent;
    stageLayers.add({.place = OverlayLayerPlace::stage,
                     .name = QStringLiteral("browserActivityDot"),
                     .listNumber = QStringLiteral("13"),
                     .zIndex = 8,
                     .hits = OverlayLayerHits::on,
                     .owner = QStringLiteral("browser agent"),
                     .file = fixtureUrl("qml/Desktop/StageDotLayerFixture.qml").toString(),
                     .model = &agent,
                     .stageCondition = OverlayStageCondition::chromeShown},
                    agent, &StandInOverlayFeature::presentChanged, &StandInOverlayFeature::present);
    ASSERT_TRUE(view.load(
        fixtureUrl("qml/Desktop/StageLayersFixture.qml"),
        {{QStringLiteral("stageState"), QVariant::fromValue<QObject*>(&stageState)},
         {QStringLiteral("companionStage"), QVariant::fromValue<QObject*>(&scene)},
         {QStringLiteral("companionPosition"), QVariant::fromValue<QObject*>(stage.positionModel())},
         {QStringLiteral("stageModel"), QVariant::fromValue<QObject*>(&stage)}},
        {1000, 700}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_EQ(view.findItem(QStringLiteral("fixtureDot")), nullptr) << "mounted only while the agent works";

    agent.setPresent(true);
    ASSERT_NE(view.findItem(QStringLiteral("fixtureDot")), nullptr);
    EXPECT_EQ(sceneRect("fixtureDot").center(), stageState.browserActivityDotPosition());
    EXPECT_EQ(view.findItem(QStringLiteral("fixtureDot"))->property("given").value<QObject*>(), &agent)
        << "the layer's file is handed the feature as its model";
    change([](DesktopStageFacts& f) { f.chromeSuppressed = true; });
    EXPECT_FALSE(view.findItem(QStringLiteral("stageLayer_browserActivityDot"))->isVisible())
        << "the dot stood with the chrome stood aside";
    change([](DesktopStageFacts& f) { f.chromeSuppressed = false; });
    EXPECT_TRUE(view.findItem(QStringLiteral("stageLayer_browserActivityDot"))->isVisible());

    EXPECT_EQ(view.findItem(QStringLiteral("fixtureBubble")), nullptr);
    stage.setDesktopPresenceMessage(QStringLiteral("Good morning! Ready for a short walk?"));
    ASSERT_NE(view.findItem(QStringLiteral("fixtureBubble")), nullptr);
    const QVariantMap layout = stageState.positionedBubbleLayout(0.5, 0);
    const QRectF bubble = sceneRect("fixtureBubble");
    EXPECT_EQ(bubble.width(), layout.value("maxWidth").toDouble());
    EXPECT_EQ(bubble.center(), layout.value("center").toPointF());
    EXPECT_GT(bubble.width(), 120) << "a sentence this long needs more than the narrowest bubble";
    EXPECT_LT(bubble.bottom(), sceneRect("desktopCompanionFrame").top() + 0.3 * 188) << "over the head";
}

// The stage puts the composer in its corner moved by the chat's stored drag (the chat's layer
// takes that place from the stage state).
TEST_F(StageView, TheStagePlacesTheComposerInItsCornerMovedByTheChatsDrag)
{
    ASSERT_TRUE(loadRoot());
    change([](DesktopStageFacts& f) {
        f.composer.open = true;
        f.composer.dragOffset = QSizeF(-300, -120);
    });
    EXPECT_EQ(stageState.composerPosition(), QPointF(1000 - 26 - 184 - 300, 700 - 50 - 120));
}

TEST_F(StageView, TheDropBadgeShowsWhileATileHoversOverTheFigure)
{
    ASSERT_TRUE(loadRoot());
    QQuickItem* badge = view.findItem(QStringLiteral("accessoryDropIndicator"));
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    stageState.setAccessoryDropTargeted(true);
    ASSERT_TRUE(view.waitFor([&] { return badge->opacity() == 1; }));
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(sceneRect("accessoryDropIndicator").center(), sceneRect("desktopCompanionFrame").center());
    EXPECT_FALSE(badge->isEnabled()) << "the badge never takes the drop itself";
}

TEST_F(StageView, TheBannerFadesInAndOutWithItsSpringWhileTheStageSwitchesAtOnce)
{
    // The banner's row as its feature registers it, drawn by a stand-in file.
    StandInOverlayFeature bannerFeature;
    OverlayLayerRegistration row = ActivationBannerLayerRow::registration(&bannerFeature);
    row.file = fixtureUrl("qml/Shell/FadingChildFixture.qml").toString();
    rootLayers.add(row, bannerFeature, &StandInOverlayFeature::presentChanged,
                   &StandInOverlayFeature::present);
    ASSERT_TRUE(loadRoot());
    bannerFeature.setPresent(true);
    QQuickItem* banner = view.findItem(QStringLiteral("overlayRow_activationBanner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    EXPECT_LT(banner->opacity(), 1) << "it fades in";
    ASSERT_TRUE(view.waitFor([&] { return banner->opacity() > 0.99; }));

    bannerFeature.setPresent(false);
    EXPECT_TRUE(banner->isVisible()) << "it fades out";
    ASSERT_TRUE(view.waitFor([&] { return !banner->isVisible(); }));
    EXPECT_EQ(view.findItem(QStringLiteral("fadingChild")), nullptr) << "and is unloaded then";

    OverlayLayerSlots::RootFacts facts = rootState.facts();
    facts.overlayShouldBeVisible = false;
    rootState.setFacts(facts);
    EXPECT_FALSE(view.findItem(QStringLiteral("overlayRow_desktopStage"))->isVisible())
        << "no fade for the stage";
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

TEST_F(StageView, ThePresenceBubbleTakesTheCompanionsMood)
{
    stage.setDesktopPresenceMessage(QStringLiteral("Hello there"));
    stageState.setEmotion(CompanionEmotionState{CompanionEmotionMood::sad, 1.0, clock.now()});
    ASSERT_TRUE(loadRoot());
    ASSERT_TRUE(view.waitFor([&] { return view.findItem(QStringLiteral("presenceBubbleCore")) != nullptr; }));
    EXPECT_EQ(view.property("presenceBubbleCore", "tint").value<QColor>().rgb(),
              QColor::fromRgbF(0.45f, 0.55f, 0.85f).rgb());

    stageState.setEmotion(CompanionEmotionState{CompanionEmotionMood::neutral, 1.0, clock.now()});
    EXPECT_EQ(view.property("presenceBubbleCore", "tint").value<QColor>().rgb(),
              PlumoraChrome::accentA().rgb());
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

} // namespace
} // namespace plumora::testing
