#include "PlumoraApp/Tools/ClientToolCatalog.h"

#include "PlumoraApp/Tools/ClientToolLabels.h"

namespace plumora {

ClientToolCatalog::ClientToolCatalog(ClientToolRegistry::Tools tools, const ClientToolTextHosts& hosts)
    : m_tools(tools), m_declarations(clientToolDeclarations(hosts))
{
}

std::vector<MacAgentToolSchema> ClientToolCatalog::all() const
{
    std::vector<MacAgentToolSchema> offered;
    for (const MacAgentToolSchema& schema : m_declarations) {
        if (ClientToolRegistry::runs(schema.name))
            offered.push_back(schema);
    }
    return offered;
}

QSet<QString> ClientToolCatalog::composioToolNames() const
{
    return {QStringLiteral("use_integration"), QStringLiteral("connect_integration")};
}

QString ClientToolCatalog::progressLabel(const QString& toolName) const
{
    return clientToolProgressLabel(toolName);
}

QString ClientToolCatalog::completedLabel(const QString& toolName) const
{
    return clientToolCompletedLabel(toolName);
}

QString ClientToolCatalog::failedLabel(const QString& toolName) const
{
    return clientToolFailedLabel(toolName);
}

std::unique_ptr<MacAgentToolRegistry>
ClientToolCatalog::makeRegistry(std::optional<MacAgentToolExecutionContext> context)
{
    return std::make_unique<ClientToolRegistry>(m_tools, std::move(context));
}

} // namespace plumora
