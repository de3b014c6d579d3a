#pragma once

#include "packgen/SkeletonModel.h"

#include <nlohmann/json.hpp>

namespace plumora::packgen {

// Writes the skeleton in the published JSON skeleton format, version 4.2. Numbers are rounded
// to three decimals so the output is stable and readable.
nlohmann::ordered_json skeletonToJson(const Skeleton& skeleton);

// Rounds to three decimals, giving -0 as 0.
double roundedNumber(double value);

} // namespace plumora::packgen
