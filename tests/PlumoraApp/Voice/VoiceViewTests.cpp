// The voice pill, the listening waveform and the voice trumpet offscreen, over an overlay model
// whose flags the tests set and whose end operations they count.

#include "PlumoraApp/Voice/VoiceOverlayModel.h"
#include "PlumoraAppSupport/VirtualClock.h"
#include "TestSupport/QmlViewHelper.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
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

    // Loads `type` at (40, 40) in a 480 x 400 window, with `properties` written as its bindings,
    // so the pointer can leave it.
    ::testing::AssertionResult load(const QString& type, const QVariantMap& properties = {})
    {
        QString bindings;
        for (auto it = properties.begin(); it != properties.end(); ++it)
            bindings += QStringLiteral("; %1: %2").arg(it.key(), it.value().toString());
        const QString text =
            QStringLiteral("import QtQuick\nimport Plumora.Voice\nimport Plumora.Voice.Views\n"
                           "Item { id: root; width: 480; height: 400\n"
                           "  required property VoiceOverlayModel voice\n"
                           "  %1 { objectName: \"subject\"; x: 40; y: 40; voice: root.voice%2 }\n}\n")
                .arg(type, bindings);
        // A file of its own each time: the engine keeps what it loaded from an address.
        QFile file(m_folder.filePath(QStringLiteral("%1Host%2.qml").arg(type).arg(++m_loads)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
            return ::testing::AssertionFailure() << "could not write the host file";
        file.close();
        return view.load(QUrl::fromLocalFile(file.fileName()),
                         {{QStringLiteral("voice"), QVariant::fromValue(&voice)}}, QSize());
    }

    QQuickItem* subject() const { return view.findItem(QStringLiteral("subject")); }

    // The shown item of that name (the waveform under the trumpet has hidden ones of the same name).
    QQuickItem* shown(const QString& name) const
    {
        for (QQuickItem* item : view.findItems(name)) {
            double opacity = 1;
            for (const QQuickItem* at = item; at; at = at->parentItem())
                opacity *= at->opacity();
            if (item->isVisible() && opacity > 0.5)
                return item;
        }
        return nullptr;
    }

    bool shows(const QString& name) const { return shown(name) != nullptr; }

    QRectF sceneRect(const QString& name) const
    {
        const QQuickItem* item = shown(name);
        if (!item)
            item = view.findItem(name);
        return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
    }

    void hover(const QString& name) { QTest::mouseMove(view.window(), sceneRect(name).center().toPoint()); }

    bool click(const QString& name)
    {
        if (!shows(name))
            return false;
        view.clickItem(*shown(name));
        return true;
    }

    QTemporaryDir m_folder;
    int m_loads = 0;
    VirtualClock clock;
    int surfaceEnds = 0;
    int realtimeEnds = 0;
    VoiceOverlayModel voice{clock};
    // The requests the composition joins to the surface and the realtime conversation.
    const QMetaObject::Connection countSurfaceEnds = QObject::connect(
        &voice, &VoiceOverlayModel::voiceSessionSurfaceEndRequested, [this] { ++surfaceEnds; });
    const QMetaObject::Connection countRealtimeEnds = QObject::connect(
        &voice, &VoiceOverlayModel::realtimeVoiceSessionEndRequested, [this] { ++realtimeEnds; });
    QmlViewHelper view;
};

// --- the pill

TEST_F(VoiceViews, TheConnectingPillShowsItsCancelButtonAndTheLivePillItsBars)
{
    setFlags(false);
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoicePill"), {{"reduceMotion", "true"}}));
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
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoicePill"), {{"reduceMotion", "true"}}));
    const double collapsed = sceneRect(QStringLiteral("realtime.voice.pill")).width();
    clock.advance(std::chrono::seconds(7));
    hover(QStringLiteral("voicePillLevelBars"));
    ASSERT_TRUE(view.waitFor([&] { return shows(QStringLiteral("realtime.voice.stop")); }));
    EXPECT_EQ(view.property(QStringLiteral("voicePillElapsed"), "text").toString(), QStringLiteral("0:07"));
    EXPECT_FALSE(shows(QStringLiteral("voicePillStopIndicator")));
    EXPECT_TRUE(view.waitFor([&] {
        return sceneRect(QStringLiteral("realtime.voice.pill")).width() > collapsed;
    })) << "expanding widens the pill";

    QTest::mouseMove(view.window(), QPoint(400, 300));
    EXPECT_TRUE(view.waitFor([&] { return !shows(QStringLiteral("realtime.voice.stop")); }))
        << "the pointer leaving collapses it";
}

TEST_F(VoiceViews, TheContentHugsTheLeadingOrTrailingEdgeOfItsSlot)
{
    setFlags(true);
    for (const bool trailing : {true, false}) {
        ASSERT_TRUE(load(QStringLiteral("RealtimeVoicePill"),
                         {{"reduceMotion", "true"}, {"growsTrailing", trailing ? "true" : "false"}}));
        const QRectF slotRect = sceneRect(QStringLiteral("subject"));
        EXPECT_EQ(slotRect.size(), QSizeF(160, 44));
        const QRectF content = sceneRect(QStringLiteral("realtime.voice.pill"));
        if (trailing)
            EXPECT_DOUBLE_EQ(content.left(), slotRect.left()) << "grows trailing: pinned to the leading edge";
        else
            EXPECT_DOUBLE_EQ(content.right(), slotRect.right())
                << "grows leading: pinned to the trailing edge";
    }
}

TEST_F(VoiceViews, StopAndCancelOnThePillEndTheVoiceSession)
{
    setFlags(false);
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoicePill"), {{"reduceMotion", "true"}}));
    ASSERT_TRUE(click(QStringLiteral("realtime.voice.cancelConnecting")));
    EXPECT_EQ(surfaceEnds, 1);

    setFlags(true);
    ASSERT_TRUE(view.waitFor([&] { return shows(QStringLiteral("realtime.voice.pill")); }));
    hover(QStringLiteral("voicePillLevelBars"));
    ASSERT_TRUE(view.waitFor([&] { return shows(QStringLiteral("realtime.voice.stop")); }));
    ASSERT_TRUE(click(QStringLiteral("realtime.voice.stop")));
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
                         {{"reduceMotion", "true"}, {"trumpetMode", c.trumpetMode ? "true" : "false"}}));
        EXPECT_DOUBLE_EQ(subject()->width(), c.width) << c.trumpetMode << c.connected;
        EXPECT_EQ(shows(QStringLiteral("voiceWaveformLive")), c.trumpetMode || c.connected);
        EXPECT_EQ(shows(QStringLiteral("realtime.voice.cancelConnecting")), !c.trumpetMode && !c.connected);
    }
}

