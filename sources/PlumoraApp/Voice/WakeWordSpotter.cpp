#include "PlumoraApp/Voice/WakeWordSpotter.h"

#include "PlumoraApp/Voice/WakeWordSpeechGate.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/Audio/AudioCapture.h"
#include "PlumoraPlatformKit/Speech/KeywordSpotterLibrary.h"
#include "PlumoraPlatformKit/Speech/KeywordSpotterLibrarySource.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <mutex>

namespace plumora {

namespace {

const auto spotterDiagnosticsCategory = QStringLiteral("wake_word");
constexpr double spotterSampleRate = 16000;
// After a wake the conversation takes the microphone; until then nothing more is heard.
constexpr int blocksRestingAfterWake = 20;

} // namespace

struct WakeWordSpotter::Core
{
    std::mutex lock;
    KeywordSpotterLibrary* library = nullptr;
    QString acousticModel;
    QString dictionary;
    std::unique_ptr<KeywordSpotter> spotter;
    bool loadFailed = false;
    WakeWordTarget target;
    bool targetApplied = false;
    bool listening = false;
    WakeWordSpeechGate gate;
    bool utteranceOpen = false;
    // Runs on the main thread; cleared when the spotter goes, so nothing posts to it then.
    std::function<void(const QString& message, const QString& detail)> post;

    // On the capture's thread, under the lock.
    void take(const AudioSampleBlock& block)
    {
        if (!block.samples || block.frameCount <= 0 || block.channelCount != 1 ||
            block.sampleRate != spotterSampleRate)
            return;
        if (!ready())
            return;
        WakeWordSpeechGate::Step step = gate.take(block.samples, std::size_t(block.frameCount));
        if (step.beginUtterance && !utteranceOpen)
            utteranceOpen = spotter->startUtterance();
        if (utteranceOpen && !step.samples.empty())
            spotter->process(step.samples.data(), step.samples.size());
        // The spotter is often only sure once the utterance has ended.
        if (utteranceOpen && step.endUtterance) {
            spotter->endUtterance();
            utteranceOpen = false;
            step.endUtterance = false;
            if (spotter->spotted()) {
                gate.rest(blocksRestingAfterWake);
                if (post)
                    post(QStringLiteral("wake_word_heard"), target.packID);
                return;
            }
        }
        if (utteranceOpen && spotter->spotted()) {
            spotter->endUtterance();
            utteranceOpen = false;
            gate.rest(blocksRestingAfterWake);
            if (post)
                post(QStringLiteral("wake_word_heard"), target.packID);
            return;
        }
        if (utteranceOpen && step.endUtterance) {
            spotter->endUtterance();
            utteranceOpen = false;
        }
    }

    // The model loaded and the target's phrase set; false while the spotter cannot listen.
    bool ready()
    {
        if (!spotter && !loadFailed) {
            spotter = library ? library->load(acousticModel, dictionary) : nullptr;
            loadFailed = !spotter;
            if (loadFailed && post)
                post(QStringLiteral("wake_word_model_unavailable"), acousticModel);
        }
        if (!spotter)
            return false;
        if (!targetApplied) {
            targetApplied = true;
            listening = apply();
            if (post)
                post(listening ? QStringLiteral("wake_word_listening")
                               : QStringLiteral("wake_word_phrase_unusable"),
                     target.phrases.join(QLatin1Char(',')));
        }
        return listening;
    }

    bool apply()
    {
        if (utteranceOpen) {
            spotter->endUtterance();
            utteranceOpen = false;
        }
        // The classifier files teach the words the dictionary lacks: "zuva Z UW V AH".
        static const QRegularExpression whitespace(QStringLiteral("\\s+"));
        for (const QString& path : target.classifierPaths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
                const QString trimmed = line.trimmed();
                const qsizetype split = trimmed.indexOf(whitespace);
                if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || split <= 0)
                    continue;
                const QString word = trimmed.left(split).toLower();
                if (!spotter->knows(word))
                    spotter->addWord(word, trimmed.mid(split).trimmed().toUpper());
            }
        }
        for (const QString& phrase : target.phrases) {
            const QStringList words = phrase.split(whitespace, Qt::SkipEmptyParts);
            const bool known =
                !words.isEmpty() &&
                std::all_of(words.begin(), words.end(), [&](const QString& w) { return spotter->knows(w); });
            if (known && spotter->listenFor(words.join(QLatin1Char(' ')), spotterThreshold(target.threshold)))
                return true;
        }
        return false;
    }
};

