#include "PlumoraApp/DesignSystem/PlumoraViewClock.h"
#include "PlumoraApp/Desktop/Interaction/DesktopCoachmarkArrowPath.h"
#include "PlumoraApp/Desktop/Interaction/DesktopComposerWaveformBackdrop.h"
#include "PlumoraApp/Desktop/Interaction/DesktopComposerWaveformLook.h"
#include "PlumoraApp/Desktop/Interaction/DesktopOnboardingCoachmarkLook.h"
#include "PlumoraApp/ShellHosts/RealtimeVoiceHotkeyChord.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "TestSupport/QmlViewHelper.h"
#include "TestSupport/QtPrinters.h"
#include "TestSupport/VirtualClockTest.h"

#include <QCoreApplication>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <cmath>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

const QUrl kCoachmarkView(
    QStringLiteral("qrc:/qt/qml/Plumora/Desktop/Interaction/DesktopOnboardingCoachmarkView.qml"));
const QString kWake = QStringLiteral("preAuthWakeIntro");

// --- Coachmark ---

TEST(CoachmarkTitle, ShowsOnlyForTheSleepingWakeUpWithAnInstruction)
{
    using Look = DesktopOnboardingCoachmarkLook;
    const QString zzz = QStringLiteral("zzz...");
    const auto tap = std::optional<QString>(QStringLiteral("Tap to wake me"));
    EXPECT_TRUE(Look::shouldShowTitle(kWake, QStringLiteral("Shh"), zzz, tap));
    EXPECT_FALSE(Look::shouldShowTitle(kWake, QStringLiteral("Shh"), QStringLiteral("awake"), tap));
    EXPECT_FALSE(Look::shouldShowTitle(QStringLiteral("entrance"), QStringLiteral("Shh"), zzz, tap));
    EXPECT_FALSE(Look::shouldShowTitle(kWake, QStringLiteral("Shh"), zzz, std::nullopt));
    EXPECT_FALSE(Look::shouldShowTitle(kWake, QString(), zzz, tap));
}

TEST(CoachmarkKeycaps, FollowTheInstructionAndTheStoredChord)
{
    using Look = DesktopOnboardingCoachmarkLook;
    const auto names = std::optional<QString>(QStringLiteral("Hold Ctrl + Alt to talk"));
    EXPECT_TRUE(Look::showsHotkeyKeys(names, RealtimeVoiceHotkeyChord::controlOption));
    EXPECT_FALSE(Look::showsHotkeyKeys(names, RealtimeVoiceHotkeyChord::controlShift));
    EXPECT_FALSE(Look::showsHotkeyKeys(QStringLiteral("Say hi"), RealtimeVoiceHotkeyChord::controlOption));
    EXPECT_FALSE(Look::showsHotkeyKeys(std::nullopt, RealtimeVoiceHotkeyChord::controlOption));

    auto defaults = UserDefaults::inMemory();
    VirtualClock clock;
    PlumoraViewClock viewClock(clock);
    Look look({.defaults = defaults.get(), .viewClock = viewClock});
    look.setPresentation(QStringLiteral("chatHandoff"), QString(), QString(), names);
    EXPECT_TRUE(look.showsHotkeyKeys()) << "no stored chord counts as Ctrl + Alt";
    defaults->setString(QLatin1String(realtimeVoiceHotkeyModifiersKey), QStringLiteral("controlShift"));
    EXPECT_FALSE(look.showsHotkeyKeys());
}

class CoachmarkView : public VirtualClockTest
{
protected:
    std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
    PlumoraViewClock viewClock{clock};
    DesktopOnboardingCoachmarkLook look{{.defaults = defaults.get(), .viewClock = viewClock}};
};