TEST_F(VoiceViews, TheConnectingWaveformDrawsItsCometAndStillsItWithReduceMotion)
{
    setFlags(false);
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoiceListeningWaveform"), {{"reduceMotion", "false"}}));
    EXPECT_TRUE(view.findItem(QStringLiteral("voiceWaveformComet"))->isVisible());
    EXPECT_FALSE(view.findItem(QStringLiteral("voiceWaveformStillComet"))->isVisible());
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoiceListeningWaveform"), {{"reduceMotion", "true"}}));
    EXPECT_FALSE(view.findItem(QStringLiteral("voiceWaveformComet"))->isVisible());
    EXPECT_TRUE(view.findItem(QStringLiteral("voiceWaveformStillComet"))->isVisible());
}

TEST_F(VoiceViews, StopAndCancelOnTheWaveformEndTheRealtimeSession)
{
    setFlags(false);
    ASSERT_TRUE(load(QStringLiteral("RealtimeVoiceListeningWaveform"), {{"reduceMotion", "true"}}));
    ASSERT_TRUE(click(QStringLiteral("realtime.voice.cancelConnecting")));
    setFlags(true);
    ASSERT_TRUE(view.waitFor([&] { return shows(QStringLiteral("realtime.voice.stop")); }));
    ASSERT_TRUE(click(QStringLiteral("realtime.voice.stop")));
    EXPECT_EQ(realtimeEnds, 2);
    EXPECT_EQ(surfaceEnds, 0);
}

// --- the trumpet

TEST_F(VoiceViews, TheTrumpetsCancelTargetShowsOnlyBeforeTheWaveform)
{
    setFlags(false);
    ASSERT_TRUE(load(QStringLiteral("VoiceTrumpetView"), {{"reduceMotion", "true"}, {"isActive", "true"}}));
    EXPECT_TRUE(shows(QStringLiteral("realtime.voice.cancelConnecting")));
    EXPECT_FALSE(shows(QStringLiteral("voiceTrumpetWaveform")));
    EXPECT_DOUBLE_EQ(view.findItem(QStringLiteral("voiceTrumpetFigure"))->y(), 48) << "risen at once";

    ASSERT_TRUE(click(QStringLiteral("realtime.voice.cancelConnecting")));
    EXPECT_EQ(realtimeEnds, 1);

    setFlags(true);
    ASSERT_TRUE(view.waitFor([&] { return shows(QStringLiteral("voiceTrumpetWaveform")); }));
    EXPECT_FALSE(shows(QStringLiteral("realtime.voice.cancelConnecting")));
    EXPECT_EQ(sceneRect(QStringLiteral("voiceTrumpetWaveform")), QRectF(40, 40, 112, 40))
        << "the box's top 40 points";
    ASSERT_TRUE(click(QStringLiteral("realtime.voice.stop")));
    EXPECT_EQ(realtimeEnds, 2);
}

TEST_F(VoiceViews, TheTrumpetRetractsBelowItsBoxAndReportsIt)
{
    setFlags(true);
    ASSERT_TRUE(load(QStringLiteral("VoiceTrumpetView"), {{"reduceMotion", "true"}, {"isActive", "true"}}));
    QObject* root = subject();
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
