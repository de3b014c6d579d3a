#include "PlumoraApp/Desktop/Stage/BubbleTextLayoutMeasurer.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/StageFloatLooks.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraApp/ShellHosts/OverlayInput.h"
#include "PlumoraAppSupport/RandomSource.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "PlumoraCore/Stage/BubbleSizingPolicy.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "TestSupport/Fixtures.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QFont>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace plumora::testing {
namespace {

void expectNoWarnings(const QmlViewHelper& view)
{
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
}

// The click-capturing surface in a window whose interactive surfaces are collected, as the
// overlay window collects them for its input shape.
class ClickCaptureSurface : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(view.load(fixtureUrl("qml/Desktop/ClickCaptureFixture.qml"), {}, {300, 200}));
        surface = view.findItem("surface");
        ASSERT_NE(surface, nullptr);
        surfaces = new OverlayInputSurfaces(*view.window());
        // The surface joined no collection while the window had none; mark it again now.
        auto* input = qobject_cast<OverlayInput*>(qmlAttachedPropertiesObject<OverlayInput>(surface));
        ASSERT_NE(input, nullptr);
        input->setInteractive(false);
        input->setInteractive(true);
    }

    // A press and a release where the user lets go, the pointer moving there in between.
    void mouse(Qt::MouseButton button, QPoint press, QPoint release)
    {
        QTest::mousePress(view.window(), button, {}, press);
        QTest::mouseMove(view.window(), release);
        QTest::mouseRelease(view.window(), button, {}, release);
    }

    QmlViewHelper view;
    QQuickItem* surface = nullptr;
    OverlayInputSurfaces* surfaces = nullptr;
};

TEST_F(ClickCaptureSurface, ReportsEachButtonOnReleaseInsideItsRectangle)
{
    QObject* root = surface;
    QSignalSpy leftSpy(root, SIGNAL(leftClick()));
    QSignalSpy rightSpy(root, SIGNAL(rightClick()));

    mouse(Qt::LeftButton, {60, 70}, {60, 70});
    EXPECT_EQ(leftSpy.count(), 1);
    mouse(Qt::RightButton, {160, 90}, {160, 90});
    EXPECT_EQ(rightSpy.count(), 1);
    // Released outside the rectangle: no click.
    mouse(Qt::LeftButton, {60, 70}, {250, 180});
    EXPECT_EQ(leftSpy.count(), 1);
    EXPECT_EQ(rightSpy.count(), 1);
    expectNoWarnings(view);
}

TEST_F(ClickCaptureSurface, CountsAsInteractiveOnlyWhileVisibleAndEnabled)
{
    EXPECT_EQ(surfaces->region(), QRegion(QRect(50, 60, 120, 40)));
    surface->setEnabled(false);
    EXPECT_TRUE(surfaces->region().isEmpty());
    surface->setEnabled(true);
    surface->setVisible(false);
    EXPECT_TRUE(surfaces->region().isEmpty());
    surface->setVisible(true);
    EXPECT_EQ(surfaces->region(), QRegion(QRect(50, 60, 120, 40)));
}

TEST_F(ClickCaptureSurface, ReportsThePointerEnteringAndLeaving)
{
    QSignalSpy hover(surface, SIGNAL(hoverChange(bool)));
    QTest::mouseMove(view.window(), {100, 80});
    ASSERT_TRUE(view.waitFor([&] { return surface->property("hovering").toBool(); }));
    QTest::mouseMove(view.window(), {280, 190});
    ASSERT_TRUE(view.waitFor([&] { return !surface->property("hovering").toBool(); }));
    ASSERT_EQ(hover.count(), 2);
    EXPECT_TRUE(hover[0][0].toBool());
    EXPECT_FALSE(hover[1][0].toBool());
}

TEST(CompanionFigureViewFallback, WithoutASceneTheSymbolShowsMirroredForAFigureFacingRight)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.Desktop.Stage", "CompanionFigureView",
                                    {{"width", 120}, {"height", 80}, {"facing", "right"}}, {120, 80}));
    expectNoWarnings(view);
    EXPECT_EQ(view.property("", "picture"), QVariant("symbol"));
    EXPECT_TRUE(view.property("companionFigureSymbol", "visible").toBool());
    EXPECT_FALSE(view.property("companionFigureScene", "active").toBool());
    EXPECT_NEAR(view.property("companionFigureSymbol", "pointSize").toDouble(), 33.6, 1e-9);
    EXPECT_EQ(view.property("", "mirrorX").toDouble(), -1);
}

