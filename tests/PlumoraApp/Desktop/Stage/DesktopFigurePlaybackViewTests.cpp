// What the companion figure draws on the desktop stage and in the notch band: the playback the
// model publishes reaches the renderer's tracks, and the walk's facing mirrors the picture.

#include "../../Companion/CompanionTestPacks.h"
#include "../../Companion/OverlayCompanionFixture.h"
#include "PlumoraApp/Companion/CompanionPlaybackModel.h"
#include "PlumoraApp/Companion/CompanionPlaybackPorts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionPositionModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionRenderPlaybackState.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageActionsRelay.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/NotchOverlayDashboardModel.h"
#include "PlumoraApp/Desktop/Stage/OverlayRootState.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineScene.h"
#include "PlumoraApp/Rendering/Scene/NativeSpineSceneFrameSource.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Shell/DesktopOverlayParts.h"
#include "PlumoraApp/ShellHosts/OverlayHostRelay.h"
#include "PlumoraCore/Stage/OverlayLayerRegistry.h"
#include "PlumoraSkeletalRuntime/Animation.h"
#include "PlumoraSkeletalRuntime/SkeletonDrawable.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace figure_playback {
namespace {

const QUrl kOverlayRoot(QStringLiteral("qrc:/qt/qml/Plumora/Shell/OverlayRoot.qml"));

QString clip(const char* bare)
{
    return QStringLiteral("pebble_") + QLatin1String(bare);
}

// The clip the renderer poses on a track now; empty for an empty or absent track.
QString drawnClip(NativeSpineScene& scene, int trackIndex)
{
    const skeletal::TrackEntry* entry = scene.drawableUnlocked().animationState().getCurrent(trackIndex);
    if (!entry || !entry->animation() || entry->animation() == &skeletal::AnimationState::emptyAnimation())
        return {};
    return QString::fromStdString(entry->animation()->name());
}

// The desktop stage of the overlay root over the model the program composes: the test pack
// loaded, the playback part publishing to the stage's render playback.
class DesktopFigure : public ::testing::Test, protected OverlayCompanion
{
protected:
    void SetUp() override
    {
        loadPackWithScene(scene, pebblePack());
        stage.renderPlayback()->follow(scene);
        stage.setDesktopCompanionScale(1);
        stage.setDesktopCompanionProgress(0.5);
        stageState.setPack(scene.selectedPackIDText(), 1);
        OverlayLayerSlots::RootFacts facts;
        facts.overlayShouldBeVisible = true;
        rootState.setFacts(facts);
        ASSERT_TRUE(view.load(kOverlayRoot,
                              {{QStringLiteral("parts"), QVariant::fromValue(DesktopOverlayParts{
                                                             .companionStage = &scene,
                                                             .companionPosition = stage.positionModel(),
                                                             .stageModel = &stage,
                                                             .rootState = &rootState,
                                                             .stageState = &stageState})}},
                              {1000, 700}));
        EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
        QQuickItem* avatar = view.findItem(QStringLiteral("desktopCompanion"));
        ASSERT_NE(avatar, nullptr);
        figure = avatar->property("renderView").value<NativeSpineCompanionView*>();
        ASSERT_NE(figure, nullptr);
        ASSERT_TRUE(view.waitFor([&] { return figure->drawnFrameCount() > 0; }));
    }

    // Runs the figure's own clock forward at least a frame (the view draws at most 30 a second)
    // at a time, as the display would.
    void play(double seconds)
    {
        constexpr auto frame = std::chrono::milliseconds(34);
        for (double t = 0; t < seconds; t += 0.034)
            clock.advance(frame);
        QCoreApplication::processEvents();
    }

    NativeSpineScene& drawn() { return *figure->scene(); }

