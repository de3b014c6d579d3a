#pragma once

namespace plumora::skeletal {

// Whether world y grows downward. Process-wide, like every consumer of world positions expects:
// loading skeleton JSON switches it on.
bool isYDown();
void setYDown(bool yDown);

} // namespace plumora::skeletal
