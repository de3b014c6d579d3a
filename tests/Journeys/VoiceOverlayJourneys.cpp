// What a person sees of a voice conversation on the desktop: the voice pill beside the companion
// (live with level bars that move with what is said, ended by its stop button, or opened by
// saying the companion's name), and for a partner companion the trumpet that rises beside it with
// the listening waveform above.

#include "Journeys/Journey.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalWaveFile.h"
#include "TestSupport/EventLoopWait.h"

#include <QThread>

#include <algorithm>
#include <future>
#include <set>

namespace plumora::testing {
namespace {

// The live pill's level bars, at half opacity on the dark glass while it is quiet.
bool isLevelGreen(QColor c)
{
    return c.green() > 90 && c.green() > c.red() + 35 && c.green() > c.blue() + 25;
}

// The pill's stop button.
bool isStopRed(QColor c)
{
    return c.red() > 200 && c.green() < 120 && c.blue() < 110;
}

// The trumpet's brass.
bool isBrass(QColor c)
{
    return c.red() > 150 && c.green() > 100 && c.blue() < 110 && c.red() > c.blue() + 90;
}

class VoiceOverlayJourney : public Journey
{
protected:
    // The overlay's input shape holds `point`, so a pointer there reaches what it shows.
    bool overlayTakesThePointAt(QPoint point)
    {
        return waitUntil(
            [&] {
                const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
                if (!overlay)
                    return false;
                const std::vector<QRect> shape = m_screen->inputShape(*overlay);
                return std::any_of(shape.begin(), shape.end(),
                                   [&](const QRect& each) { return each.contains(point); });
            },
            stepTimeout);
    }

    bool waitForNoRecording()
    {
        return waitUntil([&] { return programRecordingStreams() == 0; }, stepTimeout);
    }

    // Says `text` into the microphone in the background, while the test looks at the screen.
    std::future<bool> startSaying(const QString& text, const QStringList& voices = {})
    {
        const LocalSynthesizedSpeech said = LocalEspeakSynthesizer().synthesize(text, voices);
        QByteArray wave = encodeWaveFile(said.samples, said.sampleRate);
        return std::async(std::launch::async, [this, wave] { return speakIntoTheMicrophone(wave); });
    }

    // The area round the companion where the pill may stand.
    QRect besideTheCompanion(const QRect& companion)
    {
        return companion.adjusted(-420, -220, 420, 220).intersected(overlayBounds());
    }
};

// Zuva has a voice of her own and is no partner: her conversation shows the pill. Every shipped
// companion is offered, as a default install does.
class ZuvaVoiceJourney : public VoiceOverlayJourney
{
protected:
    std::optional<QString> offeredCompanions() const override { return std::nullopt; }
};

// The start is warmed ahead, so the pill is live within a few frames of the chord and its
// connecting dot is rarely on screen long enough to see (the pill's view tests draw it). The
// conversation ends itself after 15 s of silence: the voice starts as soon as the pill is live.
TEST_F(ZuvaVoiceJourney, ThePillShowsBesideTheCompanionMovesWithTheVoiceAndItsStopButtonEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson(QStringLiteral("zuva")));
    const QRect figure = settledFigure();
    // The companion strolls while it listens; its pill keeps the place where it first showed.
    const QRect area = overlayBounds();
    const int greenBefore = countIn(area, isLevelGreen);

    pressTheVoiceChord();
    ASSERT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_vad_ready")));
    const bool live = waitUntil([&] { return countIn(area, isLevelGreen) >= greenBefore + 40; }, stepTimeout);
    if (!live)
        screenshot(QStringLiteral("voice-pill-not-live"));
    ASSERT_TRUE(live) << "the live pill's green bars show";
    screenshot(QStringLiteral("voice-pill-live"));
    const PixelPatch bars = largestPatchIn(area, isLevelGreen);
    const QRect barArea = bars.bounds.adjusted(-30, -14, 30, 14);
    std::future<bool> saying = startSaying(QStringLiteral("Hello there, I am talking to you now."));
    EXPECT_TRUE(besideTheCompanion(figure).contains(bars.bounds)) << "the pill is beside the companion";
    EXPECT_GE(programRecordingStreams(), 1) << "the conversation records from the microphone";
    std::set<int> seen;
    for (int frame = 0;
         frame < 40 && saying.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; ++frame) {
        seen.insert(countIn(barArea, isLevelGreen));
        QThread::msleep(80);
    }
    EXPECT_TRUE(saying.get());
    EXPECT_GE(seen.size(), 3u) << "the bars' heights change between frames while the voice plays";

