#pragma once

#include <QString>

namespace plumora::PromptOutsideText {

// How much of each string from outside the program (window titles, tab titles, the context
// summary built from them, names) a system prompt carries. A title can be any length and say
// anything, so the prompt takes a line's worth of it and no more.
inline constexpr qsizetype contextSummaryLimit = 300;
inline constexpr qsizetype contextCueLimit = 120;
inline constexpr qsizetype nameLimit = 60;

// The text on one line (control characters and line breaks become spaces, runs of white space
// one space) and at most `limit` characters, cut with an ellipsis and never inside a surrogate
// pair. An outside string cannot start a line of its own in the prompt this way.
QString bounded(const QString& text, qsizetype limit);

} // namespace plumora::PromptOutsideText
