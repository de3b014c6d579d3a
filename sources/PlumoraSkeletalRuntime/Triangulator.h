#pragma once

#include <cstdint>
#include <vector>

namespace plumora::skeletal {

// Ear clipping of a simple polygon (x,y pairs, either winding). Writes triangles as index
// triples, each turning counter-clockwise in the polygon's coordinates.
void triangulatePolygon(const std::vector<float>& polygon, std::vector<int>& triangles);

} // namespace plumora::skeletal
