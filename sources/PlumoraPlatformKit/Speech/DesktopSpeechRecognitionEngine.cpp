#include "PlumoraPlatformKit/Speech/DesktopSpeechRecognitionEngine.h"

#include "PlumoraPlatformKit/Logging.h"
#include "PlumoraPlatformKit/Speech/PocketSphinxWords.h"
#include "PlumoraPlatformKit/Speech/SpeechDecoderLibrary.h"
#include "PlumoraPlatformKit/Speech/SpeechRecognitionModule.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

namespace plumora {

namespace {

constexpr double kPocketSphinxSampleRate = 16000;

// One decoder per recognizer, loaded by the first recognition that needs it. A recognition
// holds it for its whole utterance.
struct PocketSphinxDecoder
{
    explicit PocketSphinxDecoder(PocketSphinxModelPaths paths) : paths(std::move(paths)) {}

    // Under `lock`. Null when the module (none: it could not be loaded) or the model cannot be
    // loaded.
    SpeechDecoder* loaded(SpeechDecoderLibrary* library)
    {
        if (decoder || loadFailed)
            return decoder.get();
        if (library)
            decoder = library->load(paths.acousticModel, paths.languageModel, paths.dictionary);
        if (!decoder) {
            loadFailed = true;
            if (library)
                qCWarning(lcPlatform)
                    << "Speech recognition: the model could not be loaded from" << paths.acousticModel;
        }
        return decoder.get();
    }

    // Under `lock`: puts the phrases the dictionary lacks into it, spelled from its own words.
    void addPhrases(const QStringList& phrases)
    {
        for (const QString& phrase : phrases) {
            const QString word = phrase.toLower();
            if (word.contains(u' ') || added.contains(word))
                continue;
            added.insert(word);
            const PronunciationLookup lookup = [this](const QString& part) {
                return decoder->pronunciation(part);
            };
            if (lookup(word))
                continue;
            const auto phones = composedPronunciation(word, lookup);
            if (!phones || !decoder->addWord(word, *phones))
                qCInfo(lcPlatform) << "Speech recognition: no pronunciation for a contextual phrase";
        }
    }

    const PocketSphinxModelPaths paths;
    std::mutex lock;
    std::unique_ptr<SpeechDecoder> decoder;
    bool loadFailed = false;
    std::set<QString> added;
};

// Audio from the capture thread, waiting for the decoding thread.
class PocketSphinxRequest final : public SpeechAudioBufferRequest
{
public:
    explicit PocketSphinxRequest(SpeechRecognitionRequestOptions options) : options(std::move(options)) {}

    void append(const AudioSampleBlock& block) override
    {
        std::lock_guard guard(lock);
        if (ended)
            return;
        if (block.frameCount > 0 && block.sampleRate != kPocketSphinxSampleRate)
            unsupportedRate = true;
        std::vector<std::int16_t> samples;
        appendMonoPcm16(block, samples);
        if (!samples.empty())
            chunks.push_back(std::move(samples));
        changed.notify_all();
    }

    void endAudio() override
    {
        std::lock_guard guard(lock);
        ended = true;
        changed.notify_all();
    }

    const SpeechRecognitionRequestOptions options;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::vector<std::int16_t>> chunks;
    bool ended = false;
    bool unsupportedRate = false;
    bool cancelled = false;
};

class PocketSphinxTask final : public SpeechRecognitionTask
{
public:
    PocketSphinxTask(SpeechDecoderLibrary* library, std::shared_ptr<PocketSphinxDecoder> decoder,
                     std::shared_ptr<PocketSphinxRequest> request)
        : m_relay(std::make_shared<Relay>()), m_request(std::move(request))
    {
        m_relay->owner = this;
        std::thread([library, decoder = std::move(decoder), request = m_request, relay = m_relay] {
            decode(library, *decoder, *request, *relay);
        }).detach();
    }