    OverlayHostRelay overlayRelay;
    DesktopStageModel stage{{.clock = clock, .overlay = overlayRelay}};
    OverlayLayerRegistry stageLayers;
    // Nothing answers the stage's actions: its steps are skipped.
    DesktopStageActionsRelay stageActions;
    DesktopCompanionStageState stageState{
        {.stage = stage, .clock = clock, .layers = stageLayers, .actions = stageActions}};
    OverlayRootState rootState;
    QmlViewHelper view;
    NativeSpineCompanionView* figure = nullptr;
};

TEST_F(DesktopFigure, AOneShotClipPlaysItsQueuedFollowUpInsteadOfFreezing)
{
    playback.setCompanionPlayback(clip("waving_A"), false, {}, {{clip("idle_A"), true, 0}}, false, 1);
    play(0.1);
    EXPECT_EQ(drawnClip(drawn(), 0), clip("waving_A"));
    play(drawn().duration(clip("waving_A")) + 0.5);
    EXPECT_EQ(drawnClip(drawn(), 0), clip("idle_A"));
}

TEST_F(DesktopFigure, ALayeredIdleDrawsItsOverlayTrackAndDropsItWithTheNextRequest)
{
    playback.setCompanionPlayback(clip("idle_A"), true, {{1, clip("1_body_sway_loop"), true, 1, {}}}, {},
                                  false, 1);
    play(0.1);
    EXPECT_EQ(drawnClip(drawn(), 0), clip("idle_A"));
    EXPECT_EQ(drawnClip(drawn(), 1), clip("1_body_sway_loop"));

    playback.setCompanionPlayback(clip("idle_B"), true, {{1, std::nullopt, false, 1, {}}}, {}, false, 1);
    play(1);
    EXPECT_EQ(drawnClip(drawn(), 0), clip("idle_B"));
    EXPECT_EQ(drawnClip(drawn(), 1), QString());
}

TEST_F(DesktopFigure, TheSpeechMouthTrackChangesWithEachCue)
{
    for (const char* mouth : {"mouth_aa", "mouth_o", "mouth_rest"}) {
        playback.setCompanionPlayback(clip("idle_A"), true, {{6, clip(mouth), true, 1, {}}}, {}, false, 1);
        play(0.1);
        EXPECT_EQ(drawnClip(drawn(), 6), clip(mouth));
    }
}

TEST_F(DesktopFigure, AChangeOfClipCrossFadesFromThePoseOnScreen)
{
    playback.setCompanionPlayback(clip("idle_A"), true, {}, {}, false, 1);
    play(0.5);
    playback.setCompanionPlayback(clip("idle_B"), true, {}, {}, false, 1);
    play(0.034);
    const skeletal::TrackEntry* entry = drawn().drawableUnlocked().animationState().getCurrent(0);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->mixingFrom(), nullptr) << "the new clip mixes from the old one, not from the setup pose";
    EXPECT_EQ(QString::fromStdString(entry->mixingFrom()->animation()->name()), clip("idle_A"));
}

// The picture of the figure's frame, cropped to what it covers.
QImage coveredPart(const QImage& window, const QRect& frame)
{
    const QImage part = window.copy(frame);
    QRect covered;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            if (part.pixelColor(x, y) != QColor(Qt::white))
                covered |= QRect(x, y, 1, 1);
    return part.copy(covered);
}

double differingFraction(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            differing += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                             std::abs(p.blue() - q.blue()) >
                         60;
        }
    return double(differing) / (a.width() * a.height());
}

TEST_F(DesktopFigure, TheWalksFacingMirrorsTheDrawnFigure)
{
    // In the air, so the shadow stays on the floor out of the frame.
    stage.setDesktopIsAirborne(true);
    stage.positionModel()->update(0.5, 80, DesktopCompanionFacing::left);
    const auto frameRect = [&] {
        QQuickItem* frame = view.findItem(QStringLiteral("desktopCompanionFrame"));
        return frame->mapRectToScene(QRectF(0, 0, frame->width(), frame->height())).toAlignedRect();
    };
    const auto picture = [&] {
        const int drawnBefore = figure->drawnFrameCount();
        EXPECT_TRUE(view.waitFor([&] { return figure->drawnFrameCount() > drawnBefore; }));
        return coveredPart(view.grab(), frameRect());
    };
    QImage left = picture();
    stage.positionModel()->setFacing(DesktopCompanionFacing::right);
    EXPECT_EQ(figure->lastUpdate().facing, DesktopCompanionFacing::right);
    QImage right = picture();
    ASSERT_FALSE(left.isNull());
    EXPECT_GT(differingFraction(left, right), 0.02) << "the figure in profile is not its own mirror image";
    EXPECT_LT(differingFraction(left.mirrored(true, false), right), 0.02) << "facing right draws it mirrored";
}

