#include "PlumoraApp/Settings/BugReportFactsRelay.h"

namespace plumora {

QString BugReportFactsRelay::activeProgressionCompanionID() const
{
    return target() ? target()->activeProgressionCompanionID() : QString();
}

QString BugReportFactsRelay::companionName() const
{
    return target() ? target()->companionName() : QString();
}

QString BugReportFactsRelay::placement() const
{
    return target() ? target()->placement() : QStringLiteral("desktop");
}

std::optional<QString> BugReportFactsRelay::accountDisplayName() const
{
    return target() ? target()->accountDisplayName() : std::nullopt;
}

std::optional<QString> BugReportFactsRelay::accountEmail() const
{
    return target() ? target()->accountEmail() : std::nullopt;
}

} // namespace plumora