TEST(CompanionFigureViewFallback, AFigureWhoseSceneIsLoadingDrawsNothingEvenWithAPreview)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.Desktop.Stage", "CompanionFigureView",
                                    {{"width", 120},
                                     {"height", 120},
                                     {"allowsMissingSceneFallback", false},
                                     {"previewSource", QUrl("qrc:/does/not/matter.png")}},
                                    {120, 120}));
    EXPECT_EQ(view.property("", "picture"), QVariant("nothing"));
    EXPECT_FALSE(view.property("companionFigurePreview", "visible").toBool());
    EXPECT_FALSE(view.property("companionFigureSymbol", "visible").toBool());
    // The window's white background shows through the clear frame.
    EXPECT_EQ(view.pixel({60, 60}), QColor(Qt::white));
}

TEST(DesktopAvatarView, AStillPictureCastsTheFaintShadowAndHeldInTheAirMovesLeast)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule(
        "Plumora.Desktop.Stage", "DesktopCompanionAvatarView",
        {{"width", 168}, {"height", 188}, {"isWalking", true}, {"isSuspended", true}}, {168, 188}));
    expectNoWarnings(view);
    EXPECT_EQ(view.property("", "shadowOpacity").toDouble(), 0.08);
    EXPECT_EQ(view.property("companionAvatarFigure", "motionProfile"), QVariant("suspended"));
    EXPECT_TRUE(view.property("companionAvatarFigure", "buildsLiveHitMask").toBool());
}

TEST(DesktopPresenceBubbleView, TheDrawnLineWrapsIntoTheLinesTheSizingMeasured)
{
    const QString text = QStringLiteral("I found three new songs you might like while you were away today");
    for (const double width : {140.0, 180.0, 260.0}) {
        QmlViewHelper view;
        ASSERT_TRUE(view.loadFromModule("Plumora.Desktop.Stage", "DesktopPresenceBubble",
                                        {{"text", text}, {"maxWidth", width}}, {400, 300}));
        expectNoWarnings(view);
        const BubbleTextMeasure measured =
            BubbleTextLayoutMeasurer::desktopBubble()->measure(text, std::max(width - 40, 56.0));
        EXPECT_EQ(view.property("presenceBubbleText", "lineCount").toInt(), measured.lineCount) << width;
        EXPECT_EQ(view.property("presenceBubbleText", "textFormat").toInt(), 0 /* Text.PlainText */);
    }
}

// A short line in the widest resting bubble (236) stays on one line: the bubble text is 12 pixels
// high whatever the screen's DPI. Drawn at 12 points (16 pixels at 96 DPI) the same line needs two.
TEST(DesktopPresenceBubbleView, AShortLineInTheRestingBubbleStaysOnOneLine)
{
    const QString text = QStringLiteral("Want to see what I found today?");
    const BubbleSizingPolicy sizing(
        BubbleSizingConstants::desktop(),
        BubbleTextLayoutMeasurer::shared(BubbleTextLayoutMeasurer::desktopBubble()));
    const double width = sizing.idealBubbleWidth(text, 236);
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.Desktop.Stage", "DesktopPresenceBubble",
                                    {{"text", text}, {"maxWidth", width}}, {400, 300}));
    expectNoWarnings(view);
    EXPECT_EQ(view.property("presenceBubbleText", "font").value<QFont>().pixelSize(), 12);
    EXPECT_EQ(view.property("presenceBubbleText", "lineCount").toInt(), 1) << "bubble width " << width;
    EXPECT_LT(width, 236) << "a one-line bubble is narrowed to its line";
    EXPECT_EQ(view.property("", "tappableHeight").toDouble(), sizing.estimatedBubbleHeight(text, width));
}

TEST(DesktopPresenceBubbleView, AKnockBubbleClaimsItsWholeRectangleAndReportsTheTap)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.Desktop.Stage", "DesktopPresenceBubble",
                                    {{"text", "Knock knock"}, {"maxWidth", 180}, {"lineTappable", true}},
                                    {400, 300}));
    expectNoWarnings(view);
    const double height = view.property("", "tappableHeight").toDouble();
    EXPECT_EQ(view.property("presenceBubbleTapSurface", "width").toDouble(), 180);
    EXPECT_EQ(view.property("presenceBubbleTapSurface", "height").toDouble(), height);
    QSignalSpy taps(view.rootObject(), SIGNAL(lineTapped()));
    ASSERT_TRUE(view.click("presenceBubbleTapSurface"));
    EXPECT_EQ(taps.count(), 1);
}

