#include "PlumoraApp/Voice/RealtimeVoicePillState.h"
#include "PlumoraApp/Voice/RealtimeVoiceWaveformState.h"
#include "PlumoraApp/Voice/VoiceOverlayModel.h"
#include "PlumoraApp/Voice/VoiceTrumpetSlide.h"
#include "TestSupport/VirtualClockTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace plumora::testing {
namespace {

class VoiceOverlayStates : public VirtualClockTest
{
protected:
    void connectRealtime(bool connected, bool listening = false)
    {
        voice.setFlags({.surfaceActive = true,
                        .surfaceConnected = connected,
                        .realtimeActive = true,
                        .realtimeConnected = connected,
                        .listening = listening});
    }

    int surfaceEnds = 0;
    int realtimeEnds = 0;
    VoiceOverlayModel voice{clock};
    // The requests the composition joins to the surface and the realtime conversation.
    const QMetaObject::Connection countSurfaceEnds = QObject::connect(
        &voice, &VoiceOverlayModel::voiceSessionSurfaceEndRequested, [this] { ++surfaceEnds; });
    const QMetaObject::Connection countRealtimeEnds = QObject::connect(
        &voice, &VoiceOverlayModel::realtimeVoiceSessionEndRequested, [this] { ++realtimeEnds; });
};

// --- the pill's timer

TEST(VoicePillElapsedText, MinutesAndTwoDigitSecondsWithHoursFromTheFirstHour)
{
    const std::pair<qint64, const char*> cases[] = {{0, "0:00"},       {5, "0:05"},       {59, "0:59"},
                                                    {60, "1:00"},      {754, "12:34"},    {3599, "59:59"},
                                                    {3600, "1:00:00"}, {3723, "1:02:03"}, {-4, "0:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(RealtimeVoicePillState::elapsedText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST_F(VoiceOverlayStates, ThePillsTimerCountsOnTheClockAndRestartsOnEveryReconnection)
{
    connectRealtime(true);
    RealtimeVoicePillState pill;
    pill.setVoice(&voice);
    pill.componentComplete();
    pill.setExpanded(true);
    advanceSeconds(65);
    EXPECT_EQ(pill.elapsedText(), QStringLiteral("1:05"));

    connectRealtime(false);
    EXPECT_FALSE(pill.connected());
    EXPECT_FALSE(pill.expanded()) << "the connecting pill does not expand";
    advanceSeconds(3);
    connectRealtime(true);
    pill.setExpanded(true);
    EXPECT_EQ(pill.elapsedText(), QStringLiteral("0:00"));
    QSignalSpy ticks(&pill, &RealtimeVoicePillState::elapsedChanged);
    advanceSeconds(2);
    EXPECT_EQ(ticks.count(), 2) << "one tick a second while the timer shows";
    EXPECT_EQ(pill.elapsedText(), QStringLiteral("0:02"));
}

TEST_F(VoiceOverlayStates, ThePillsTimerDoesNotTickWhileCollapsed)
{
    connectRealtime(true);
    RealtimeVoicePillState pill;
    pill.setVoice(&voice);
    pill.componentComplete();
    QSignalSpy ticks(&pill, &RealtimeVoicePillState::elapsedChanged);
    advanceSeconds(5);
    EXPECT_EQ(ticks.count(), 0);
}

TEST_F(VoiceOverlayStates, OnlyTheLivePillExpands)
{
    connectRealtime(false);
    RealtimeVoicePillState pill;
    pill.setVoice(&voice);
    pill.setExpanded(true);
    EXPECT_FALSE(pill.expanded());
}

TEST_F(VoiceOverlayStates, ThePillsBarsFollowTheLevelAndHoldStillWithReduceMotion)
{
    RealtimeVoicePillState pill;
    pill.setVoice(&voice);
    voice.setInputLevel(0.5);
    EXPECT_EQ(pill.barHeights(), (QList<qreal>{14, 16.5, 15}));
    pill.setReduceMotion(true);
    EXPECT_EQ(pill.barHeights(), (QList<qreal>{8, 13, 10}));
    EXPECT_DOUBLE_EQ(pill.barOpacity(), 0.7);
}

// --- the waveform's capsule

TEST_F(VoiceOverlayStates, TheWaveformsThreeWidths)
{
    RealtimeVoiceWaveformState wave;
    wave.setVoice(&voice);
    wave.componentComplete();
    connectRealtime(false);
    EXPECT_DOUBLE_EQ(wave.capsuleWidth(), 76);
    EXPECT_FALSE(wave.live());
    connectRealtime(true);
    EXPECT_DOUBLE_EQ(wave.capsuleWidth(), 368);
    EXPECT_DOUBLE_EQ(wave.waveformWidth(), 309);
    wave.setTrumpetMode(true);
    EXPECT_DOUBLE_EQ(wave.capsuleWidth(), 112);
    EXPECT_DOUBLE_EQ(wave.waveformWidth(), 53);
    connectRealtime(false);
    EXPECT_TRUE(wave.live()) << "under the trumpet the capsule is always live";
    EXPECT_DOUBLE_EQ(wave.capsuleWidth(), 112);
}

TEST_F(VoiceOverlayStates, TheCometRunsAtMostThirtyTimesASecondAndOnlyWhileConnecting)
{
    connectRealtime(false);
    RealtimeVoiceWaveformState wave;
    wave.setVoice(&voice);
    wave.componentComplete();
    ASSERT_TRUE(wave.cometRunning());
    EXPECT_FALSE(wave.tailStrokes().isEmpty());
    QSignalSpy frames(&wave, &RealtimeVoiceWaveformState::cometChanged);
    advanceSeconds(1);
    EXPECT_LE(frames.count(), 30);
    EXPECT_GE(frames.count(), 29);

    connectRealtime(true);
    frames.clear();
    advanceSeconds(1);
    EXPECT_FALSE(wave.cometRunning());
    EXPECT_LE(frames.count(), 1) << "the comet is cleared once and then nothing runs";
    EXPECT_TRUE(wave.tailStrokes().isEmpty());
}

TEST_F(VoiceOverlayStates, ReduceMotionStillsTheCometAndFeedsTheWaveformAFixedLevel)
{
    connectRealtime(false);
    RealtimeVoiceWaveformState wave;
    wave.setVoice(&voice);
    wave.setReduceMotion(true);
    wave.componentComplete();
    EXPECT_FALSE(wave.cometRunning());
    voice.setInputLevel(0.9);
    EXPECT_DOUBLE_EQ(wave.waveformLevel(), 0.08);
    EXPECT_FALSE(wave.waveformActive());
    wave.setReduceMotion(false);
    EXPECT_DOUBLE_EQ(wave.waveformLevel(), 0.9);
    EXPECT_TRUE(wave.waveformActive());
}

// --- the trumpet's slide

class TrumpetSlide : public VoiceOverlayStates
{
protected:
    void appear(bool active = true)
    {
        slide.setVoice(&voice);
        slide.setActive(active);
        slide.componentComplete();
    }

    VoiceTrumpetSlide slide;
    QSignalSpy shown{&slide, &VoiceTrumpetSlide::shown};
    QSignalSpy retracted{&slide, &VoiceTrumpetSlide::retracted};
};

TEST_F(TrumpetSlide, RisesOverASecondAndShowsTheWaveformOnceConnected)
{
    connectRealtime(false);
    appear();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(slide.riseOffset(), 0);
    EXPECT_EQ(slide.slideMilliseconds(), 1000);
    EXPECT_FALSE(slide.trumpetRisen());
    EXPECT_TRUE(slide.showsCancelTarget());
    advanceSeconds(1);
    EXPECT_TRUE(slide.trumpetRisen());
    EXPECT_TRUE(slide.showsCancelTarget()) << "still connecting";

    connectRealtime(true);
    EXPECT_FALSE(slide.sessionConnected()) << "the watch notices on its next look";
    advanceSeconds(0.15);
    EXPECT_TRUE(slide.sessionConnected());
    EXPECT_TRUE(slide.showsWaveform());
    EXPECT_FALSE(slide.showsCancelTarget());
}

TEST_F(TrumpetSlide, RetractsOverASecondAndThenReportsOnce)
{
    connectRealtime(true);
    appear();
    slide.setActive(false);
    EXPECT_FALSE(slide.trumpetRisen());
    EXPECT_FALSE(slide.showsWaveform());
    EXPECT_EQ(slide.riseOffset(), 280);
    advanceSeconds(0.9);
    EXPECT_EQ(retracted.count(), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(retracted.count(), 1);
    advanceSeconds(5);
    EXPECT_EQ(retracted.count(), 1);
}

TEST_F(TrumpetSlide, ARiseThatTakesOverARetractSilencesTheRetract)
{
    connectRealtime(false);
    appear();
    advanceSeconds(1);
    slide.setActive(false);
    const std::uint64_t retractGeneration = slide.slideGeneration();
    advanceSeconds(0.5);
    slide.setActive(true);
    EXPECT_GT(slide.slideGeneration(), retractGeneration);
    EXPECT_EQ(slide.riseOffset(), 0);
    advanceSeconds(3);
    EXPECT_EQ(retracted.count(), 0) << "the abandoned retract never reports";
    EXPECT_TRUE(slide.trumpetRisen());
}

TEST_F(TrumpetSlide, TheLatestOfTwoRetractsIsTheOneThatReports)
{
    connectRealtime(false);
    appear();
    slide.setActive(false);
    advanceSeconds(0.4);
    slide.setActive(true);
    advanceSeconds(0.2);
    slide.setActive(false);
    advanceSeconds(0.9);
    EXPECT_EQ(retracted.count(), 0);
    advanceSeconds(0.2);
    EXPECT_EQ(retracted.count(), 1);
}

TEST_F(TrumpetSlide, AppearingConnectedShowsTheWaveformAtOnce)
{
    connectRealtime(true);
    appear();
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(slide.trumpetRisen());
    EXPECT_TRUE(slide.showsWaveform());
    EXPECT_EQ(slide.slideMilliseconds(), 0) << "no rise animation";
}

TEST_F(TrumpetSlide, ReduceMotionMovesAtOnce)
{
    connectRealtime(false);
    slide.setReduceMotion(true);
    appear();
    EXPECT_TRUE(slide.trumpetRisen());
    EXPECT_EQ(slide.slideMilliseconds(), 0);
    slide.setActive(false);
    EXPECT_EQ(slide.riseOffset(), 280);
    EXPECT_EQ(retracted.count(), 1) << "in the same update";
}

TEST_F(TrumpetSlide, ListeningBeforeTheConnectionChangesNothing)
{
    connectRealtime(false, true);
    appear();
    EXPECT_FALSE(slide.sessionConnected());
    connectRealtime(true, true);
    EXPECT_TRUE(slide.sessionConnected()) << "listening once connected shows it at once";
}

TEST_F(TrumpetSlide, TheFirstShowingRisesEvenWhenNotActive)
{
    connectRealtime(false);
    appear(false);
    EXPECT_EQ(slide.riseOffset(), 0);
    EXPECT_FALSE(slide.showsCancelTarget()) << "the cancel target needs an active trumpet";
}

// --- the ends

TEST_F(VoiceOverlayStates, TheEndOperationsReachTheirOwners)
{
    voice.endVoiceSessionSurface();
    voice.endRealtimeVoiceSession();
    voice.endRealtimeVoiceSession();
    EXPECT_EQ(surfaceEnds, 1);
    EXPECT_EQ(realtimeEnds, 2);
}

} // namespace
} // namespace plumora::testing
