#pragma once

#include "PlumoraServices/Analytics/PostHogRemoteFlags.h"
#include "PlumoraServices/Configuration/PlumoraFeatureAvailability.h"

#include <QString>

#include <optional>

namespace plumora {

// What a remote flag says of a feature's availability: a Boolean is enabled or off (never
// "visible but disabled"), text is read as configuration text is, anything else (a number, a
// structure) and an absent flag say nothing.
std::optional<PlumoraFeatureAvailability>
remoteFeatureAvailability(const std::optional<RemoteFeatureFlagValue>& value);

// The remote flags as the feature overrides read them (the analytics service).
class RemoteFeatureAvailabilitySource
{
public:
    virtual ~RemoteFeatureAvailabilitySource() = default;
    // The availability the remote flag `key` asks for; none when the flag says nothing.
    virtual std::optional<PlumoraFeatureAvailability> availabilityOverride(const QString& key) const = 0;
};

} // namespace plumora