TEST(DesktopPresenceBubbleView, AReducedEntranceStartsAtFullSizeAndOnlyFades)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule(
        "Plumora.Desktop.Stage", "DesktopPresenceBubble",
        {{"text", "Hi"}, {"usesReducedMotionEntrance", true}, {"reduceMotion", true}}, {400, 300}));
    EXPECT_EQ(view.property("", "targetScale").toDouble(), 1);
    EXPECT_TRUE(view.property("", "isVisible").toBool());
    // Without the caller's consent reduced motion still pops from 18 %.
    QmlViewHelper popping;
    ASSERT_TRUE(popping.loadFromModule("Plumora.Desktop.Stage", "DesktopPresenceBubble",
                                       {{"text", "Hi"}, {"reduceMotion", true}}, {400, 300}));
    EXPECT_FALSE(popping.property("", "reducedEntrance").toBool());
}

TEST(ActivationBannerView, DrawsOneGlyphPerCharacterAndIsGoneAfterFourSeconds)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.Desktop.Stage", "CompanionActivationBannerView",
                                    {{"message", QStringLiteral("Hi \U0001F43E")}, {"renderSeconds", 100.0}},
                                    {800, 300}));
    expectNoWarnings(view);
    EXPECT_EQ(view.findItems("activationBannerGlyph").size(), 4);
    EXPECT_EQ(view.property("", "animationStartedAt").toDouble(), 100.0);
    // At its start the line is still invisible (the pop has not begun).
    EXPECT_EQ(view.property("activationBannerLine", "opacity").toDouble(), 0);
    view.rootObject()->setProperty("renderSeconds", 101.5);
    EXPECT_NEAR(view.property("activationBannerLine", "opacity").toDouble(), 1, 0.1);
    view.rootObject()->setProperty("renderSeconds", 104.5);
    EXPECT_EQ(view.property("activationBannerLine", "opacity").toDouble(), 0);
    EXPECT_FALSE(view.property("", "animating").toBool());
}

TEST(PetFloatView, TheFirstTriggerSeenStartsNothingAndEachChangeRestartsTheLabel)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.Desktop.Stage", "DesktopPetFloatView",
                                    {{"trigger", 5}, {"renderSeconds", 10.0}, {"anchor", QPointF(200, 200)}},
                                    {400, 300}));
    expectNoWarnings(view);
    EXPECT_EQ(view.findItem("petFloat"), nullptr) << "nothing is made before a pet";
    QObject* root = view.rootObject();
    root->setProperty("trigger", 6);
    EXPECT_EQ(view.property("petFloat", "opacity").toDouble(), 1);
    root->setProperty("renderSeconds", 11.0);
    const double risen = view.property("petFloat", "y").toDouble();
    // A new pet while it rises puts it back at the anchor at full opacity.
    root->setProperty("trigger", 7);
    EXPECT_GT(view.property("petFloat", "y").toDouble(), risen);
    EXPECT_EQ(view.property("petFloat", "opacity").toDouble(), 1);
    // Back to 0 starts nothing and leaves it running.
    root->setProperty("renderSeconds", 11.5);
    const double running = view.property("petFloat", "y").toDouble();
    root->setProperty("trigger", 0);
    EXPECT_EQ(view.property("petFloat", "y").toDouble(), running);
}

// A burst view at 50 s whose first trigger (seen at load) starts nothing.
::testing::AssertionResult loadSleepZView(QmlViewHelper& view, SleepZBurstSource& source)
{
    return view.loadFromModule("Plumora.Desktop.Stage", "DesktopSleepZFloatView",
                               {{"trigger", 1},
                                {"renderSeconds", 50.0},
                                {"anchor", QPointF(200, 150)},
                                {"burstSource", QVariant::fromValue(static_cast<QObject*>(&source))}},
                               {400, 300});
}

