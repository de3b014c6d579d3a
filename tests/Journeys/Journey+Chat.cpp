#include "Journeys/Journey.h"

#include "TestSupport/EventLoopWait.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <X11/keysym.h>

namespace plumora::testing {

std::optional<QRect> Journey::openComposer()
{
    const Step step(*this);
    const QRect companion = companionBounds().adjusted(-40, -40, 40, 40);
    const QRect screen(QPoint(0, 0), m_screen->size());
    const QImage before = m_screen->grab();
    m_hands->doubleTap(XK_Alt_L, 120ms);
    std::vector<QRect> covered = coveredByOtherWindows();
    covered.push_back(companion);
    // The composer is a large panel; the companion's own motion is kept out above.
    constexpr int composerFloor = 20000;
    if (!waitUntil([&] { return changedPixels(before, m_screen->grab(), covered) >= composerFloor; },
                   stepTimeout))
        return std::nullopt;
    const QImage now = m_screen->grab();
    QRect bounds;
    for (int y = 0; y < now.height(); y += 2)
        for (int x = 0; x < now.width(); x += 2)
            if (!companion.contains(x, y) && pixelChanged(before.pixel(x, y), now.pixel(x, y)))
                bounds |= QRect(x, y, 2, 2);
    return bounds.intersected(screen);
}

void Journey::sendChatMessage(const QString& text)
{
    const Step step(*this);
    m_hands->type(text);
    m_hands->tap(XK_Return);
}

QStringList Journey::chatChunks() const
{
    QStringList chunks;
    QDirIterator each(applicationSupport() + QStringLiteral("/chat-history"), {QStringLiteral("*.enc")},
                      QDir::Files, QDirIterator::Subdirectories);
    // Each companion's folder also holds its sealed revisions file, which is no chunk.
    while (each.hasNext()) {
        const QString path = each.next();
        if (path.contains(QStringLiteral("/chunks/")))
            chunks << path;
    }
    return chunks;
}

QStringList Journey::quarantinedChatFiles() const
{
    QStringList files;
    QDirIterator each(applicationSupport() + QStringLiteral("/chat-history-quarantine"), QDir::Files,
                      QDirIterator::Subdirectories);
    while (each.hasNext())
        files << each.next();
    return files;
}

void Journey::listenToTheSpeaker()
{
    m_speaker = std::make_unique<JourneySpeaker>(m_desktop->environment());
    ASSERT_TRUE(m_speaker->start()) << "cannot record the journey's speaker";
    // The cache's file times have whole seconds on some file systems.
    m_listeningSince = QDateTime::currentDateTimeUtc().addSecs(-1);
}

std::vector<SoundClip> Journey::synthesisedSpeechSince(const QDateTime& since) const
{
    // The speech cache keeps each timed reply as received: the clip is its audio_base64.
    QDir folder(homeFolder() + QStringLiteral("/.cache/Fablewisp/ElevenLabsSpeech"));
    std::vector<SoundClip> clips;
    for (const QFileInfo& entry :
         folder.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Time | QDir::Reversed)) {
        if (entry.lastModified() < since)
            continue;
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const Json reply = Json::parse(file.readAll().toStdString(), nullptr, false);
        if (!reply.is_object() || !reply.contains("audio_base64") || !reply["audio_base64"].is_string())
            continue;
        const std::string audio = reply["audio_base64"].get<std::string>();
        if (auto clip = SoundClip::fromWave(QByteArray::fromBase64(QByteArray::fromStdString(audio))))
            clips.push_back(std::move(*clip));
    }
    return clips;
}

::testing::AssertionResult Journey::heardNoSpeech(std::chrono::milliseconds listenFor)
{
    if (!m_speaker)
        return ::testing::AssertionFailure() << "nobody listened to the speaker";
    QElapsedTimer listening;
    listening.start();
    waitUntil([&] { return listening.elapsed() >= listenFor.count(); }, listenFor * 2);
    if (const std::size_t clips = synthesisedSpeechSince(m_listeningSince).size())
        return ::testing::AssertionFailure() << clips << " clips of speech were synthesised";
    // The companion's own short sounds (a chirp as it reacts) may play; a spoken line is longer.
    if (const std::optional<AudibleSpan> heard = AudibleSpan::of(m_speaker->heard());
        heard && heard->audibleSeconds >= shortestSpokenLineSeconds)
        return ::testing::AssertionFailure()
               << "the speaker played " << heard->audibleSeconds << " s of sound";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Journey::heardTheSynthesisedSpeech(std::chrono::milliseconds timeout)
{
    if (!m_speaker)
        return ::testing::AssertionFailure() << "nobody listened to the speaker";
    // The clips back to back: the speech as it should sound, without the pauses between them.
    SoundClip expected;
    std::optional<AudibleSpan> heard;
    const auto speechEnded = [&] {
        expected = SoundClip{};
        for (const SoundClip& clip : synthesisedSpeechSince(m_listeningSince)) {
            expected.sampleRate = clip.sampleRate;
            expected.samples.insert(expected.samples.end(), clip.samples.begin(), clip.samples.end());
        }
        const std::optional<AudibleSpan> made = AudibleSpan::of(expected);
        const SoundClip recorded = m_speaker->heard();
        heard = AudibleSpan::of(recorded);
        if (!made || !heard)
            return false;
        // Played through: as much audible as the clips (the span alone also counts the
        // companion's own sounds before the speech), and quiet for half a second since.
        const double recordedSeconds = double(recorded.samples.size()) / recorded.sampleRate;
        const SoundClip tail{
            .samples = std::vector<std::int16_t>(
                recorded.samples.end() - std::min<std::ptrdiff_t>(std::ptrdiff_t(recorded.samples.size()),
                                                                  recorded.sampleRate / 2),
                recorded.samples.end()),
            .sampleRate = recorded.sampleRate};
        return heard->audibleSeconds >= made->audibleSeconds * 0.8 &&
               recordedSeconds > heard->seconds + 0.5 && !AudibleSpan::of(tail);
    };
    waitUntil(speechEnded, timeout);
    const std::optional<AudibleSpan> made = AudibleSpan::of(expected);
    if (!made)
        return ::testing::AssertionFailure() << "no speech was synthesised";
    if (!heard)
        return ::testing::AssertionFailure()
               << "the speaker stayed silent; the speech lasts " << made->seconds << " s";
    // The same clip, played at a volume below full: as long audible, and a level neither far
    // below nor above it.
    const double length = heard->audibleSeconds / made->audibleSeconds;
    const double level = heard->level / made->level;
    std::fprintf(
        stderr,
        "the speaker played %.2f s (%.2f s audible) at level %.3f; the synthesised speech lasts %.2f s "
        "(%.2f s audible) at level %.3f\n",
        heard->seconds, heard->audibleSeconds, heard->level, made->seconds, made->audibleSeconds,
        made->level);
    if (length < 0.8 || length > 1.2 || level < 0.2 || level > 1.5)
        return ::testing::AssertionFailure()
               << "the speaker played " << heard->audibleSeconds << " s audible at level " << heard->level
               << ", the synthesised speech is " << made->audibleSeconds << " s audible at level "
               << made->level;
    return ::testing::AssertionSuccess();
}

} // namespace plumora::testing
