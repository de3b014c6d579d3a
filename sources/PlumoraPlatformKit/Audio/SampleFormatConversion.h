#pragma once

#include <cstdint>
#include <vector>

namespace plumora {

// Converts interleaved samples (full scale at ±1) from one channel count and rate to another,
// as 16-bit samples. One channel goes to every output channel; several go to one as the mean
// of the first two; otherwise channels are taken in order (WAV's order puts the front pair
// first) and missing ones are silent. Rates are converted by linear interpolation, which is
// enough for short sound cues, keeping the sound's duration. Both counts and rates must be
// positive.
std::vector<std::int16_t> convertSamples(const std::vector<float>& samples, int channelCount, int sampleRate,
                                         int toChannelCount, int toSampleRate);

} // namespace plumora
