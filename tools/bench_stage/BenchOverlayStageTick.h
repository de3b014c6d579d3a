#pragma once

namespace plumora::bench {

// One render tick of a walk through the overlay root's stage, with nothing but the walk moving.
void registerOverlayStageTickBenchmarks();

} // namespace plumora::bench
