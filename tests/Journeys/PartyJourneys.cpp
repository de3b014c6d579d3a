// The meme companion's party and arrival: choosing Doru from the tray flashes a fire explosion
// over the desktop with Doru's chant; typing the name of a meme song to Doru makes it dance to a
// tune, heard on the speaker, under coloured party lights until the song ends.

#include "Journeys/DoruDevTabJourney.h"

#include <QImage>

namespace plumora::testing {
namespace {

class PartyJourney : public DoruDevTabJourney
{
protected:
    // Doru roams as it would for anyone: roaming is what finds the figure on the stage, which the
    // arrival waits for.
    QProcessEnvironment extraProgramEnvironment() const override { return {}; }

    // The pixels of the screen's upper corners, away from the figure, that moved off the plain
    // desktop: the lights wash in from there.
    int tintedCornerPixels(const QImage& before)
    {
        const QSize screen = m_screen->size();
        const QRect corners(0, 0, screen.width(), screen.height() / 4);
        return changedPixels(before, m_screen->grab(corners));
    }
    // Pixels of flame above the figure and left of the panel: warm colours over the grey
    // desktop, where neither the figure nor the banner has any.
    int flamePixels()
    {
        const QSize size = m_screen->size();
        const QImage screen =
            m_screen->grab(QRect(0, size.height() / 8, size.width() * 5 / 8, size.height() / 2))
                .convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < screen.height(); y += 4)
            for (int x = 0; x < screen.width(); x += 4) {
                const QRgb pixel = screen.pixel(x, y);
                count +=
                    qRed(pixel) > 150 && qRed(pixel) > qGreen(pixel) + 30 && qGreen(pixel) > qBlue(pixel);
            }
        return count;
    }
    QImage cornersNow()
    {
        const QSize screen = m_screen->size();
        return m_screen->grab(QRect(0, 0, screen.width(), screen.height() / 4));
    }
};

TEST_F(PartyJourney, ChoosingDoruFromTheTrayFlashesFireOverTheDesktop)
{
    ASSERT_TRUE(signUpAndChooseDoruFromTheTray()) << "Doru was not chosen";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("doru_arrival_fanfare_started"), "has_fire", "true", 20s))
        << "no fanfare greeted Doru";
    EXPECT_TRUE(waitUntil([&] { return flamePixels() > 300; }, 3s)) << "no fire flashed over the desktop";
    screenshot(QStringLiteral("doru-arrival-fire"));
}

TEST_F(PartyJourney, TypingAMemeSongMakesDoruDanceToATuneUnderPartyLights)
{
    ASSERT_TRUE(returnWith(QStringLiteral("doru"))) << "Doru did not come";
    // The arrival's fire has passed.
    EXPECT_TRUE(waitForEventWith(QStringLiteral("doru_arrival_fanfare_started"), "has_fire", "true", 20s));
    QElapsedTimer rest;
    rest.start();
    waitUntil([&] { return rest.elapsed() > 4000; }, 6s);
    closePanel();
    const QImage plain = cornersNow();

    listenToTheSpeaker();
    ASSERT_TRUE(openComposer()) << "the composer did not open";
    sendChatMessage(QStringLiteral("bombardiro crocodilo"));
    ASSERT_TRUE(waitForEventWith(QStringLiteral("brainrot_music_started"), "has_audio", "true"))
        << "Doru did not start dancing to a song";
    EXPECT_TRUE(waitUntil([&] { return tintedCornerPixels(plain) > 2000; }, 5s)) << "no party lights";
    screenshot(QStringLiteral("brainrot-party"));
    EXPECT_TRUE(heardAtLeast(3.0)) << "the tune was not heard";
    ASSERT_TRUE(waitForEventWith(QStringLiteral("brainrot_music_completed"), "reason", "completed", 30s))
        << "the dance did not end";
    EXPECT_TRUE(waitUntil([&] { return tintedCornerPixels(plain) < 200; }, 5s)) << "the lights stayed";
}

} // namespace
} // namespace plumora::testing
