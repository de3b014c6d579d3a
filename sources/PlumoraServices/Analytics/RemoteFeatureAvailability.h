#pragma once

#include "PlumoraServices/Analytics/PostHogRemoteFlags.h"
#include "PlumoraServices/Configuration/PlumoraFeatureAvailability.h"

#include <optional>

namespace plumora {

// What a remote flag says of a feature's availability: a Boolean is enabled or off (never
// "visible but disabled"), text is read as configuration text is, anything else (a number, a
// structure) and an absent flag say nothing.
std::optional<PlumoraFeatureAvailability>
remoteFeatureAvailability(const std::optional<RemoteFeatureFlagValue>& value);

} // namespace plumora
