#pragma once

#include <QByteArray>

namespace plumora {

// Checks that the bytes of an encoded file hold an audio stream FFmpeg can decode, before a
// player is given them: Qt's player only reports a bad file later, from the event loop. Throws
// DecodeError saying what is wrong. Any thread.
void probeAudioBytes(const QByteArray& audioData);

} // namespace plumora