TEST(SleepZFloatView, ANewTriggerReplacesTheBurstAtOnce)
{
    SeededRandomSource random(11);
    SleepZBurstSource source(random);
    QmlViewHelper view;
    ASSERT_TRUE(loadSleepZView(view, source));
    expectNoWarnings(view);
    EXPECT_TRUE(view.findItems("sleepZParticle").isEmpty());
    view.rootObject()->setProperty("trigger", 2);
    const QList<QQuickItem*> first = view.findItems("sleepZParticle");
    ASSERT_GE(first.size(), 2);
    // The first Z pops in at once; the later ones wait for their reveal.
    EXPECT_EQ(first[0]->opacity(), 1);
    EXPECT_EQ(first[1]->opacity(), 0);
    view.rootObject()->setProperty("renderSeconds", 51.0);
    view.rootObject()->setProperty("trigger", 3);
    const QList<QQuickItem*> second = view.findItems("sleepZParticle");
    ASSERT_GE(second.size(), 2);
    EXPECT_EQ(second[0]->opacity(), 1);
    EXPECT_EQ(second[1]->opacity(), 0);
}

// A walk ticks the render clock long after a float has run: a faded label or burst re-runs
// none of its bindings then, and the next start follows the clock again.
TEST(PetFloatView, OnceFadedTheLabelIgnoresTheClockUntilTheNextPet)
{
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.Desktop.Stage", "DesktopPetFloatView",
                                    {{"trigger", 1}, {"renderSeconds", 10.0}, {"anchor", QPointF(200, 200)}},
                                    {400, 300}));
    QObject* root = view.rootObject();
    root->setProperty("trigger", 2);
    const double anchored = view.property("petFloat", "y").toDouble();
    root->setProperty("renderSeconds", 12.1);
    EXPECT_GT(view.property("petFloat", "opacity").toDouble(), 0) << "still fading just before its end";
    root->setProperty("renderSeconds", 12.3);
    EXPECT_EQ(view.property("petFloat", "opacity").toDouble(), 0);

    QSignalSpy looks(root, SIGNAL(lookChanged()));
    for (double seconds : {12.4, 13.0, 40.0})
        root->setProperty("renderSeconds", seconds);
    EXPECT_EQ(looks.count(), 0) << "a faded label follows no tick";

    root->setProperty("trigger", 3);
    EXPECT_EQ(view.property("petFloat", "y").toDouble(), anchored) << "the next pet starts at the anchor";
    EXPECT_EQ(view.property("petFloat", "opacity").toDouble(), 1);
    root->setProperty("renderSeconds", 41.0);
    EXPECT_LT(view.property("petFloat", "y").toDouble(), anchored) << "and rises with the clock";
    expectNoWarnings(view);
}

TEST(SleepZFloatView, EachZDriftsUntilItHasFadedAndThenIgnoresTheClock)
{
    SeededRandomSource random(11);
    SleepZBurstSource source(random);
    QmlViewHelper view;
    ASSERT_TRUE(loadSleepZView(view, source));
    QObject* root = view.rootObject();
    root->setProperty("trigger", 2);
    const QList<QQuickItem*> zs = view.findItems("sleepZParticle");
    ASSERT_GE(zs.size(), 2);
    // The burst lasts until its last Z has faded, which may be after the clock's own 3.2 s.
    double lastFadeAt = 0;
    for (const QVariant& particle : root->property("particles").toList()) {
        const QVariantMap z = particle.toMap();
        lastFadeAt = std::max(lastFadeAt, z.value("delay").toDouble() + z.value("duration").toDouble());
    }
    root->setProperty("renderSeconds", 50.0 + lastFadeAt - 0.1);
    EXPECT_TRUE(std::any_of(zs.begin(), zs.end(), [](const QQuickItem* z) { return z->opacity() > 0; }))
        << "the last Z still fades";
    root->setProperty("renderSeconds", 50.0 + lastFadeAt + 0.01);
    for (QQuickItem* z : zs)
        EXPECT_EQ(z->opacity(), 0);

    std::vector<std::unique_ptr<QSignalSpy>> looks;
    for (QQuickItem* z : zs)
        looks.push_back(std::make_unique<QSignalSpy>(z, SIGNAL(lookChanged())));
    for (double seconds : {54.0, 60.0, 90.0})
        root->setProperty("renderSeconds", seconds);
    for (const std::unique_ptr<QSignalSpy>& changes : looks)
        EXPECT_EQ(changes->count(), 0) << "a faded Z follows no tick";

    root->setProperty("trigger", 3);
    const QList<QQuickItem*> next = view.findItems("sleepZParticle");
    ASSERT_FALSE(next.isEmpty());
    EXPECT_EQ(next.first()->opacity(), 1) << "the next burst starts at once";
    const double startY = next.first()->y();
    root->setProperty("renderSeconds", 91.0);
    EXPECT_LT(next.first()->y(), startY) << "and drifts up with the clock";
    expectNoWarnings(view);
}

