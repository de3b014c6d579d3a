#include "PlumoraServices/Analytics/RemoteFeatureAvailability.h"

namespace plumora {

std::optional<PlumoraFeatureAvailability>
remoteFeatureAvailability(const std::optional<RemoteFeatureFlagValue>& value)
{
    if (!value)
        return std::nullopt;
    switch (value->kind) {
    case RemoteFeatureFlagValue::Kind::boolean:
        return value->rawText == QLatin1String("true") ? PlumoraFeatureAvailability::enabled
                                                       : PlumoraFeatureAvailability::off;
    case RemoteFeatureFlagValue::Kind::text:
        return PlumoraFeatureAvailabilities::parse(value->rawText);
    case RemoteFeatureFlagValue::Kind::other:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace plumora
