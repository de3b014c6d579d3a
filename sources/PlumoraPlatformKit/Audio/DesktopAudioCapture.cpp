#include "PlumoraPlatformKit/Audio/DesktopAudioCapture.h"

#include "PlumoraPlatformKit/Audio/AudioFileDecoder.h"
#include "PlumoraPlatformKit/Audio/DesktopAudioDeviceInfo.h"
#include "PlumoraPlatformKit/Logging.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <mutex>
#include <vector>

namespace plumora {

namespace {

// Lives on the capture thread: owns the source and cuts what it reads into blocks.
class CaptureReader final : public QObject
{
public:
    CaptureReader(QAudioDevice device, QAudioFormat format, std::mutex& tapLock,
                  std::shared_ptr<AudioCaptureStream::BlockHandler>& tap, qint64& framesPerBlock)
        : m_device(std::move(device)), m_format(format), m_tapLock(tapLock), m_tap(tap),
          m_framesPerBlock(framesPerBlock)
    {
    }

    // On the capture thread. Empty when the source runs, else why not.
    QString open()
    {
        m_source = new QAudioSource(m_device, m_format, this);
        m_input = m_source->start();
        if (!m_input || m_source->error() != QAudio::NoError) {
            const QString why = QStringLiteral("The microphone could not be opened (audio error %1).")
                                    .arg(int(m_source->error()));
            delete m_source;
            m_source = nullptr;
            return why;
        }
        // Qt 6.4's PulseAudio source neither announces its data on the device it returns nor
        // counts it there: the source itself says how much is waiting, so the thread polls it,
        // a few times per block.
        connect(m_input, &QIODevice::readyRead, this, &CaptureReader::read);
        m_poll = new QTimer(this);
        m_poll->setTimerType(Qt::PreciseTimer);
        connect(m_poll, &QTimer::timeout, this, &CaptureReader::read);
        m_poll->start(16);
        return {};
    }

    void close()
    {
        delete m_poll;
        m_poll = nullptr;
        if (m_source)
            m_source->stop();
        delete m_source;
        m_source = nullptr;
        m_input = nullptr;
    }

private:
    void read()
    {
        if (!m_input || !m_source)
            return;
        // Whole samples only; a split one waits for the next read.
        const qint64 available = std::max(m_input->bytesAvailable(), m_source->bytesAvailable());
        if (available < qint64(sizeof(float)))
            return;
        const QByteArray bytes = m_input->read(available - available % qint64(sizeof(float)));
        // Everything waiting here had been recorded by now.
        const AudioTimestamp readAt = std::chrono::steady_clock::now();
        const auto* samples = reinterpret_cast<const float*>(bytes.constData());
        m_pending.insert(m_pending.end(), samples, samples + bytes.size() / qsizetype(sizeof(float)));
        std::shared_ptr<AudioCaptureStream::BlockHandler> tap;
        qint64 blockFrames = 1024;
        {
            std::lock_guard guard(m_tapLock);
            tap = m_tap;
            blockFrames = std::max<qint64>(m_framesPerBlock, 1);
        }
        size_t offset = 0;
        while (m_pending.size() - offset >= size_t(blockFrames)) {
            if (tap) {
                const auto framesAfter = qint64(m_pending.size() - offset) - 1;
                const AudioSampleBlock block{
                    m_pending.data() + offset, blockFrames, 1, DesktopAudioCapture::captureSampleRate,
                    readAt - std::chrono::microseconds(framesAfter * 1'000'000 /
                                                       qint64(DesktopAudioCapture::captureSampleRate))};
                (*tap)(block);
            }
            offset += size_t(blockFrames);
        }
        m_pending.erase(m_pending.begin(), m_pending.begin() + qsizetype(offset));
    }

    QAudioDevice m_device;
    QAudioFormat m_format;
    std::mutex& m_tapLock;
    std::shared_ptr<AudioCaptureStream::BlockHandler>& m_tap;
    qint64& m_framesPerBlock;
    QAudioSource* m_source = nullptr;
    QIODevice* m_input = nullptr;
    QTimer* m_poll = nullptr;
    std::vector<float> m_pending;
};

// Qt Multimedia 6.4 marks no source as the default (it compares each with the default sink's
// name) and then offers the first source it lists, a null or virtual one as often as not: the
// device is found by the name the sound server gives its default source instead.
QAudioDevice desktopDefaultInput(const DesktopAudioDeviceInfo& devices)
{
    if (const std::optional<QString> name = devices.defaultInputDeviceName()) {
        const QByteArray id = name->toUtf8();
        for (const QAudioDevice& device : QMediaDevices::audioInputs())
            if (device.id() == id)
                return device;
    }
    return QMediaDevices::defaultAudioInput();
}

class DesktopAudioCaptureStream final : public AudioCaptureStream
{
public:
    explicit DesktopAudioCaptureStream(QAudioDevice device) : m_device(std::move(device))
    {
        m_format.setSampleRate(int(DesktopAudioCapture::captureSampleRate));
        m_format.setChannelCount(1);
        m_format.setSampleFormat(QAudioFormat::Float);
    }
    ~DesktopAudioCaptureStream() override { stop(); }

    AudioCaptureFormat inputFormat() const override
    {
        if (m_device.isNull())
            return {};
        return {DesktopAudioCapture::captureSampleRate, 1};
    }

    void installTap(qint64 framesPerBlock, BlockHandler handler) override
    {
        std::lock_guard guard(m_tapLock);
        m_tap = std::make_shared<BlockHandler>(std::move(handler));
        m_framesPerBlock = framesPerBlock;
    }

    void removeTap() override
    {
        std::lock_guard guard(m_tapLock);
        m_tap.reset();
    }

    void start() override
    {
        if (m_thread)
            return;
        if (m_device.isNull())
            throw AudioCaptureError("No microphone is available.");
        auto thread = std::make_unique<QThread>();
        thread->setObjectName(QStringLiteral("plumora-audio-capture"));
        auto* reader = new CaptureReader(m_device, m_format, m_tapLock, m_tap, m_framesPerBlock);
        reader->moveToThread(thread.get());
        QObject::connect(thread.get(), &QThread::finished, reader, &QObject::deleteLater);
        thread->start();
        QString problem;
        QMetaObject::invokeMethod(
            reader, [reader, &problem] { problem = reader->open(); }, Qt::BlockingQueuedConnection);
        m_reader = reader;
        m_thread = std::move(thread);
        if (!problem.isEmpty()) {
            stop();
            throw AudioCaptureError(problem.toStdString());
        }
    }

    void stop() override
    {
        if (!m_thread)
            return;
        CaptureReader* reader = m_reader;
        QMetaObject::invokeMethod(
            reader, [reader] { reader->close(); }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
        m_thread.reset();
        m_reader = nullptr;
    }

    bool isRunning() const override { return bool(m_thread); }

private:
    QAudioDevice m_device;
    QAudioFormat m_format;
    std::mutex m_tapLock;
    std::shared_ptr<BlockHandler> m_tap;
    qint64 m_framesPerBlock = 1024;
    std::unique_ptr<QThread> m_thread;
    CaptureReader* m_reader = nullptr;
};

} // namespace

DesktopAudioCapture::DesktopAudioCapture(const DesktopAudioDeviceInfo& devices, QObject* parent)
    : AudioCapture(parent), m_devices(devices)
{
    selectMediaBackend();
}

std::unique_ptr<AudioCaptureStream> DesktopAudioCapture::makeStream()
{
    return std::make_unique<DesktopAudioCaptureStream>(desktopDefaultInput(m_devices));
}

} // namespace plumora
