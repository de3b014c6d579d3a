#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace plumora {

// A word as espeak-ng reports it: where it stands in the text and when it starts in the audio.
struct LocalSpokenWord
{
    int textPosition = 0; // the word's first character, counted from 1 in code points
    int length = 0;       // in code points
    double startSeconds = 0;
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

// What the local backend's speech asks of espeak-ng. The module that links espeak-ng (and the
// sound libraries it needs) implements it and is loaded at the first synthesis
// (LocalEspeakSynthesizer), so that a launch maps none of them.
class EspeakSynthesisLibrary
{
public:
    // The voice used when no candidate names one espeak-ng has.
    static constexpr auto defaultVoice = "en";

    virtual ~EspeakSynthesisLibrary() = default;

    // Speaks `text` (plain text, no markup) with the first of `voices` that espeak-ng knows, or
    // the default voice, into `speech`, with the voice data in `dataPath` (the folder holding
    // "espeak-ng-data"; empty for the library's own). None when it spoke, else why not.
    // espeak-ng keeps one state per process: calls must never overlap.
    virtual std::optional<QString> synthesize(const QString& dataPath, const QString& text,
                                              const QStringList& voices, LocalSynthesizedSpeech& speech) = 0;
};

} // namespace plumora

#define PlumoraEspeakSynthesisLibrary_iid "org.fablewisp.EspeakSynthesisLibrary/1"
Q_DECLARE_INTERFACE(plumora::EspeakSynthesisLibrary, PlumoraEspeakSynthesisLibrary_iid)
