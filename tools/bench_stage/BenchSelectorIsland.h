#pragma once

namespace plumora::bench {

// The selector island's entries: opening with twelve cards, a steady frame, one card's render.
void registerSelectorIslandBenchmarks();
// Ends the model and window those entries made; before the application goes.
void releaseSelectorIsland();

} // namespace plumora::bench
