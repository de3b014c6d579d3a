#pragma once

#include <cstddef>
#include <cstdint>

namespace plumora::skeletal {

// Feeds one input to the atlas and skeleton loaders, then poses and renders whatever loaded.
// The input is an atlas, a line "---", and skeleton JSON; without that line it is tried as
// either. Rejected input is fine; anything else (a crash, a sanitizer report, an unexpected
// exception) is a fault.
int fuzzSkeletalLoaders(const std::uint8_t* data, std::size_t size);

} // namespace plumora::skeletal
