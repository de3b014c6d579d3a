#include "Journeys/Journey.h"
#include "TestSupport/EventLoopWait.h"
#include "TestSupport/PrivatePulseServer.h"

#include <QProcess>
#include <QTemporaryFile>

#include <X11/keysym.h>

namespace plumora::testing {

void Journey::pressTheVoiceChord()
{
    const Step step(*this);
    m_hands->chord(XK_Control_L, XK_Alt_L);
}

bool Journey::speakIntoTheMicrophone(const QByteArray& wave)
{
    QTemporaryFile file(m_home.path() + QStringLiteral("/said-XXXXXX.wav"));
    if (!file.open() || file.write(wave) != wave.size())
        return false;
    file.close();
    QProcess player;
    player.setProcessEnvironment(m_desktop->environment());
    player.start(QStringLiteral("paplay"),
                 {QStringLiteral("--device=%1").arg(QLatin1String(PrivatePulseServer::microphoneSink)),
                  file.fileName()});
    // Played in real time, so the program hears it as a person speaking.
    return player.waitForFinished(30000) && player.exitStatus() == QProcess::NormalExit &&
           player.exitCode() == 0;
}

bool Journey::heardAtLeast(double seconds, std::chrono::milliseconds timeout)
{
    if (!m_speaker)
        return false;
    return waitUntil(
        [&] {
            const std::optional<AudibleSpan> heard = AudibleSpan::of(m_speaker->heard());
            return heard && heard->audibleSeconds >= seconds;
        },
        timeout);
}

int Journey::programRecordingStreams()
{
    QProcess pactl;
    pactl.setProcessEnvironment(m_desktop->environment());
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("source-outputs")});
    if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0)
        return -1;
    const QString listing = QString::fromUtf8(pactl.readAllStandardOutput());
    return int(listing.count(QStringLiteral("application.process.binary = \"fablewisp\"")));
}

} // namespace plumora::testing
