#include "PlumoraPlatformKit/Audio/DesktopAudioOutput.h"

#include "PlumoraAppSupport/RealClock.h"
#include "PlumoraPlatformKit/Audio/AudioFileDecoder.h"
#include "PlumoraPlatformKit/Logging.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>

namespace plumora {

// What the sink pulls: the mixer's next frames. Reading never blocks; voices that end are
// reported from the event loop, not from inside the sink's read. Unbuffered, so that the mix is
// made as the sink asks for it and every frame pulled is one the sink's stream counts from its
// start: nothing read ahead is left over for the next start.
class DesktopAudioOutput::MixStream final : public QIODevice
{
public:
    explicit MixStream(DesktopAudioOutput& output) : m_output(output)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    // The sink starts a new stream on the sound server, whose play position counts from zero.
    void sinkStarted() { m_framesPulled = 0; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return m_output.m_mixer.isEmpty() ? 0 : std::numeric_limits<int>::max();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 frameBytes = qint64(sizeof(std::int16_t)) * mixChannelCount;
        const qint64 frames = maxSize / frameBytes;
        if (m_output.m_mixer.isEmpty() || frames <= 0)
            return 0;
        const std::vector<AudioVoiceId> ended =
            m_output.m_mixer.mix(reinterpret_cast<std::int16_t*>(data), frames);
        if (m_output.m_mixTap)
            m_output.m_mixTap(reinterpret_cast<const std::int16_t*>(data), frames, heardAt());
        m_framesPulled += frames;
        if (!ended.empty()) {
            QMetaObject::invokeMethod(
                &m_output, [output = &m_output, ended] { output->voicesEnded(ended); }, Qt::QueuedConnection);
        }
        return frames * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // The frames pulled before this block play out after what the stream has played so far. The
    // play position comes from the sound server's read index, which stands still while the
    // server plays silence for a late mix, so the moment moves on by that silence.
    std::optional<AudioTimestamp> heardAt() const
    {
        const qint64 playedMicroseconds = m_output.m_sink ? m_output.m_sink->processedUSecs() : 0;
        // Before anything has played the stream has no position yet: its start is still to come.
        if (playedMicroseconds <= 0)
            return std::nullopt;
        const qint64 pulledMicroseconds = m_framesPulled * 1'000'000 / mixSampleRate;
        return std::chrono::steady_clock::now() +
               std::chrono::microseconds(pulledMicroseconds - playedMicroseconds);
    }

    DesktopAudioOutput& m_output;
    qint64 m_framesPulled = 0;
};

DesktopAudioOutput::DesktopAudioOutput(Clock* clock, QObject* parent)
    : AudioOutput(parent), m_ownClock(clock ? nullptr : std::make_unique<RealClock>()),
      m_clock(clock ? *clock : *m_ownClock), m_decodings(std::make_unique<QObject>()),
      m_stream(std::make_unique<MixStream>(*this))
{
    selectMediaBackend();
    m_devices = std::make_unique<QMediaDevices>();
    connect(m_devices.get(), &QMediaDevices::audioOutputsChanged, this, [this] { followDefaultDevice(); });
    followDefaultDevice();
}

DesktopAudioOutput::~DesktopAudioOutput()
{
    // The sink stops pulling from the stream before either goes; decodes still running end
    // with m_decodings, before the clock their watchdogs use.
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
    }
}

void DesktopAudioOutput::loadClip(const QString& path, QObject* context, ClipLoaded done)
{
    decodeAudioFile(m_clock, path, context, std::move(done), std::chrono::seconds(10), m_decodings.get());
}

AudioVoiceId DesktopAudioOutput::play(std::shared_ptr<const AudioClip> clip)
{
    if (clip && (clip->channelCount != mixChannelCount || clip->sampleRate != mixSampleRate)) {
        qCWarning(lcPlatform) << "Audio output: a clip not in the mixing format was not played";
        clip.reset();
    }
    if (!clip)
        clip = std::make_shared<const AudioClip>();
    return startVoice(m_mixer.add(std::move(clip)));
}

AudioVoiceId DesktopAudioOutput::playStream(std::shared_ptr<AudioStreamQueue> stream)
{
    if (!stream || stream->channelCount() != mixChannelCount) {
        qCWarning(lcPlatform) << "Audio output: a stream not in the mixing format was not played";
        return play(nullptr);
    }
    return startVoice(m_mixer.addStream(std::move(stream)));
}

AudioVoiceId DesktopAudioOutput::startVoice(AudioVoiceId voice)
{
    if (!m_sink) {
        if (!m_warnedNoDevice)
            qCWarning(lcPlatform) << "Audio output: no output device; sounds are not played";
        m_warnedNoDevice = true;
        QMetaObject::invokeMethod(
            this, [this, voice] { cutVoices({voice}); }, Qt::QueuedConnection);
        return voice;
    }
    startSinkIfNeeded();
    return voice;
}

void DesktopAudioOutput::stop(AudioVoiceId voice)
{
    m_mixer.remove(voice);
    stopSinkWhenSilent();
}

void DesktopAudioOutput::followDefaultDevice()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (m_sink && device.id() == m_deviceId)
        return;
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink.reset();
    }
    m_deviceId = device.id();
    const QString name = device.isNull() ? QString() : device.description();
    if (!device.isNull()) {
        QAudioFormat format;
        format.setSampleRate(mixSampleRate);
        format.setChannelCount(mixChannelCount);
        format.setSampleFormat(QAudioFormat::Int16);
        m_sink = std::make_unique<QAudioSink>(device, format);
        // Without a size of its own the sound server may hold seconds of the mix (a null or
        // timer-scheduled sink sets its latency from the stream's default two-second target):
        // a stopped voice would go on sounding that long, and the voice conversation's echo
        // would trail its reference by more than its canceller can follow.
        m_sink->setBufferSize(qsizetype(format.bytesForDuration(playbackBufferMicroseconds)));
        connect(m_sink.get(), &QAudioSink::stateChanged, this, [this] { onSinkStateChanged(); });
        m_warnedNoDevice = false;
        startSinkIfNeeded();
    } else if (!m_mixer.isEmpty()) {
        cutVoices(m_mixer.voices());
    }
    if (name != m_deviceName) {
        m_deviceName = name;
        emit deviceNameChanged(name);
    }
}

