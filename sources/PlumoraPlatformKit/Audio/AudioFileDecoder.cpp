#include "PlumoraPlatformKit/Audio/AudioFileDecoder.h"

#include "PlumoraAppSupport/ClockTimer.h"
#include "PlumoraPlatformKit/Audio/AudioFileChecks.h"
#include "PlumoraPlatformKit/Audio/WavFileDecoder.h"
#include "PlumoraPlatformKit/Capture/FfmpegLibrary.h"

#include <QAudioDecoder>
#include <QFutureWatcher>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace plumora {

namespace {

// One decode: reads a WAV file itself, hands anything else to Qt Multimedia's decoder (made
// only then, with its watchdog), answers once, then deletes itself.
class AudioFileDecoding : public QObject
{
public:
    AudioFileDecoding(Clock& clock, const QString& path, QObject* context, AudioOutput::ClipLoaded done)
        : m_context(context), m_done(std::move(done)), m_watchdog(clock)
    {
        m_clip.source = path;
        m_clip.sampleRate = AudioOutput::mixSampleRate;
        m_clip.channelCount = AudioOutput::mixChannelCount;
    }

    void start(Duration timeout)
    {
        // On a worker: a pack may ship a long sound, and reading and converting it must not
        // stall the companion's animation. The watcher is ours, so a result that comes after
        // this decode was dropped goes nowhere.
        auto* watcher = new QFutureWatcher<WavDecoding>(this);
        connect(watcher, &QFutureWatcherBase::finished, this,
                [this, watcher, timeout] { wavRead(watcher->future().takeResult(), timeout); });
        watcher->setFuture(QtConcurrent::run([path = m_clip.source] { return decodeWavFile(path); }));
    }

private:
    void wavRead(WavDecoding wav, Duration timeout)
    {
        switch (wav.outcome) {
        case WavDecoding::Outcome::Decoded:
            answer(std::make_shared<const AudioClip>(std::move(wav.clip)), std::nullopt);
            return;
        case WavDecoding::Outcome::Failed:
            fail(wav.problem);
            return;
        case WavDecoding::Outcome::NotReadHere:
            startGeneralDecoder(timeout);
            return;
        }
    }

    // Creating the first QAudioDecoder loads Qt Multimedia's backend, which is costly; only
    // sounds our own reader does not take pay for it.
    void startGeneralDecoder(Duration timeout)
    {
        quietMediaBackend();
        m_decoder = new QAudioDecoder(this);
        QAudioFormat format;
        format.setSampleRate(AudioOutput::mixSampleRate);
        format.setChannelCount(AudioOutput::mixChannelCount);
        format.setSampleFormat(QAudioFormat::Int16);
        m_decoder->setAudioFormat(format);
        m_decoder->setSource(QUrl::fromLocalFile(m_clip.source));
        connect(m_decoder, &QAudioDecoder::bufferReady, this, [this] { takeBuffer(); });
        connect(m_decoder, &QAudioDecoder::finished, this, [this] { finishDecoded(); });
        connect(m_decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [this] {
            fail(QStringLiteral("the sound file could not be decoded: ") + m_decoder->errorString());
        });
        m_watchdog.start(timeout, [this] {
            fail(QStringLiteral("the sound file could not be decoded (no sound came out of it)"));
        });
        m_decoder->start();
    }

private:
    void takeBuffer()
    {
        const QAudioBuffer buffer = m_decoder->read();
        if (!buffer.isValid() || m_answered)
            return;
        const QAudioFormat format = buffer.format();
        if (format.sampleFormat() != QAudioFormat::Int16 || format.channelCount() != m_clip.channelCount ||
            format.sampleRate() != m_clip.sampleRate) {
            fail(QStringLiteral("the sound file decoded into an unexpected format"));
            return;
        }
        const auto* samples = buffer.constData<std::int16_t>();
        m_clip.samples.insert(m_clip.samples.end(), samples,
                              samples + buffer.frameCount() * qsizetype(m_clip.channelCount));
    }

    void finishDecoded()
    {
        if (m_clip.samples.empty()) {
            fail(QStringLiteral("the sound file holds no sound"));
            return;
        }
        answer(std::make_shared<const AudioClip>(std::move(m_clip)), std::nullopt);
    }

    void fail(const QString& reason) { answer(nullptr, IoError(m_clip.source, reason)); }

    void answer(std::shared_ptr<const AudioClip> clip, std::optional<IoError> problem)
    {
        if (m_answered)
            return;
        m_answered = true;
        m_watchdog.stop();
        if (m_decoder) {
            m_decoder->disconnect(this);
            m_decoder->stop();
        }
        if (m_context)
            m_done(std::move(clip), std::move(problem));
        deleteLater();
    }

    QPointer<QObject> m_context;
    AudioOutput::ClipLoaded m_done;
    ClockTimer m_watchdog;
    QAudioDecoder* m_decoder = nullptr;
    AudioClip m_clip;
    bool m_answered = false;
};

} // namespace

void selectMediaBackend()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

void quietMediaBackend()
{
    selectMediaBackend();
    if (qEnvironmentVariable("QT_MEDIA_BACKEND") == QLatin1String("ffmpeg"))
        quietFfmpegLog();
}

void decodeAudioFile(Clock& clock, const QString& path, QObject* context, AudioOutput::ClipLoaded done,
                     Duration timeout, QObject* owner)
{
    if (auto problem = soundFileProblem(path)) {
        singleShot(clock, Duration::zero(), context,
                   [done = std::move(done), problem = std::move(*problem)] { done(nullptr, problem); });
        return;
    }
    // Started from the event loop, so even a decode that answers at once answers after this
    // call has returned.
    auto* decoding = new AudioFileDecoding(clock, path, context, std::move(done));
    // Its watchdog runs on `clock`: a decode must not outlive whoever guarantees that clock.
    decoding->setParent(owner ? owner : context);
    QMetaObject::invokeMethod(
        decoding, [decoding, timeout] { decoding->start(timeout); }, Qt::QueuedConnection);
}

} // namespace plumora
