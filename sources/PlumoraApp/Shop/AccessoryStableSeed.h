#pragma once

#include <QString>

#include <cstdint>

namespace plumora {

// A seed that depends only on a pack ID and a slot name: the 64-bit FNV-1a hash of the UTF-8
// text "packID:slot", unnormalised. The same on every run and machine, unlike qHash, so a slot's
// shuffled order never changes between launches.
std::uint64_t plumoraStableSeed(const QString& packID, const QString& slot);

} // namespace plumora