void DesktopAudioOutput::startSinkIfNeeded()
{
    if (!m_sink || m_mixer.isEmpty())
        return;
    if (m_sink->state() == QAudio::ActiveState)
        return;
    // An idle sink (it ran dry) is restarted, so the new voice is pulled at once.
    m_sink->stop();
    m_stream->sinkStarted();
    m_sink->start(m_stream.get());
}

void DesktopAudioOutput::stopSinkWhenSilent()
{
    // Nothing left to play: the stream closes instead of pulling silence.
    if (m_sink && m_mixer.isEmpty() && m_sink->state() != QAudio::StoppedState)
        m_sink->stop();
}

void DesktopAudioOutput::onSinkStateChanged()
{
    if (!m_sink)
        return;
    const QAudio::Error error = m_sink->error();
    if (error == QAudio::OpenError || error == QAudio::FatalError || error == QAudio::IOError) {
        qCWarning(lcPlatform) << "Audio output: the output device failed; the sounds playing were dropped";
        cutVoices(m_mixer.voices());
    }
}

void DesktopAudioOutput::voicesEnded(const std::vector<AudioVoiceId>& voices)
{
    // The mixer dropped them when they reached their end.
    for (AudioVoiceId voice : voices)
        emit voiceFinished(voice);
    stopSinkWhenSilent();
}

void DesktopAudioOutput::cutVoices(const std::vector<AudioVoiceId>& voices)
{
    // Voices that could not be played end now; one stopped meanwhile is not reported.
    for (AudioVoiceId voice : voices) {
        if (m_mixer.remove(voice))
            emit voiceFinished(voice);
    }
    stopSinkWhenSilent();
}

} // namespace plumora
