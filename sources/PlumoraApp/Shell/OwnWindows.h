#pragma once

#include <cstdint>

namespace plumora {

// Whether the X window `id` is one of this program's top-level windows. Only windows that exist
// on the server are looked at: asking the others for their id would make them.
bool isOwnWindow(std::uint32_t id);

} // namespace plumora
