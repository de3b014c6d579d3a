#pragma once

namespace plumora::bench {

// One overlay frame with the voice trumpet risen and the listening waveform shown above it.
void registerVoiceTrumpetBenchmarks();
void releaseVoiceTrumpet();

} // namespace plumora::bench
