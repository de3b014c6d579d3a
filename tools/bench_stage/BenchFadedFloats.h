#pragma once

namespace plumora::bench {

// One render tick of a walk over the stage's pet label and sleep Zs long after they have faded.
void registerFadedFloatBenchmarks();

} // namespace plumora::bench
