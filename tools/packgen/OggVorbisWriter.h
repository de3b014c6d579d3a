#pragma once

#include <QByteArray>

#include <stdexcept>
#include <vector>

namespace plumora::packgen {

class OggWriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The bytes of an Ogg Vorbis file holding `samples` (mono, -1 to 1, at `sampleRate`), encoded
// bit-exactly so that the same samples always give the same bytes. Throws OggWriteError.
QByteArray oggVorbis(const std::vector<double>& samples, int sampleRate);

// The same samples as an MP3 file (MPEG audio layer III, 64 kbit/s), as bit-exactly. Throws
// OggWriteError.
QByteArray mp3(const std::vector<double>& samples, int sampleRate);

} // namespace plumora::packgen
