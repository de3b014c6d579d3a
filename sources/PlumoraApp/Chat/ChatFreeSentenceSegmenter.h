#pragma once

#include <QString>

#include <optional>

namespace plumora {

// Finds where the first sentence of a reply ends, so it can be spoken while the rest streams.
namespace ChatFreeSentenceSegmenter {

// Non-whitespace characters a first sentence needs before it may end.
inline constexpr int minimumSentenceCharacters = 12;

// The offset (UTF-16, on a character boundary) just after the first sentence: after a line
// break, or after ".", "!" or "?" followed by whitespace or the end, once at least twelve
// non-whitespace characters (the terminator included) have been seen. Nothing otherwise.
std::optional<qsizetype> firstSentenceBoundaryIndex(const QString& text);

} // namespace ChatFreeSentenceSegmenter

} // namespace plumora
