#include "PlumoraLocalBackend/Functions/Speech/LocalEspeakSynthesizer.h"

#include "PlumoraAppSupport/SerialWorker.h"
#include "PlumoraLocalBackend/SpeechEspeak/EspeakSynthesisLibrary.h"

#include <mutex>

namespace plumora {

namespace {

// espeak-ng keeps one state per process: every synthesis, on any instance and any thread, and
// each synthesizer's first load of the module run under it.
std::mutex engineLock;

} // namespace

LocalEspeakSynthesizer::LocalEspeakSynthesizer(QString dataPath, QString modulePath)
    : m_dataPath(std::move(dataPath)),
      m_module(modulePath.isEmpty() ? OnDemandModule::besideProgram(relativeModulePath)
                                    : std::move(modulePath),
               QStringLiteral("The speech synthesis module"))
{
}

LocalSynthesizedSpeech LocalEspeakSynthesizer::synthesize(const QString& text,
                                                          const QStringList& voices) const
{
    std::lock_guard lock(engineLock);
    EspeakSynthesisLibrary* library = m_module.load<EspeakSynthesisLibrary>();
    if (!library)
        throw LocalSpeechUnavailable("espeak-ng could not start: " + m_module.error().toStdString());
    LocalSynthesizedSpeech speech;
    if (const std::optional<QString> refused = library->synthesize(m_dataPath, text, voices, speech))
        throw LocalSpeechUnavailable(refused->toStdString());
    return speech;
}

SerialWorker& localEspeakThread()
{
    static SerialWorker worker("plumora-espeak");
    return worker;
}

} // namespace plumora
