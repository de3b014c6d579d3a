#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace plumora {

// One PocketSphinx decoder that spots a keyphrase in running speech. Used by one thread at a
// time.
class KeywordSpotter
{
public:
    virtual ~KeywordSpotter() = default;

    // True when the dictionary has `word`.
    virtual bool knows(const QString& word) = 0;
    // Puts `word` into the dictionary, spoken as `phones`; false when refused.
    virtual bool addWord(const QString& word, const QString& phones) = 0;
    // Spots `phrase` (lower case, its words known) from the next utterance on. `threshold` is
    // PocketSphinx's, in the linear domain: 1 spots almost nothing, 1e-50 almost anything.
    virtual bool listenFor(const QString& phrase, double threshold) = 0;
    virtual bool startUtterance() = 0;
    // 16 kHz mono samples; false when decoding failed.
    virtual bool process(const std::int16_t* samples, std::size_t count) = 0;
    // The phrase was heard in this utterance.
    virtual bool spotted() = 0;
    virtual bool endUtterance() = 0;
};

// What the wake word asks of PocketSphinx. The module that links it is loaded when the wake word
// first listens (KeywordSpotterModule), so that a launch maps none of its libraries.
class KeywordSpotterLibrary
{
public:
    virtual ~KeywordSpotterLibrary() = default;

    // A spotter with the acoustic model and dictionary at these paths; none when they cannot be
    // loaded. Any thread.
    virtual std::unique_ptr<KeywordSpotter> load(const QString& acousticModel, const QString& dictionary) = 0;
};

} // namespace plumora

#define PlumoraKeywordSpotterLibrary_iid "org.fablewisp.KeywordSpotterLibrary/1"
Q_DECLARE_INTERFACE(plumora::KeywordSpotterLibrary, PlumoraKeywordSpotterLibrary_iid)