    ~PocketSphinxTask() override
    {
        {
            std::lock_guard guard(m_relay->lock);
            m_relay->owner = nullptr;
        }
        cancel();
    }

    void finish() override { m_request->endAudio(); }

    void cancel() override
    {
        std::lock_guard guard(m_request->lock);
        m_request->cancelled = true;
        m_request->changed.notify_all();
    }

private:
    // How the decoding thread reaches the task: reports are posted to it while it exists.
    struct Relay
    {
        std::mutex lock;
        PocketSphinxTask* owner = nullptr;

        template <typename Report> void post(Report report)
        {
            std::lock_guard guard(lock);
            if (owner)
                QMetaObject::invokeMethod(
                    owner, [task = owner, report = std::move(report)] { report(*task); },
                    Qt::QueuedConnection);
        }
    };

    static void decode(SpeechDecoderLibrary* library, PocketSphinxDecoder& holder,
                       PocketSphinxRequest& request, Relay& relay)
    {
        std::lock_guard decoderGuard(holder.lock);
        SpeechDecoder* decoder = holder.loaded(library);
        // Words join the dictionary between utterances, never during one.
        if (decoder)
            holder.addPhrases(request.options.contextualStrings);
        if (!decoder || !decoder->startUtterance()) {
            relay.post([](PocketSphinxTask& task) { emit task.finished(false); });
            return;
        }
        const QStringList phrases = request.options.contextualStrings;
        // The utterance is decoded in parts, each closed where the decoder's own voice activity
        // detection hears the speech stop: a part's final search passes (most of the cost of a
        // result) then run during the pause, so the end of the audio leaves little to finish. A
        // part that heard no speech adds nothing.
        QStringList parts;
        bool heardSpeech = false;
        const auto transcript = [&] {
            QStringList words = parts;
            if (const QString last = decoder->hypothesis(); !last.isEmpty())
                words.append(last);
            return spellWithContextualPhrases(words.join(u' '), phrases);
        };
        QString lastHypothesis;
        bool failed = false;
        bool cancelled = false;
        while (true) {
            std::vector<std::int16_t> chunk;
            bool ended = false;
            {
                std::unique_lock guard(request.lock);
                request.changed.wait(
                    guard, [&] { return request.cancelled || request.ended || !request.chunks.empty(); });
                cancelled = request.cancelled;
                failed = request.unsupportedRate;
                if (!request.chunks.empty()) {
                    chunk = std::move(request.chunks.front());
                    request.chunks.pop_front();
                }
                ended = request.ended && request.chunks.empty();
            }
            if (cancelled || failed)
                break;
            if (!chunk.empty()) {
                if (!decoder->process(chunk.data(), chunk.size())) {
                    failed = true;
                    break;
                }
                if (decoder->inSpeech()) {
                    heardSpeech = true;
                } else if (heardSpeech) {
                    if (!decoder->endUtterance()) {
                        failed = true;
                        break;
                    }
                    if (const QString part = decoder->hypothesis(); !part.isEmpty())
                        parts.append(part);
                    heardSpeech = false;
                    if (!decoder->startUtterance()) {
                        failed = true;
                        break;
                    }
                }
                const QString text = transcript();
                if (request.options.shouldReportPartialResults && !text.isEmpty() && text != lastHypothesis) {
                    lastHypothesis = text;
                    relay.post([text](PocketSphinxTask& task) { emit task.hypothesized(text); });
                }
            }
            if (ended)
                break;
        }
        const bool ended = decoder->endUtterance();
        if (cancelled || failed || !ended) {
            if (failed)
                qCWarning(lcPlatform) << "Speech recognition: decoding failed";
            relay.post([](PocketSphinxTask& task) { emit task.finished(false); });
            return;
        }
        // The open part is all quiet unless it heard speech (or is the only one).
        const QString text = heardSpeech || parts.isEmpty()
                                 ? transcript()
                                 : spellWithContextualPhrases(parts.join(u' '), phrases);
        relay.post([text](PocketSphinxTask& task) {
            emit task.recognizedFinal(text);
            emit task.finished(true);
        });
    }

