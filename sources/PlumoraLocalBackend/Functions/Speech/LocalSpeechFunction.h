#pragma once

#include "PlumoraAppSupport/Clock.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechVendorRelay.h"
#include "PlumoraLocalBackend/LocalBackendOptions.h"
#include "PlumoraLocalBackend/LocalCaller.h"
#include "PlumoraLocalBackend/LocalHttp.h"
#include "PlumoraLocalBackend/Server/LocalRequestRateLimit.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QNetworkAccessManager;

namespace plumora {

class LocalEspeakSynthesizer;
class SerialWorker;

// The "ai-tts" function: one line of companion text to speech. A caller without a session is
// served too (the install key already proves it is this install, and the first lines are
// spoken before anyone signs up), at most `signedOutLinesPerMinute` lines a minute. With a
// vendor key set it relays to the voice vendor; otherwise espeak-ng speaks it on this machine,
// answered in the vendor's form: a timed request gets {"audio_base64", "alignment",
// "normalized_alignment"} (a WAV file and a start and end time per character), an audio
// request the WAV file itself. Failures are {"error": ...} with 400 (a request it cannot
// speak), 429 (a signed-out caller over its rate, with Retry-After) or 503 (espeak-ng cannot
// start). Main thread; synthesis
// runs on the one espeak thread of the process, one request after another.
class LocalSpeechFunction
{
public:
    // Longer texts are refused rather than tie the engine up for minutes.
    static constexpr qsizetype maxTextLength = 2500;
    static constexpr int signedOutLinesPerMinute = 20;

    LocalSpeechFunction(LocalSpeechSettings settings, Clock& clock, QNetworkAccessManager& network);
    ~LocalSpeechFunction();

    QCoro::Task<LocalReply> handle(LocalRequest request, LocalCaller caller);

    // handle() on a function kept alive until the answer is made, for the functions table.
    static QCoro::Task<LocalReply> answer(std::shared_ptr<LocalSpeechFunction> function, LocalRequest request,
                                          LocalCaller caller);

private:
    QCoro::Task<LocalReply> synthesizeHere(QString text, QStringList voices, bool timed);

    LocalSpeechVendorRelay m_relay;
    std::shared_ptr<const LocalEspeakSynthesizer> m_synthesizer;
    SerialWorker& m_worker;
    LocalRequestRateLimit m_signedOutLines;
};

} // namespace plumora
