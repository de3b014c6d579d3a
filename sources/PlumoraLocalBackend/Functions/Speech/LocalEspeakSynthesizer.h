#pragma once

#include "PlumoraAppSupport/Errors.h"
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

// espeak-ng could not start (its voice data is missing or unreadable).
class LocalSpeechUnavailable : public PlumoraError
{
public:
    using PlumoraError::PlumoraError;
};

// What espeak-ng made of one text: mono 16-bit samples and where its words and silences fall.
struct LocalSynthesizedSpeech
{
    std::vector<std::int16_t> samples;
    int sampleRate = 0;
    std::vector<LocalSpokenWord> words;
    // Where a pause phoneme or the end of a clause begins, in seconds.
    std::vector<double> silenceStarts;
    // The name of the voice that spoke ("English (Great Britain)").
    QString voiceName;

    double durationSeconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// Text to speech on this machine with espeak-ng. The library keeps one global state and is not
// thread-safe, so every call, on any instance and any thread, runs under one process-wide lock;
// a call blocks for as long as the synthesis takes (callers run it on a worker).
class LocalEspeakSynthesizer
{
public:
    // The voice used when no candidate names one espeak-ng has.
    static constexpr auto defaultVoice = "en";

    // `dataPath`: the folder holding "espeak-ng-data"; empty for the library's own.
    explicit LocalEspeakSynthesizer(QString dataPath = {});

    // Speaks `text` (plain text, no markup) with the first of `voices` that espeak-ng knows, or
    // the default voice. Throws LocalSpeechUnavailable when espeak-ng cannot start.
    LocalSynthesizedSpeech synthesize(const QString& text, const QStringList& voices) const;

private:
    QString m_dataPath;
};

} // namespace plumora