    std::shared_ptr<Relay> m_relay;
    std::shared_ptr<PocketSphinxRequest> m_request;
};

class PocketSphinxLocaleRecognizer final : public LocaleSpeechRecognizer
{
public:
    PocketSphinxLocaleRecognizer(QLocale locale, const PocketSphinxModelPaths& paths,
                                 std::shared_ptr<SpeechRecognitionModule> module)
        : m_locale(std::move(locale)), m_available(paths.exist() && module->isPresent()),
          m_module(std::move(module)), m_decoder(std::make_shared<PocketSphinxDecoder>(paths))
    {
    }

    QLocale locale() const override { return m_locale; }
    bool isAvailable() const override { return m_available; }
    bool supportsOnDeviceRecognition() const override { return true; }

    std::shared_ptr<SpeechAudioBufferRequest>
    makeRequest(const SpeechRecognitionRequestOptions& options) override
    {
        return std::make_shared<PocketSphinxRequest>(options);
    }

    std::unique_ptr<SpeechRecognitionTask>
    startTask(std::shared_ptr<SpeechAudioBufferRequest> request) override
    {
        // The module loads here, on the main thread, at the first recognition; one that cannot
        // load ends every recognition unsuccessfully, the reason logged.
        return std::make_unique<PocketSphinxTask>(
            m_module->library(), m_decoder,
            std::static_pointer_cast<PocketSphinxRequest>(std::move(request)));
    }

private:
    QLocale m_locale;
    bool m_available;
    std::shared_ptr<SpeechRecognitionModule> m_module;
    std::shared_ptr<PocketSphinxDecoder> m_decoder;
};

} // namespace

bool PocketSphinxModelPaths::exist() const
{
    return QFileInfo(acousticModel).isDir() && QFileInfo(languageModel).isFile() &&
           QFileInfo(dictionary).isFile();
}

DesktopSpeechRecognitionEngine::DesktopSpeechRecognitionEngine(
    std::shared_ptr<SpeechRecognitionModule> module, PocketSphinxModelPaths paths, QObject* parent)
    : SpeechRecognitionEngine(parent), m_module(std::move(module)), m_paths(std::move(paths))
{
    if (!m_paths.exist())
        qCWarning(lcPlatform) << "Speech recognition: no speech model at" << m_paths.acousticModel;
    if (!m_module->isPresent())
        qCWarning(lcPlatform) << "Speech recognition: the speech recognition module is missing at"
                              << m_module->path();
    // An engine of another thread (the local backend's) keeps the locale it started with: the
    // application's events are filtered on its own thread only.
    if (QCoreApplication* application = QCoreApplication::instance();
        application && application->thread() == thread())
        application->installEventFilter(this);
}

DesktopSpeechRecognitionEngine::~DesktopSpeechRecognitionEngine() = default;

std::unique_ptr<LocaleSpeechRecognizer> DesktopSpeechRecognitionEngine::makeRecognizer(const QLocale& locale)
{
    // The C locale (LANG=C.UTF-8, common on Debian) speaks the English of the program's own texts.
    if (locale.language() != QLocale::English && locale.language() != QLocale::C)
        return nullptr;
    return std::make_unique<PocketSphinxLocaleRecognizer>(locale, m_paths, m_module);
}

bool DesktopSpeechRecognitionEngine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange)
        emit currentLocaleChanged();
    return SpeechRecognitionEngine::eventFilter(watched, event);
}

std::unique_ptr<SpeechRecognitionEngine> makeDesktopSpeechRecognitionEngine()
{
    return std::make_unique<DesktopSpeechRecognitionEngine>(
        std::make_shared<SpeechRecognitionModule>(SpeechRecognitionModule::defaultPath()));
}

} // namespace plumora
