// The voice pill, the listening waveform and the voice trumpet offscreen, over an overlay model
// whose flags the tests set and whose end operations they count.

#include "PlumoraApp/Voice/VoiceOverlayModel.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QmlViewHelper.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class VoiceViews : public ::testing::Test
{
protected:
    void setFlags(bool connected)
    {
        voice.setFlags({.surfaceActive = true,
                        .surfaceConnected = connected,
                        .realtimeActive = true,
                        .realtimeConnected = connected,
                        .listening = connected});
    }

    ::testing::AssertionResult load(const QString& type, QVariantMap properties = {}, QSize size = {240, 120})
    {
        properties.insert(QStringLiteral("voice"), QVariant::fromValue(&voice));
        return view.loadFromModule(QStringLiteral("Plumora.Voice.Views"), type, properties, size);
    }

    bool shows(const QString& name) const
    {
        const QQuickItem* item = view.findItem(name);
        return item && item->isVisible() && item->opacity() > 0.5;
    }

    QRectF sceneRect(const QString& name) const
    {
        const QQuickItem* item = view.findItem(name);
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }

    void hover(const QString& name)
    {
        QTest::mouseMove(view.window(), sceneRect(name).center().toPoint());
    }

    VirtualClock clock;
    int surfaceEnds = 0;
    int realtimeEnds = 0;
    VoiceOverlayModel voice{clock, {.voiceSessionSurface = [this] { ++surfaceEnds; },
                                    .realtimeVoiceSession = [this] { ++realtimeEnds; }}};
    QmlViewHelper view;
};

// --- the pill

TEST_F(VoiceViews, TheConnectingPillShowsItsCancelButtonAndTheLivePillItsBars)
{
    setFlags(false);
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoicePill"), {{"reduceMotion", true}}));
    EXPECT_TRUE(shows(QStringLiteral("realtime.voice.cancelConnecting")));
    EXPECT_FALSE(shows(QStringLiteral("realtime.voice.pill")));
    EXPECT_EQ(sceneRect(QStringLiteral("realtime.voice.cancelConnecting")).size(), QSizeF(88, 44));

    setFlags(true);
    EXPECT_TRUE(view.waitFor([&] { return shows(QStringLiteral("realtime.voice.pill")); }));
    EXPECT_FALSE(shows(QStringLiteral("realtime.voice.cancelConnecting")));
    EXPECT_TRUE(shows(QStringLiteral("voicePillLevelBars")));
    EXPECT_TRUE(shows(QStringLiteral("voicePillStopIndicator")));
    EXPECT_FALSE(shows(QStringLiteral("realtime.voice.stop")));
}

TEST_F(VoiceViews, HoveringTheLivePillShowsItsTimerAndStopButton)
{
    setFlags(true);
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoicePill"), {{"reduceMotion", true}}));
    const double collapsed = sceneRect(QStringLiteral("realtime.voice.pill")).width();
    clock.advance(std::chrono::seconds(7));
    hover(QStringLiteral("voicePillLevelBars"));
    ASSERT_TRUE(view.waitFor([&] { return shows(QStringLiteral("realtime.voice.stop")); }));
    EXPECT_EQ(view.property(QStringLiteral("voicePillElapsed"), "text").toString(), QStringLiteral("0:07"));
    EXPECT_FALSE(shows(QStringLiteral("voicePillStopIndicator")));
    EXPECT_GT(sceneRect(QStringLiteral("realtime.voice.pill")).width(), collapsed);

    QTest::mouseMove(view.window(), QPoint(230, 110));
    EXPECT_TRUE(view.waitFor([&] { return !shows(QStringLiteral("realtime.voice.stop")); }))
        << "the pointer leaving collapses it";
}

TEST_F(VoiceViews, TheContentHugsTheLeadingOrTrailingEdgeOfItsSlot)
{
    setFlags(true);
    for (const bool trailing : {true, false}) {
        ASSERT_TRUE(load(QStringLiteral("RealtimeVoicePill"), {{"reduceMotion", true}, {"growsTrailing", trailing}}));
        QQuickItem* root = view.rootItem();
        const QRectF slotRect = root->mapRectToScene(QRectF(0, 0, root->width(), root->height()));
        EXPECT_EQ(slotRect.size(), QSizeF(160, 44));
        const QRectF content = sceneRect(QStringLiteral("realtime.voice.pill"));
        if (trailing)
            EXPECT_DOUBLE_EQ(content.left(), slotRect.left()) << "grows trailing: pinned to the leading edge";
        else
            EXPECT_DOUBLE_EQ(content.right(), slotRect.right()) << "grows leading: pinned to the trailing edge";
    }
}

TEST_F(VoiceViews, StopAndCancelOnThePillEndTheVoiceSession)
{
    setFlags(false);
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoicePill"), {{"reduceMotion", true}}));
    ASSERT_TRUE(view.click(QStringLiteral("realtime.voice.cancelConnecting")));
    EXPECT_EQ(surfaceEnds, 1);

    setFlags(true);
    ASSERT_TRUE(view.waitFor([&] { return shows(QStringLiteral("realtime.voice.pill")); }));
    hover(QStringLiteral("voicePillLevelBars"));
    ASSERT_TRUE(view.waitFor([&] { return shows(QStringLiteral("realtime.voice.stop")); }));
    ASSERT_TRUE(view.click(QStringLiteral("realtime.voice.stop")));
    EXPECT_EQ(surfaceEnds, 2);
    EXPECT_EQ(realtimeEnds, 0) << "the pill ends whichever session runs, through the surface";
}

