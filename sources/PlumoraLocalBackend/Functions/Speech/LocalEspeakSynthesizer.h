#pragma once

#include "PlumoraAppSupport/Errors.h"
#include "PlumoraAppSupport/OnDemandModule.h"
#include "PlumoraLocalBackend/Functions/Speech/LocalSpeechTimings.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace plumora {

class SerialWorker;

// The one thread every synthesis runs on. espeak-ng keeps one state per process and must only
// be called from one thread: restarting it from another thread deadlocks with its queue thread.
SerialWorker& localEspeakThread();

// espeak-ng could not start (its voice data is missing or unreadable, or the module that holds
// it cannot be loaded).
class LocalSpeechUnavailable : public PlumoraError
{
public:
    using PlumoraError::PlumoraError;
};

// Text to speech on this machine with espeak-ng, in the speech synthesis module loaded at the
// first synthesis. The library keeps one global state and is not thread-safe, so every call, on
// any instance and any thread, runs under one process-wide lock; a call blocks for as long as
// the synthesis takes (callers run it on a worker).
class LocalEspeakSynthesizer
{
public:
    // The voice used when no candidate names one espeak-ng has.
    static constexpr auto defaultVoice = EspeakSynthesisLibrary::defaultVoice;
    // The module's file below the folder of the program's executable, in the build tree as in
    // an installed tree.
    static constexpr auto relativeModulePath = "../lib/fablewisp/speech-espeak.so";

    // `dataPath`: the folder holding "espeak-ng-data"; empty for the library's own.
    // `modulePath`: the speech synthesis module; empty for the one beside the program.
    explicit LocalEspeakSynthesizer(QString dataPath = {}, QString modulePath = {});

    // Speaks `text` (plain text, no markup) with the first of `voices` that espeak-ng knows, or
    // the default voice. Throws LocalSpeechUnavailable when espeak-ng cannot start or its
    // module cannot be loaded (the reason then names the module's fault).
    LocalSynthesizedSpeech synthesize(const QString& text, const QStringList& voices) const;

private:
    QString m_dataPath;
    // Loaded under the engine's lock, hence from a const call.
    mutable OnDemandModule m_module;
};

} // namespace plumora
