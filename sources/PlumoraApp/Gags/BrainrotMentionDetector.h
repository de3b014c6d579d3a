#pragma once

#include <QString>

namespace plumora {

// Whether a line the user typed or said names one of the meme songs or their characters. Words
// are compared by their skeletons, so accents, doubled letters and an "h" here or there do not
// matter. Keeps nothing of the text. Main thread (the tables are built once, on first use).
namespace BrainrotMentionDetector {

// A keyword, a word beginning with a stem, or a phrase of whole words.
bool mentionsBrainrot(const QString& text);
// One word: lower-cased, decomposed with its marks dropped, every "h" dropped and runs of one
// letter collapsed to one.
QString skeleton(const QString& word);
// Each space-separated piece of `text` replaced by its skeleton, joined by single spaces.
QString skeletonized(const QString& text);

} // namespace BrainrotMentionDetector

} // namespace plumora