// --- the waveform

TEST_F(VoiceViews, TheWaveformsThreeWidths)
{
    struct Case
    {
        bool trumpetMode;
        bool connected;
        double width;
    };
    for (const Case c : {Case{false, false, 76}, Case{false, true, 368}, Case{true, false, 112}}) {
        setFlags(c.connected);
        ASSERT_TRUE(load(QStringLiteral("RealtimeVoiceListeningWaveform"),
                         {{"reduceMotion", true}, {"trumpetMode", c.trumpetMode}}, {400, 80}));
        EXPECT_DOUBLE_EQ(view.rootItem()->width(), c.width) << c.trumpetMode << c.connected;
        EXPECT_EQ(shows(QStringLiteral("voiceWaveformLive")), c.trumpetMode || c.connected);
        EXPECT_EQ(shows(QStringLiteral("realtime.voice.cancelConnecting")), !c.trumpetMode && !c.connected);
    }
}

TEST_F(VoiceViews, TheConnectingWaveformDrawsItsCometAndStillsItWithReduceMotion)
{
    setFlags(false);
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoiceListeningWaveform"), {{"reduceMotion", false}}, {400, 80}));
    EXPECT_TRUE(view.findItem(QStringLiteral("voiceWaveformComet"))->isVisible());
    EXPECT_FALSE(view.findItem(QStringLiteral("voiceWaveformStillComet"))->isVisible());
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoiceListeningWaveform"), {{"reduceMotion", true}}, {400, 80}));
    EXPECT_FALSE(view.findItem(QStringLiteral("voiceWaveformComet"))->isVisible());
    EXPECT_TRUE(view.findItem(QStringLiteral("voiceWaveformStillComet"))->isVisible());
}

TEST_F(VoiceViews, StopAndCancelOnTheWaveformEndTheRealtimeSession)
{
    setFlags(false);
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoiceListeningWaveform"), {{"reduceMotion", true}}, {400, 80}));
    ASSERT_TRUE(view.click(QStringLiteral("realtime.voice.cancelConnecting")));
    setFlags(true);
    ASSERT_TRUE(view.waitFor([&] { return shows(QStringLiteral("realtime.voice.stop")); }));
    ASSERT_TRUE(view.click(QStringLiteral("realtime.voice.stop")));
    EXPECT_EQ(realtimeEnds, 2);
    EXPECT_EQ(surfaceEnds, 0);
}

// --- the trumpet

TEST_F(VoiceViews, TheTrumpetsCancelTargetShowsOnlyBeforeTheWaveform)
{
    setFlags(false);
    ASSERT_TRUE(load(QStringLiteral("VoiceTrumpetView"), {{"reduceMotion", true}, {"isActive", true}}, {200, 320}));
    EXPECT_TRUE(shows(QStringLiteral("realtime.voice.cancelConnecting")));
    EXPECT_FALSE(shows(QStringLiteral("voiceTrumpetWaveform")));
    EXPECT_DOUBLE_EQ(view.findItem(QStringLiteral("voiceTrumpetFigure"))->y(), 48) << "risen at once";

    ASSERT_TRUE(view.click(QStringLiteral("realtime.voice.cancelConnecting")));
    EXPECT_EQ(realtimeEnds, 1);

    setFlags(true);
    ASSERT_TRUE(view.waitFor([&] { return shows(QStringLiteral("voiceTrumpetWaveform")); }));
    EXPECT_FALSE(shows(QStringLiteral("realtime.voice.cancelConnecting")));
    EXPECT_EQ(sceneRect(QStringLiteral("voiceTrumpetWaveform")), QRectF(0, 0, 112, 40));
    ASSERT_TRUE(view.click(QStringLiteral("realtime.voice.stop")));
    EXPECT_EQ(realtimeEnds, 2);
}

TEST_F(VoiceViews, TheTrumpetRetractsBelowItsBoxAndReportsIt)
{
    setFlags(true);
    ASSERT_TRUE(load(QStringLiteral("VoiceTrumpetView"), {{"reduceMotion", true}, {"isActive", true}}, {200, 320}));
    QObject* root = view.rootObject();
    QSignalSpy retracted(root, SIGNAL(retracted()));
    EXPECT_DOUBLE_EQ(view.findItem(QStringLiteral("voiceTrumpetFigure"))->y(), 48);
    EXPECT_TRUE(shows(QStringLiteral("voiceTrumpetWaveform")));
    root->setProperty("isActive", false);
    EXPECT_DOUBLE_EQ(view.findItem(QStringLiteral("voiceTrumpetFigure"))->y(), 48 + 280);
    EXPECT_EQ(retracted.count(), 1);
    EXPECT_TRUE(view.waitFor([&] { return !shows(QStringLiteral("voiceTrumpetWaveform")); }));
}

} // namespace
} // namespace plumora::testing
