#pragma once

#include "PlumoraPlatformKit/Audio/AudioCapture.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace plumora {

// The decoder's dictionary is lower case: a recognised word that is one of the contextual
// phrases is written the way the phrase is.
QString spellWithContextualPhrases(const QString& hypothesis, const QStringList& phrases);

// Phones of the decoder's dictionary entry for a word; none when the word is not there.
using PronunciationLookup = std::function<std::optional<QString>(const QString& word)>;

// A pronunciation for a word the dictionary lacks, joined from the fewest dictionary words that
// spell it ("fablewisp" = "fable" + "wisp"); none when no split exists.
std::optional<QString> composedPronunciation(const QString& word, const PronunciationLookup& lookup);

// Appends the block as 16-bit mono samples (channels averaged, clipped to full scale).
void appendMonoPcm16(const AudioSampleBlock& block, std::vector<std::int16_t>& into);

} // namespace plumora
