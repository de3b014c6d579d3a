#include "Journeys/JourneySpeaker.h"

#include "TestSupport/PrivatePulseServer.h"

#include "TestSupport/EventLoopWait.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

namespace plumora::testing {

namespace {

// Well under a quiet voice (about -50 dBFS) and well over the null sink's silence.
constexpr double audibleFloor = 0.003;
// How long the recorder's stream may take to connect on a loaded machine.
constexpr std::chrono::milliseconds speakerStreamPatience{10000};
constexpr double blockSeconds = 0.01;

} // namespace

std::optional<SoundClip> SoundClip::fromWave(const QByteArray& bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return std::nullopt;
    SoundClip clip;
    bool pcmMono16 = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const auto size = qsizetype(qFromLittleEndian<quint32>(bytes.constData() + at + 4));
        const qsizetype body = at + 8;
        if (size < 0 || body + size > bytes.size())
            return std::nullopt;
        if (id == "fmt " && size >= 16) {
            const char* format = bytes.constData() + body;
            pcmMono16 = qFromLittleEndian<quint16>(format) == 1 &&
                        qFromLittleEndian<quint16>(format + 2) == 1 &&
                        qFromLittleEndian<quint16>(format + 14) == 16;
            clip.sampleRate = int(qFromLittleEndian<quint32>(format + 4));
        } else if (id == "data") {
            if (!pcmMono16 || clip.sampleRate <= 0)
                return std::nullopt;
            clip.samples.resize(std::size_t(size / 2));
            for (std::size_t i = 0; i < clip.samples.size(); ++i)
                clip.samples[i] = qFromLittleEndian<qint16>(bytes.constData() + body + qsizetype(2 * i));
            return clip;
        }
        at = body + size + (size % 2);
    }
    return std::nullopt;
}

std::optional<AudibleSpan> AudibleSpan::of(const SoundClip& clip)
{
    const auto block = std::size_t(std::max(1.0, clip.sampleRate * blockSeconds));
    std::optional<std::size_t> first;
    std::size_t last = 0;
    double energy = 0;
    std::size_t audibleSamples = 0;
    for (std::size_t start = 0; start + block <= clip.samples.size(); start += block) {
        double sum = 0;
        for (std::size_t i = start; i < start + block; ++i) {
            const double sample = clip.samples[i] / 32768.0;
            sum += sample * sample;
        }
        if (std::sqrt(sum / double(block)) < audibleFloor)
            continue;
        if (!first)
            first = start;
        last = start + block;
        energy += sum;
        audibleSamples += block;
    }
    if (!first)
        return std::nullopt;
    return AudibleSpan{.seconds = double(last - *first) / clip.sampleRate,
                       .level = std::sqrt(energy / double(audibleSamples)),
                       .audibleSeconds = double(audibleSamples) / clip.sampleRate};
}

JourneySpeaker::JourneySpeaker(const QProcessEnvironment& environment)
{
    m_recorder.setProcessEnvironment(environment);
    m_recorder.setStandardOutputFile(m_folder.filePath(QStringLiteral("heard.raw")));
    m_recorder.setStandardErrorFile(QProcess::nullDevice());
}

JourneySpeaker::~JourneySpeaker()
{
    if (m_recorder.state() != QProcess::NotRunning) {
        m_recorder.kill();
        m_recorder.waitForFinished();
    }
}

bool JourneySpeaker::start()
{
    if (!m_folder.isValid())
        return false;
    m_recorder.start(
        QStringLiteral("parec"),
        {QStringLiteral("--device=%1.monitor").arg(QLatin1String(PrivatePulseServer::speakerSink)),
         QStringLiteral("--raw"), QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
         QStringLiteral("--rate=%1").arg(sampleRate), QStringLiteral("--latency-msec=20")});
    if (!m_recorder.waitForStarted())
        return false;
    // The recorder runs before its stream does: what plays until the null sink's first samples
    // reach the file is lost, and a line then sounds shorter than it was said.
    QFile heardFile(m_folder.filePath(QStringLiteral("heard.raw")));
    return waitUntil(
        [&] {
            return m_recorder.state() == QProcess::Running && heardFile.exists() && heardFile.size() >= 2;
        },
        speakerStreamPatience);
}

SoundClip JourneySpeaker::heard() const
{
    QFile file(m_folder.filePath(QStringLiteral("heard.raw")));
    SoundClip clip{.samples = {}, .sampleRate = sampleRate};
    if (!file.open(QIODevice::ReadOnly))
        return clip;
    const QByteArray bytes = file.readAll();
    clip.samples.resize(std::size_t(bytes.size() / 2));
    for (std::size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = qFromLittleEndian<qint16>(bytes.constData() + qsizetype(2 * i));
    return clip;
}

} // namespace plumora::testing
