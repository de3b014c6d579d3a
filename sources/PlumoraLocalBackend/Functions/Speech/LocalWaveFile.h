#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace plumora {

// Mono 16-bit PCM in a RIFF/WAVE file: what espeak-ng produces, in a container the client's
// player recognises by its content (FFmpeg probes the bytes), so no encoder is needed.
QByteArray encodeWaveFile(const std::vector<std::int16_t>& samples, int sampleRate);

} // namespace plumora
