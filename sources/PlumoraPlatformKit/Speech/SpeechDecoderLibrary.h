#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace plumora {

// One PocketSphinx decoder with its model loaded. Used by one thread at a time.
class SpeechDecoder
{
public:
    virtual ~SpeechDecoder() = default;

    // The dictionary's phones for `word`, if it has the word.
    virtual std::optional<QString> pronunciation(const QString& word) = 0;
    // Puts `word` into the dictionary, spoken as `phones`; false when refused.
    virtual bool addWord(const QString& word, const QString& phones) = 0;
    virtual bool startUtterance() = 0;
    // 16 kHz mono samples of the utterance; false when decoding failed.
    virtual bool process(const std::int16_t* samples, std::size_t count) = 0;
    // The best hypothesis so far, empty for none.
    virtual QString hypothesis() = 0;
    // The decoder's own voice activity detection: the audio last processed ends in speech.
    virtual bool inSpeech() = 0;
    virtual bool endUtterance() = 0;
};

// What speech recognition asks of PocketSphinx. The module that links PocketSphinx (and the
// numerical libraries it needs) implements it and is loaded at the first recognition
// (SpeechRecognitionModule), so that a launch maps none of them.
class SpeechDecoderLibrary
{
public:
    virtual ~SpeechDecoderLibrary() = default;

    // A decoder with the model at these paths; none when it cannot be loaded. Any thread.
    virtual std::unique_ptr<SpeechDecoder> load(const QString& acousticModel, const QString& languageModel,
                                                const QString& dictionary) = 0;
};

} // namespace plumora

#define PlumoraSpeechDecoderLibrary_iid "org.fablewisp.SpeechDecoderLibrary/1"
Q_DECLARE_INTERFACE(plumora::SpeechDecoderLibrary, PlumoraSpeechDecoderLibrary_iid)