TEST_F(CoachmarkView, TheWakeUpShowsTitleInstructionAndArrowAtOnceWithReducedMotion)
{
    look.setPresentation(kWake, QStringLiteral("Shh, it's sleeping"), QStringLiteral("zzz..."),
                         QStringLiteral("Tap the companion to wake it"));
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kCoachmarkView,
                          {{"look", QVariant::fromValue(&look)},
                           {"reduceMotion", true},
                           {"clock", QVariant::fromValue(&viewClock)}},
                          {320, 260}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_TRUE(view.property("coachmarkTitle", "visible").toBool());
    EXPECT_EQ(view.property("coachmarkInstruction", "text"), QVariant("Tap the companion to wake it"));
    EXPECT_TRUE(view.property("coachmarkArrow", "visible").toBool());
    EXPECT_FALSE(view.property("coachmarkKeycaps", "visible").toBool());
    EXPECT_FALSE(view.property("coachmarkSheen", "visible").toBool());
    EXPECT_DOUBLE_EQ(view.property("coachmarkCard", "scale").toDouble(), 1);
    EXPECT_DOUBLE_EQ(view.property("coachmarkCard", "opacity").toDouble(), 1);
}

TEST_F(CoachmarkView, OtherPhasesShowTheInstructionAndKeycapsButNeverTitleOrArrow)
{
    look.setPresentation(QStringLiteral("chatHandoff"), QStringLiteral("A title"), QStringLiteral("zzz..."),
                         QStringLiteral("Hold Ctrl + Alt and say hello. This line is long enough to wrap "
                                        "inside the card's width."));
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kCoachmarkView, {{"look", QVariant::fromValue(&look)}, {"reduceMotion", true}},
                          {320, 260}));
    EXPECT_FALSE(view.property("coachmarkTitle", "visible").toBool());
    EXPECT_FALSE(view.property("coachmarkArrow", "visible").toBool());
    EXPECT_TRUE(view.property("coachmarkKeycaps", "visible").toBool());
    EXPECT_LE(view.property("coachmarkCard", "width").toDouble(), 264);
    EXPECT_GT(view.property("coachmarkInstruction", "lineCount").toInt(), 1);
}

TEST_F(CoachmarkView, WithMotionTheSheenSweepsWithTheClock)
{
    look.setPresentation(QStringLiteral("entrance"), QString(), QString(), QStringLiteral("Watch this"));
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kCoachmarkView,
                          {{"look", QVariant::fromValue(&look)}, {"clock", QVariant::fromValue(&viewClock)}},
                          {320, 260}));
    EXPECT_TRUE(view.property("coachmarkSheen", "visible").toBool());
    const double before = view.property("coachmarkSheen", "x").toDouble();
    advanceSeconds(0.4);
    EXPECT_NE(view.property("coachmarkSheen", "x").toDouble(), before);
}

TEST(CoachmarkArrowPath, RunsFromUnderTheCardToThePointInTheArrowsFrame)
{
    const DesktopCoachmarkArrowPoints points = desktopCoachmarkArrowPoints(QRectF(0, 0, 60, 104));
    const auto near = [](QPointF actual, QPointF expected) {
        return std::abs(actual.x() - expected.x()) < 1e-9 && std::abs(actual.y() - expected.y()) < 1e-9;
    };
    EXPECT_TRUE(near(points.start, {38.4, 2}));
    EXPECT_TRUE(near(points.control1, {64, 44}));
    EXPECT_TRUE(near(points.control2, {-2, 68}));
    EXPECT_TRUE(near(points.tip, {24, 102}));
    EXPECT_TRUE(near(points.headLeft, {10, 94.3}));
    EXPECT_TRUE(near(points.headRight, {28.9, 88})) << "the arrowhead's last point";
}

