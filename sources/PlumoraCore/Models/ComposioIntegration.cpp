#include "PlumoraCore/Models/ComposioIntegration.h"

namespace plumora {

ComposioIntegrationStatus ComposioIntegration::statusFromWire(const std::optional<QString>& wireStatus)
{
    if (!wireStatus)
        return ComposioIntegrationStatus::notConnected;
    const QString word = wireStatus->toUpper();
    if (word == QLatin1String("ACTIVE"))
        return ComposioIntegrationStatus::connected;
    if (word == QLatin1String("INITIALIZING") || word == QLatin1String("INITIATED"))
        return ComposioIntegrationStatus::pending;
    return ComposioIntegrationStatus::needsReconnect;
}

} // namespace plumora