    // The pointer on the pill shows its stop button; a click on it ends the conversation.
    ASSERT_TRUE(overlayTakesThePointAt(bars.bounds.center())) << "the pill joins the overlay's input shape";
    for (int step = 0; step <= 4; ++step)
        m_hands->moveTo(bars.bounds.center() + QPoint(step, 0));
    ASSERT_TRUE(
        waitUntil([&] { return largestPatchIn(barArea.adjusted(-20, 0, 160, 0), isStopRed).count >= 300; },
                  stepTimeout))
        << "hovering shows the stop button";
    screenshot(QStringLiteral("voice-pill-expanded"));
    const PixelPatch stop = largestPatchIn(barArea.adjusted(-20, 0, 160, 0), isStopRed);
    // The button is drawn before the overlay's input shape grows to hold it: a click before
    // that reaches the desktop, and the conversation only ends once it has been silent long.
    ASSERT_TRUE(overlayTakesThePointAt(stop.bounds.center())) << "the stop button takes no clicks";
    m_hands->click(stop.bounds.center());
    EXPECT_TRUE(waitUntil([&] { return countIn(area, isLevelGreen) <= greenBefore + 5; }, stepTimeout))
        << "the pill goes";
    EXPECT_TRUE(waitForNoRecording()) << "the program's recording stream left the sound server";
    quit();
}

// The wake word switched on: the program listens with one recording stream, and Zuva's name said
// into the microphone opens her conversation's pill; once the conversation ends it listens again.
TEST_F(ZuvaVoiceJourney, SayingHeyZuvaIntoTheMicrophoneOpensThePill)
{
    ASSERT_NO_FATAL_FAILURE(signUpOnAnEarlierLaunch(QStringLiteral("zuva")));
    Json defaults = readDefaults();
    defaults["plumora.wakeWordEnabled"] = true;
    writeDefaults(defaults);
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_TRUE(waitForCompanion()) << "Zuva did not come";
    const QRect area = overlayBounds();
    const int greenBefore = countIn(area, isLevelGreen);
    ASSERT_TRUE(waitUntil([&] { return programRecordingStreams() == 1; }, stepTimeout))
        << "the wake word holds one recording stream while it listens";
    ASSERT_TRUE(waitForEvent(QStringLiteral("wake_word"), QStringLiteral("wake_word_listening")))
        << "the spotter did not load";

    // A Klatt voice: the English acoustic model hears espeak-ng's default voices poorly. The test
    // microphone's sink wakes from idle on the first sound, which loses the line's first word.
    std::future<bool> saying =
        startSaying(QStringLiteral("Okay. Hey Zuva, are you there?"), {QStringLiteral("en-us+klatt2")});
    EXPECT_TRUE(saying.get());
    ASSERT_TRUE(waitForEvent(QStringLiteral("wake_word"), QStringLiteral("wake_word_heard")))
        << "the name was not heard";
    ASSERT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_vad_ready")));
    const bool live = waitUntil([&] { return countIn(area, isLevelGreen) >= greenBefore + 40; }, stepTimeout);
    screenshot(QStringLiteral("wake-word-pill"));
    ASSERT_TRUE(live) << "the pill's green bars show";
    EXPECT_EQ(programRecordingStreams(), 1)
        << "the conversation records; the wake word gave the microphone up";

    pressTheVoiceChord();
    EXPECT_TRUE(waitUntil([&] { return countIn(area, isLevelGreen) <= greenBefore + 5; }, stepTimeout))
        << "the pill goes";
    EXPECT_TRUE(waitUntil([&] { return programRecordingStreams() == 1; }, stepTimeout))
        << "the wake word listens again";
    quit();
}

// Tansy, as the program ships, belongs to the partner family: a trumpet rises in her place.
class PartnerVoiceJourney : public VoiceOverlayJourney
{
protected:
    // The trumpet's box near the overlay's bottom-right corner, with room either side.
    QRect trumpetBox()
    {
        const QRect overlay = overlayBounds();
        return QRect(overlay.right() - 160, overlay.bottom() - 320, 160, 320).intersected(overlay);
    }
};

TEST_F(PartnerVoiceJourney, TheTrumpetRisesWithTheWaveformAboveItAndTheChordRetractsIt)
{
    ASSERT_NO_FATAL_FAILURE(returnAsASignedUpPerson(QStringLiteral("tansy")));
    const QRect box = trumpetBox();
    const int brassBefore = countIn(box, isBrass);

    pressTheVoiceChord();
    ASSERT_TRUE(waitUntil([&] { return countIn(box, isBrass) >= brassBefore + 2000; }, stepTimeout))
        << "the trumpet rises into its box";
    ASSERT_TRUE(waitForEvent(QStringLiteral("voice"), QStringLiteral("realtime_voice_vad_ready")));
    screenshot(QStringLiteral("voice-trumpet-connected"));
    EXPECT_GE(programRecordingStreams(), 1) << "the conversation records from the microphone";

    // Risen: the figure holds still.
    int lastBrass = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            const int now = countIn(box, isBrass);
            const bool still = now == lastBrass;
            lastBrass = now;
            QThread::msleep(150);
            return still;
        },
        stepTimeout));

    // The waveform hangs above the figure, in the box's top 40 points, and moves with the voice.
    const PixelPatch brass = largestPatchIn(box, isBrass);
    const QRect waveform(brass.bounds.left() - 20, brass.bounds.top() - 60, 150, 56);
    std::future<bool> saying = startSaying(QStringLiteral("Hello there, I am talking to you now."));
    std::set<qint64> seen;
    for (int frame = 0;
         frame < 40 && saying.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready; ++frame) {
        if (frame == 8)
            screenshot(QStringLiteral("voice-trumpet-listening"));
        const QImage shot = m_screen->grab(waveform);
        qint64 sum = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                sum += qGray(shot.pixel(x, y)) * (x + 1);
        seen.insert(sum);
        QThread::msleep(80);
    }
    EXPECT_TRUE(saying.get());
    EXPECT_GE(seen.size(), 3u) << "the waveform above the trumpet moves while the voice plays";

    pressTheVoiceChord();
    EXPECT_TRUE(waitUntil([&] { return countIn(box, isBrass) <= brassBefore + 50; }, stepTimeout))
        << "the trumpet retracts out of its box";
    EXPECT_TRUE(waitForNoRecording()) << "the program's recording stream left the sound server";
    quit();
}

} // namespace
} // namespace plumora::testing
