#pragma once

namespace plumora::skeletal {

// How a world-transform update treats physics constraints.
enum class Physics {
    none = 0,   // physics is not applied
    reset = 1,  // physics state returns to rest, then is applied
    update = 2, // physics advances by the skeleton's elapsed time
    pose = 3,   // the last physics result is applied without advancing
};

} // namespace plumora::skeletal
