#pragma once

#include <QString>

#include <vector>

namespace plumora {

// Cuts a finished reply into the beats it is spoken in, at blank lines.
namespace ChatSpeechBeatSplitter {

// At most `maxBeats` beats: the blank-line beats in order, and everything after the last one
// (blank lines included) as the final beat. Beats are never trimmed; a blank rest is dropped.
// Below 2 the whole text is one beat (none when it is blank).
std::vector<QString> beats(const QString& text, int maxBeats);

} // namespace ChatSpeechBeatSplitter

} // namespace plumora
