#pragma once

#include "PlumoraPlatformKit/Audio/AudioCapture.h"

namespace plumora {

// The 0-to-1 level the listening meter shows for one block: its RMS in dBFS, mapped linearly
// from -54 (0) to -12 (1) and bent by the power 0.72. A block without samples is 0. Any thread.
double speechInputLevel(const AudioSampleBlock& block);

// The block's RMS as the diagnostics keep it (sum in single, root in double precision); 0 for a
// block without samples. Any thread.
double speechRawRMS(const AudioSampleBlock& block);

} // namespace plumora
