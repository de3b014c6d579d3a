#include "PlumoraApp/Chat/MacAgentToolCatalogRelay.h"

namespace plumora {

std::vector<MacAgentToolSchema> MacAgentToolCatalogRelay::all() const
{
    return target() ? target()->all() : std::vector<MacAgentToolSchema>();
}

QSet<QString> MacAgentToolCatalogRelay::composioToolNames() const
{
    return target() ? target()->composioToolNames() : QSet<QString>();
}

QString MacAgentToolCatalogRelay::progressLabel(const QString& toolName) const
{
    return target() ? target()->progressLabel(toolName) : toolName;
}

QString MacAgentToolCatalogRelay::completedLabel(const QString& toolName) const
{
    return target() ? target()->completedLabel(toolName) : toolName;
}

QString MacAgentToolCatalogRelay::failedLabel(const QString& toolName) const
{
    return target() ? target()->failedLabel(toolName) : toolName;
}

std::unique_ptr<MacAgentToolRegistry>
MacAgentToolCatalogRelay::makeRegistry(std::optional<MacAgentToolExecutionContext> context)
{
    return target() ? target()->makeRegistry(std::move(context)) : nullptr;
}

} // namespace plumora