WakeWordSpotter::WakeWordSpotter(Needs needs, QObject* parent)
    : QObject(parent), m_needs(std::move(needs)), m_core(std::make_shared<Core>())
{
    m_core->acousticModel = m_needs.acousticModel;
    m_core->dictionary = m_needs.dictionary;
    m_core->post = [this](const QString& message, const QString& detail) {
        QMetaObject::invokeMethod(
            this,
            [this, message, detail] {
                record(message, detail);
                if (message == QLatin1String("wake_word_heard"))
                    Q_EMIT wakeWordHeard();
            },
            Qt::QueuedConnection);
    };
}

WakeWordSpotter::~WakeWordSpotter()
{
    setHearing(false);
    // The library the preload uses lives no longer than its owner's parts.
    if (m_preload.joinable())
        m_preload.join();
    // A block still being handed over finds nothing to post to.
    std::lock_guard guard(m_core->lock);
    m_core->post = nullptr;
}

double WakeWordSpotter::spotterThreshold(double sensitivity)
{
    // 0.98 asks for 1e-10, Zuva's 0.8 for about 1e-30 (where a three-syllable phrase is heard
    // and an hour of other speech wakes nothing, bench_wake), the lowest setting for about 1e-84.
    const double clamped = std::clamp(sensitivity, 0.3, 0.98);
    return std::pow(10.0, -10.0 - (0.98 - clamped) * (19.5 / 0.18));
}

void WakeWordSpotter::follow(const WakeWordTarget& target)
{
    std::lock_guard guard(m_core->lock);
    if (m_core->target == target)
        return;
    m_core->target = target;
    m_core->targetApplied = false;
}

void WakeWordSpotter::setHearing(bool hearing)
{
    if (hearing == isHearing())
        return;
    if (!hearing) {
        m_stream->removeTap();
        m_stream->stop();
        m_stream.reset();
        std::lock_guard guard(m_core->lock);
        const WakeWordSpeechGate::Step closing = m_core->gate.rest(0);
        if (m_core->utteranceOpen && closing.endUtterance)
            m_core->spotter->endUtterance();
        m_core->utteranceOpen = false;
        return;
    }
    {
        std::lock_guard guard(m_core->lock);
        if (!m_core->library)
            m_core->library = m_needs.library.library();
    }
    std::unique_ptr<AudioCaptureStream> stream = m_needs.capture.makeStream();
    if (!stream || stream->inputFormat().sampleRate <= 0) {
        record(QStringLiteral("wake_word_no_microphone"));
        return;
    }
    stream->installTap(framesPerBlock, [core = m_core](const AudioSampleBlock& block) {
        std::lock_guard guard(core->lock);
        core->take(block);
    });
    // The model loads off the main thread before the first word, so nothing said is lost to it.
    if (m_preload.joinable())
        m_preload.join();
    m_preload = std::thread([core = m_core] {
        std::lock_guard guard(core->lock);
        core->ready();
    });
    try {
        stream->start();
    } catch (const AudioCaptureError& error) {
        record(QStringLiteral("wake_word_microphone_failed"), QString::fromUtf8(error.what()));
        return;
    }
    m_stream = std::move(stream);
}

void WakeWordSpotter::record(const QString& message, const QString& detail)
{
    if (!m_needs.diagnostics)
        return;
    DiagnosticsMetadata metadata;
    if (!detail.isEmpty())
        metadata.insert({QStringLiteral("detail"), detail});
    const bool problem =
        message != QLatin1String("wake_word_heard") && message != QLatin1String("wake_word_listening");
    m_needs.diagnostics->record(problem ? PlumoraDiagnosticsLogLevel::warning
                                        : PlumoraDiagnosticsLogLevel::info,
                                spotterDiagnosticsCategory, message, metadata);
}

} // namespace plumora