// The band over the notch with the companion living there: its figure plays the model's notch
// playback, whose base track runs at the pack's notch time scale.
class NotchTimeScale final : public NotchFramingTimeScale
{
public:
    double notchAnimationTimeScale(const CompanionPack*) const override { return 0.55; }
};

class NotchFacts final : public NotchDashboardFacts
{
public:
    NotchPresenceState notchPresenceState() const override { return NotchPresenceState::peek; }
    NotchShoulder notchInteractionShoulder() const override { return NotchShoulder::left; }
    QDateTime notchPresenceTransitionStartedAt() const override { return {}; }
    std::optional<QString> notchPresenceMessage() const override { return std::nullopt; }
    std::optional<NotchAmbientRetreatSnapshot> activeNotchAmbientRetreat(const QDateTime&) const override
    {
        return std::nullopt;
    }
    std::optional<NotchPortalSnapshot> notchPortalSnapshot() const override { return std::nullopt; }
};

TEST(NotchFigure, ItsBaseTrackRunsAtThePacksNotchTimeScale)
{
    OverlayCompanion companion;
    loadPackWithScene(companion.scene, pebblePack());
    companion.scene.updateState(
        [](CompanionRuntimeState& s) { s.activePlacement = CompanionPlacement::notch; });
    NotchTimeScale timeScale;
    const NotchFramingTimeScaleRelay::Joined timeScaleJoined(companion.playback.notchFramingRelay(),
                                                             timeScale);
    companion.playback.setCompanionPlayback(clip("notch_idle_loop"), true, {}, {}, false, 1);
    NotchFacts facts;
    NotchOverlayDashboardModel dashboard{{.scene = companion.scene, .facts = facts}};

    QmlViewHelper view;
    const double start = 800000000;
    ASSERT_TRUE(
        view.loadFromModule("Plumora.Desktop.Stage", "NotchOverlayDashboardView",
                            {{"dashboard", QVariant::fromValue(static_cast<QObject*>(&dashboard))},
                             {"companionStage", QVariant::fromValue(static_cast<QObject*>(&companion.scene))},
                             {"host", QVariant::fromValue(static_cast<QObject*>(&companion.scene))},
                             {"renderSeconds", start},
                             {"screenName", "no such screen"}},
                            {800, 300}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    // The companion's band, not the substitute figure's beside it.
    QQuickItem* band = view.findItem(QStringLiteral("notchChrome"));
    ASSERT_NE(band, nullptr);
    QQuickItem* peek = band->findChild<QQuickItem*>(QStringLiteral("notchPeekFigure"));
    ASSERT_NE(peek, nullptr);
    auto* figure = peek->property("renderView").value<NativeSpineCompanionView*>();
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(view.waitFor([&] { return figure->drawnFrameCount() > 0; }));

    NativeSpineScene& drawn = *figure->scene();
    EXPECT_EQ(drawnClip(drawn, 0), clip("notch_idle_loop"));
    const skeletal::TrackEntry* base = drawn.drawableUnlocked().animationState().getCurrent(0);
    ASSERT_NE(base, nullptr);
    EXPECT_FLOAT_EQ(base->timeScale(), 0.55f);
    const float before = base->trackTime();
    // Two render ticks of 0.1 s (a longer step counts as a stall and is skipped).
    for (const double step : {0.1, 0.2}) {
        const int asked = figure->sceneFrameSource().requestCount();
        view.rootObject()->setProperty("renderSeconds", start + step);
        ASSERT_TRUE(view.waitFor([&] { return figure->sceneFrameSource().requestCount() > asked; }));
    }
    EXPECT_NEAR(drawn.drawableUnlocked().animationState().getCurrent(0)->trackTime() - before, 0.2 * 0.55,
                1e-3);
}

} // namespace
} // namespace figure_playback
} // namespace plumora::testing