TEST(XPGainFloatView, ShowsTheActiveCompanionsAwardsWithTheirAmounts)
{
    const QVariantList events{QVariantMap{{"id", "a"},
                                          {"amount", 5},
                                          {"companionID", "zuva"},
                                          {"spawnedAt", 10.0},
                                          {"horizontalJitter", 4.0}},
                              QVariantMap{{"id", "b"},
                                          {"amount", 9},
                                          {"companionID", "bunny"},
                                          {"spawnedAt", 10.0},
                                          {"horizontalJitter", 0.0}}};
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule(
        "Plumora.Desktop.Stage", "DesktopXPGainFloatView",
        {{"events", events}, {"activeCompanionID", "zuva"}, {"renderSeconds", 10.5}}, {400, 300}));
    expectNoWarnings(view);
    const QList<QQuickItem*> labels = view.findItems("xpGainText");
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->property("text"), QVariant("+5 XP"));
}

// Two awards of one action come at once: their labels must not lie on one another.
TEST(XPGainFloatView, TwoAwardsAtOnceShowTwoLabelsApart)
{
    const auto award = [](const char* id, int amount, double jitter) {
        return QVariantMap{{"id", id},
                           {"amount", amount},
                           {"companionID", "zuva"},
                           {"spawnedAt", 10.0},
                           {"horizontalJitter", jitter}};
    };
    QmlViewHelper view;
    ASSERT_TRUE(view.loadFromModule("Plumora.Desktop.Stage", "DesktopXPGainFloatView",
                                    {{"events", QVariantList{award("a", 12, 3.0), award("b", 15, -2.0)}},
                                     {"activeCompanionID", "zuva"},
                                     {"renderSeconds", 10.5},
                                     {"anchor", QPointF(200, 200)}},
                                    {400, 300}));
    expectNoWarnings(view);
    const QList<QQuickItem*> labels = view.findItems("xpGainParticle");
    ASSERT_EQ(labels.size(), 2);
    const QRectF first(labels[0]->position(), labels[0]->size());
    const QRectF second(labels[1]->position(), labels[1]->size());
    EXPECT_FALSE(first.intersects(second)) << "the labels overlap";
    EXPECT_EQ(view.findItems("xpGainBacking").size(), 2) << "a label without its backing";
}

// The stage's render clock rests while nothing moves; an award's float must wake it, or the
// label waits at its start until something else moves the stage.
TEST(StageAwardFloatViews, EachNewAwardWakesTheRestingRenderClockForItsRise)
{
    struct Case
    {
        const char* view;
        qint64 riseMilliseconds;
    };
    for (const Case& row : {Case{"DesktopXPGainFloatView", 2400}, Case{"DesktopLevelUpFloatView", 3200}}) {
        SCOPED_TRACE(row.view);
        VirtualClock clock;
        clock.setWallTime(QDateTime(QDate(2026, 12, 20), QTime(9, 0), Qt::UTC));
        OverlayHostRelay overlayRelay;
        DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
        OverlayLayerRegistry stageLayers;
        // Nothing answers the stage's actions: its steps are skipped.
        DesktopStageActionsRelay stageActions;
        DesktopCompanionStageState stageState{
            {.stage = stage, .clock = clock, .layers = stageLayers, .actions = stageActions}};
        QmlViewHelper view;
        ASSERT_TRUE(
            view.loadFromModule("Plumora.Desktop.Stage", row.view,
                                {{"activeCompanionID", "zuva"},
                                 {"stageState", QVariant::fromValue(static_cast<QObject*>(&stageState))}},
                                {400, 300}));
        expectNoWarnings(view);
        EXPECT_FALSE(stageState.timedLookUntil()) << "no award, nothing to wake for";

        const QVariantMap award{{"id", "a"},         {"amount", 5},
                                {"newLevel", 2},     {"companionID", "zuva"},
                                {"spawnedAt", 10.0}, {"horizontalJitter", 0.0}};
        view.rootObject()->setProperty("events", QVariantList{award});
        ASSERT_TRUE(stageState.timedLookUntil());
        EXPECT_EQ(*stageState.timedLookUntil(), clock.now().addMSecs(row.riseMilliseconds));
    }
}

} // namespace
} // namespace plumora::testing
