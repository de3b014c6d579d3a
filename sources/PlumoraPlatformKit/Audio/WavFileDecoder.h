#pragma once

#include "PlumoraPlatformKit/Audio/AudioClip.h"

#include <QByteArrayView>
#include <QString>

namespace plumora {

// What reading a sound as a WAV file came to.
struct WavDecoding
{
    enum class Outcome {
        Decoded,
        // Not RIFF/WAVE, or an encoding this reader does not take (ADPCM, mu-law, 64-bit
        // float, ...): a general decoder may still read it.
        NotReadHere,
        // A WAV file this reader takes, but broken (or unreadable): no decoder would do better.
        Failed,
    };

    Outcome outcome = Outcome::NotReadHere;
    AudioClip clip;  // Decoded: the whole sound in the output's mixing format
    QString problem; // Failed: what is wrong, in words for the person
};

// Decodes RIFF/WAVE bytes holding PCM integer samples (8, 16, 24 or 32 bits) or 32-bit float,
// plainly or as WAVE_FORMAT_EXTENSIBLE, of any channel count and rate, into the mixing format.
// Sizes in the file are trusted only as far as the bytes really go, so what it allocates is
// bounded by the input. The clip's source is left empty.
WavDecoding decodeWavBytes(QByteArrayView bytes);

// Reads the file at `path` and decodes it as above; the clip's source is `path`. Reads no more
// than the header of a file that is not RIFF/WAVE. Safe on any thread.
WavDecoding decodeWavFile(const QString& path);

} // namespace plumora
