#pragma once

#include "SkeletalFixtures.h"

#include "PlumoraSkeletalRuntime/SkeletonData.h"
#include "PlumoraSkeletalRuntime/SkeletonJson.h"

#include <memory>
#include <string>

namespace plumora::skeletal::testing {

// Animation fixtures need no atlas: their attachments carry no regions.
inline std::unique_ptr<SkeletonData> loadSkeletalFixture(const std::string& name)
{
    return loadSkeletonJson(readFixture(name), nullptr);
}

} // namespace plumora::skeletal::testing