TEST_F(CoachmarkView, TheHotkeyHintsKeycapsStandAtRestWithReducedMotionAndTheWakeUpDrawsTheArrow)
{
    look.setPresentation(QStringLiteral("chatHandoff"), QString(), QString(),
                         QStringLiteral("Press Ctrl + Alt once so Zuva can hear you"));
    QmlViewHelper view;
    ASSERT_TRUE(view.load(kCoachmarkView, {{"look", QVariant::fromValue(&look)}, {"reduceMotion", true}},
                          {320, 260}));
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join('\n').toStdString();
    EXPECT_TRUE(view.property("coachmarkKeycaps", "visible").toBool());
    EXPECT_DOUBLE_EQ(view.property("controlOptionKeycaps", "pressed").toDouble(), 0);
    EXPECT_FALSE(view.property("controlOptionKeycaps", "enabled").toBool()) << "takes no hits";
    EXPECT_NEAR(view.property("keycapFace", "color").value<QColor>().alphaF(), 0.16, 0.01) << "the rest look";
    EXPECT_EQ(view.property("keycapControl", "label"), QVariant("Ctrl"));
    EXPECT_EQ(view.property("keycapAlt", "label"), QVariant("Alt"));
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(view.property("controlOptionKeycaps", "pressed").toDouble(), 0) << "no loop";

    look.setPresentation(kWake, QStringLiteral("Shh, it's sleeping"), QStringLiteral("zzz..."),
                         QStringLiteral("Tap the companion to wake it"));
    EXPECT_TRUE(view.property("coachmarkArrow", "visible").toBool());
    EXPECT_DOUBLE_EQ(view.property("coachmarkArrowShape", "width").toDouble(), 60);
    EXPECT_EQ(view.property("coachmarkArrowStroke", "strokeColor").value<QColor>(), look.cueAccent());
}

// --- Waveform ---

TEST(WaveformLook, AtRestWithoutInputTheLinesLieFlatAndFaint)
{
    namespace Look = DesktopComposerWaveformLook;
    const Look::Inputs rest{false, 0, true};
    EXPECT_EQ(Look::motionTime(rest, 1234.5), 0);
    for (int layer = 0; layer < Look::layerCount; ++layer) {
        EXPECT_NEAR(Look::layerOpacity(rest, layer), 0.08 + 0.03 * layer, 1e-12);
        const QPolygonF line = Look::waveformPath(rest, {200, 14}, Look::layerPhase(layer, 0), layer);
        ASSERT_EQ(line.size(), 61);
        for (const QPointF& point : line)
            EXPECT_DOUBLE_EQ(point.y(), (0.72 + 0.015 * layer) * 14);
        EXPECT_DOUBLE_EQ(line.back().x(), 200);
    }
}

TEST(WaveformLook, AmplitudeGrowsWithTheLevelClampedAtOne)
{
    namespace Look = DesktopComposerWaveformLook;
    EXPECT_DOUBLE_EQ(Look::amplitudeFactor({false, 0, false}), 0.3);
    EXPECT_DOUBLE_EQ(Look::amplitudeFactor({true, 0, true}), 0);
    EXPECT_DOUBLE_EQ(Look::amplitudeFactor({true, 1, true}), 1.55);
    EXPECT_DOUBLE_EQ(Look::amplitudeFactor({true, 2, true}), 1.55);
    EXPECT_DOUBLE_EQ(Look::amplitudeFactor({true, 0.5, false}), 0.5 * 1.55 + 0.22);
    // Above 1 the level still raises the opacity.
    EXPECT_GT(Look::layerOpacity({true, 2, true}, 0), Look::layerOpacity({true, 1, true}, 0));
    // Motion needs a level above 0.01 when it requires input.
    EXPECT_EQ(Look::motionTime({true, 0.01, true}, 50), 0);
    EXPECT_EQ(Look::motionTime({true, 0.02, true}, 50), 50);
    EXPECT_EQ(Look::motionTime({false, 0, false}, 50), 50);
}

TEST(WaveformBackdrop, DrawsTheBandOffscreen)
{
    QQuickWindow window;
    window.resize(200, 14);
    DesktopComposerWaveformBackdrop band(window.contentItem());
    band.setSize({200, 14});
    band.setIsActive(true);
    band.setInputLevel(0.8);
    QImage image(200, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    band.paint(&painter);
    painter.end();
    int painted = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            painted += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(painted, 50);
    // The ends fade out: the outermost column keeps a trace at most.
    int edge = 0;
    int middle = 0;
    for (int y = 0; y < image.height(); ++y) {
        edge = std::max(edge, qAlpha(image.pixel(0, y)));
        middle = std::max(middle, qAlpha(image.pixel(100, y)));
    }
    EXPECT_LT(edge * 8, middle);
}

} // namespace
} // namespace plumora::testing
